#include "presentation/bind_email/force_email_setup_popup.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/icon_view.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "utils/my_light_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

ForceEmailSetupPopup::ForceEmailSetupPopup(AppScope &scope, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_router(router)
    , m_dialog(new QFrame(this))
    , m_logout(new QPushButton(u"Log out"_s))
    , m_setUp(new QPushButton(u"Set Up Email"_s))
{
    setObjectName(u"ForceEmailSetupPopup"_s);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    m_dialog->setObjectName(u"ForceEmailSetupDialog"_s);
    m_dialog->setProperty("variant", u"dialog"_s);
    m_dialog->setMaximumWidth(420);
    m_logout->setProperty("variant", u"text"_s);
    m_setUp->setProperty("variant", u"text"_s);

    const auto &t = kMyLightTheme;
    auto *message = new QLabel(kMessage);
    message->setWordWrap(true);
    message->setFont(t.bodyMedium());
    setForeground(message, t.color(t.strongText));
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new IconView(u"warning"_s, 30, t.color(t.strongText)), 0, Qt::AlignTop);
    top->addWidget(message, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_logout);
    buttons->addStretch(1);
    buttons->addWidget(m_setUp);
    auto *column = new QVBoxLayout(m_dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(20);
    column->addLayout(top);
    column->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_dialog, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(m_logout, &QPushButton::clicked, this,
            [this] { UnsavedDrafts::of(m_router, m_scope.authBloc())->signOut(this); });
    connect(m_setUp, &QPushButton::clicked, this,
            [this] { showSettingsWindow(m_scope, m_router, this, SettingsPage::changeEmail); });
    connect(m_scope.userSettingsBloc().get(), &BlocBase::stateChanged, this, &ForceEmailSetupPopup::onState);
    parent->installEventFilter(this);
    hide();
    onState();
}

ForceEmailSetupPopup::~ForceEmailSetupPopup() = default;

void ForceEmailSetupPopup::onState()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    // A failed first load settles with the empty record the holder gives when none is cached: that is an
    // account nobody has read, not one without an address.
    const bool loaded = settings && settings->settings != UserSettingsEntity{};
    const bool shown = loaded && settings->settings.email.isEmpty();
    if (shown == !isHidden())
        return;
    if (shown) {
        cover();
        show();
        setFocus(Qt::OtherFocusReason);
    } else {
        hide();
    }
}

void ForceEmailSetupPopup::cover()
{
    if (auto *area = parentWidget())
        setGeometry(area->rect());
    raise();
}

bool ForceEmailSetupPopup::eventFilter(QObject *watched, QEvent *event)
{
    // Stay over the whole parent, above pages that are added after the veil.
    if (watched == parentWidget() && !isHidden() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded ||
         event->type() == QEvent::LayoutRequest))
        cover();
    return QWidget::eventFilter(watched, event);
}

void ForceEmailSetupPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 97)); // black at 38%
}

void ForceEmailSetupPopup::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the veil takes the press; nothing beneath is reached
}

} // namespace vesparo
