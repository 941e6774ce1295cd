/*
 * Builds a clickable footer entry from two sources of state: the interface state tells whether the
 * rail is expanded, the settings state gives the name. A change in either runs refresh, which
 * stores the name, updates the avatar and asks for a repaint. The expanded flag is not stored:
 * isExpanded reads it from the bloc whenever it is called, so painting follows the current state.
 */
#include "presentation/home/navigation_area/user_settings_button.h"

#include "bloc/ui/ui_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/home/navigation_area/nav_button.h"
#include "presentation/home/navigation_area/user_avatar.h"
#include "utils/my_light_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kAvatar = 28;
}

UserSettingsButton::UserSettingsButton(std::shared_ptr<UIBloc> ui,
                                       std::shared_ptr<UserSettingsBloc> userSettings,
                                       std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_ui(std::move(ui))
    , m_userSettings(std::move(userSettings))
    , m_avatar(new UserAvatar(kAvatar, kMyLightTheme.color(kMyLightTheme.primary), Qt::white, this))
{
    setObjectName(u"UserSettingsButton"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(u"User Settings"_s);
    // No layout manages the avatar, so it is placed once by hand: centred on the column of the
    // navigation icons, and (48 - 28) / 2 = 10 pixels from the top of the 48 pixel height that
    // sizeHint gives.
    m_avatar->move(NavButton::kIconLeft + (NavButton::kIconSize - kAvatar) / 2, (48 - kAvatar) / 2);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    connect(m_ui.get(), &BlocBase::stateChanged, this, &UserSettingsButton::refresh);
    connect(m_userSettings.get(), &BlocBase::stateChanged, this, &UserSettingsButton::refresh);
    // Takes up the states the blocs hold already, without waiting for the next change.
    refresh();
}

UserSettingsButton::~UserSettingsButton() = default;

bool UserSettingsButton::isExpanded() const
{
    const auto *flags = std::get_if<ui::UIUpdatedState>(&m_ui->state());
    return flags && flags->showNavArea;
}

// Hides the button unless both blocs hold their updated state. The early return leaves the last
// name and initial in place, unseen while the button is hidden.
void UserSettingsButton::refresh()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_userSettings->state());
    const bool known = settings && std::holds_alternative<ui::UIUpdatedState>(m_ui->state());
    setVisible(known);
    if (!known)
        return;
    m_name = settings->settings.name;
    m_avatar->setText(avatarInitial(m_name, u"-"_s));
    updateGeometry();
    update();
}

QString UserSettingsButton::initial() const { return m_avatar->text(); }

QString UserSettingsButton::shownName() const
{
    if (!isExpanded())
        return {};
    return m_name.isEmpty() ? u"--"_s : m_name;
}

QSize UserSettingsButton::sizeHint() const { return {2 * NavButton::kIconLeft + NavButton::kIconSize, 48}; }

void UserSettingsButton::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.color(isDown() ? t.lightGrey : t.surfaceTint));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    // Empty means collapsed, since shownName turns an empty name into "--". The background and the
    // avatar, a child that paints itself, are then all there is to see.
    const QString name = shownName();
    if (name.isEmpty())
        return;
    QFont f = font();
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(t.color(t.text));
    const int left = NavButton::kIconLeft + NavButton::kIconSize + 12;
    const QRect textRect(left, 0, width() - left - 8, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(name, Qt::ElideRight, textRect.width()));
}

} // namespace vesparo
