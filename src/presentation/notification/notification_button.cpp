/*
 * Puts a bell button with a popup menu in a widget and lays a small red dot over it when something
 * waits. The dot, the badge and the menu rows are all derived from the notification bloc's current
 * state, with no count kept here. A state change updates the dot, while the menu rows read the
 * state when they are built. Choosing a row either opens the installer's address or emits
 * invitationsRequested for the owner to act on.
 */
#include "presentation/notification/notification_button.h"

#include "bloc/notification/notification_bloc.h"
#include "domain/enums/notification_menu_type.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/version/installer_link.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kDotSize = 8;
const QColor kRed = kMyLightTheme.color(kMyLightTheme.error);

// A plain child placed by hand in resizeEvent, outside the layout, so that it can overlap the
// bell.
class Dot final : public QWidget {
public:
    explicit Dot(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"NotificationDot"_s);
        // Clicks on the dot pass through to the bell beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kDotSize, kDotSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(rect());
    }
};

// A menu row: icon, text, and a round badge at the end.
QWidget *menuRow(const QString &iconName, const QString &text, const QString &badge, const QColor &badgeColor,
                 QWidget *parent)
{
    const auto &t = kMyLightTheme;
    auto *row = new QWidget(parent);
    // The row is only a picture: the mouse goes through to the menu that holds it.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new IconView(iconName, 20, t.color(t.secondaryText), row));
    auto *label = new QLabel(text, row);
    label->setTextFormat(Qt::PlainText);
    setForeground(label, t.color(t.text));
    // The stretch gives the text all spare width, which pushes the badge to the end.
    layout->addWidget(label, 1);
    auto *pill = new QLabel(badge, row);
    pill->setObjectName(u"NotificationBadge"_s);
    pill->setTextFormat(Qt::PlainText);
    pill->setAlignment(Qt::AlignCenter);
    // At least 20 wide and exactly 20 high with a radius of 10: one narrow character gives a
    // circle, wider text a longer pill.
    pill->setMinimumWidth(20);
    pill->setFixedHeight(20);
    pill->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 10px; padding: 0 6px; "
                        u"font-size: 12px; }"_s.arg(badgeColor.name()));
    layout->addWidget(pill);
    return row;
}

} // namespace

NotificationButton::NotificationButton(std::shared_ptr<NotificationBloc> bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(std::move(bloc))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menu = new SafePopupMenuButton(
        {.icon = icon(u"notifications", Qt::white),
         .tooltip = u"Notifications"_s,
         .itemBuilder =
             [this] {
                 const auto &t = kMyLightTheme;
                 QList<PopupMenuEntry> items;
                 // Read when the rows are built, so the update row appears only while the state
                 // reports a muted version.
                 if (mutedVersionAvailable()) {
                     items << PopupMenuItem{.value = int(NotificationMenuType::versionUpdate),
                                            .text = u"App Update"_s,
                                            .content = [](QWidget *menu) {
                                                return menuRow(u"download"_s, u"App Update"_s, u"!"_s, kRed,
                                                               menu);
                                            }};
                 }
                 // Badge and colour are captured by value, so the row shows what was current when
                 // the items were built, even if the state changes before its content is made.
                 const QString badge = badgeText();
                 const QColor color = count() > 0 ? kRed : t.color(t.secondaryText);
                 items << PopupMenuItem{.value = int(NotificationMenuType::invitation),
                                        .text = u"Invitations"_s,
                                        .content = [badge, color](QWidget *menu) {
                                            return menuRow(u"mail"_s, u"Invitations"_s, badge, color, menu);
                                        }};
                 return items;
             },
         .onSelected = [this](const QVariant &value) { choose(value); }},
        this);
    layout->addWidget(m_menu);
    m_dot = new Dot(this);
    m_dot->hide();
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &NotificationButton::rebuild);
    // Sets the dot for the state the bloc already holds, as the signal reports only later changes.
    rebuild();
}

NotificationButton::~NotificationButton() = default;

// Keeps the badge to one character: 9 gives "9", 10 and above give "N".
QString NotificationButton::badgeTextFor(qsizetype count)
{
    return count >= 10 ? u"N"_s : QString::number(count);
}

// Any state other than the loaded one counts as 0, so the dot then goes out.
qsizetype NotificationButton::count() const
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&m_bloc->state());
    return loaded ? loaded->invitationCount() : 0;
}

bool NotificationButton::mutedVersionAvailable() const
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&m_bloc->state());
    return loaded && loaded->mutedVersionAvailable;
}

QString NotificationButton::badgeText() const { return badgeTextFor(count()); }
// Asks isHidden, not isVisible, which would also be false whenever the button's window is not
// shown.
bool NotificationButton::hasDot() const { return !m_dot->isHidden(); }

void NotificationButton::rebuild()
{
    m_dot->setVisible(count() > 0 || mutedVersionAvailable());
    // Keeps the dot above the bell, which would otherwise cover it if it were raised.
    m_dot->raise();
}

void NotificationButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The dot is placed from the bell's geometry. With a bell at (0, 0) of 40 by 40, right() is 39
    // and the dot goes to (27, 4), near the top right corner.
    const QRect bell = m_menu->geometry();
    m_dot->move(bell.right() - kDotSize - 4, bell.top() + 4);
}

// The value is the int put into the menu item, turned back into its enum.
void NotificationButton::choose(const QVariant &value)
{
    switch (NotificationMenuType(value.toInt())) {
    case NotificationMenuType::versionUpdate: {
        // The state is read again, as it may have changed since the menu was built; without
        // version details nothing opens.
        const auto *loaded = std::get_if<NotificationLoadedState>(&m_bloc->state());
        if (loaded && loaded->appMetaInfo)
            openInstallerUrl(loaded->appMetaInfo->winInstallerUrl);
        break;
    }
    case NotificationMenuType::invitation:
        Q_EMIT invitationsRequested();
        break;
    }
}

} // namespace vesparo
