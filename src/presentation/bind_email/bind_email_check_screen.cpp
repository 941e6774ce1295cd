/*
 * Shows a loading page while two blocs work: one acquires the invitation, the other stores the
 * invited address in the account's settings. The constructor copies the address, subscribes to
 * both blocs and then adds the first events; from there the two state handlers drive the page.
 * Whichever handler reaches an outcome first sets m_left, and both ignore later states.
 */
#include "presentation/bind_email/bind_email_check_screen.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/my_circle_loading.h"
#include "route/app_router.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

BindEmailCheckScreen::BindEmailCheckScreen(AppScope &scope, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_router(router)
    , m_binding(new QWidget)
    , m_emailLabel(new QLabel)
{
    setObjectName(u"BindEmailCheckScreen"_s);
    // The address is read once, from the state present at construction. Without details or an
    // e-mail it stays empty, and then no address is ever sent to the settings.
    if (const auto *visitor =
            std::get_if<BindVisitorInfoUpdatedState>(&m_scope.bindVisitorInfoBloc()->state());
        visitor && visitor->details)
        m_invitedEmail = visitor->details->email.value_or(QString());

    auto *bindingLayout = new QVBoxLayout(m_binding);
    bindingLayout->setContentsMargins(0, 0, 0, 0);
    bindingLayout->setSpacing(6);
    m_emailLabel->setFont(textFont(text_styles::kBodyBold));
    m_emailLabel->setText(m_invitedEmail);
    for (QLabel *line : {new QLabel(u"Binding"_s), m_emailLabel, new QLabel(u"to your account..."_s)}) {
        line->setAlignment(Qt::AlignCenter);
        bindingLayout->addWidget(line);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_binding);
    layout->addSpacing(16);
    auto *loading = new MyCircleLoading;
    loading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(loading);
    layout->addStretch(1);
    // The connections below report changes only, so the settings state already present has to be
    // applied here.
    rebuild();

    connect(m_scope.bindVisitorInfoBloc().get(), &BlocBase::stateChanged, this,
            &BindEmailCheckScreen::onVisitorState);
    connect(m_scope.userSettingsBloc().get(), &BlocBase::stateChanged, this,
            &BindEmailCheckScreen::onSettingsState);

    // The timer is tied to this widget, so the event is dropped if the page is destroyed before
    // the event loop runs.
    if (!m_invitedEmail.isEmpty() && accountEmail().isEmpty()) {
        // After the first frame, as the page itself asks for it once shown.
        QTimer::singleShot(0, this,
                           [this] { m_scope.userSettingsBloc()->add(UpdateEmailEvent{m_invitedEmail}); });
    }
    // Added after the connections, so its answer cannot be missed, and also when there is no
    // invited address.
    m_scope.bindVisitorInfoBloc()->add(AcquireEmailEvent{});
}

BindEmailCheckScreen::~BindEmailCheckScreen() = default;

// An empty result means either an account without an address or settings that are not in the
// updated state; rebuild() tests the state separately to tell these apart.
QString BindEmailCheckScreen::accountEmail() const
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    return settings ? settings->settings.email : QString();
}

// isHidden() reads the widget's own flag, so the answer holds even while the page itself is not on
// screen yet.
bool BindEmailCheckScreen::isShowingBinding() const { return !m_binding->isHidden(); }

void BindEmailCheckScreen::rebuild()
{
    const bool loaded = std::holds_alternative<UserSettingsUpdatedState>(m_scope.userSettingsBloc()->state());
    m_binding->setVisible(loaded && accountEmail().isEmpty());
}

void BindEmailCheckScreen::onVisitorState()
{
    if (m_left)
        return;
    const auto &state = m_scope.bindVisitorInfoBloc()->state();
    if (const auto *failed = std::get_if<BindVisitorInfoErrorState>(&state)) {
        fail(failed->error);
        return;
    }
    const auto *updated = std::get_if<BindVisitorInfoUpdatedState>(&state);
    // Updated states that are not marked as acquired are passed over, and the page keeps waiting.
    if (!updated || !updated->acquired)
        return;
    // After the acquisition the page leaves at once if the account has an address or there is none
    // to give. Otherwise it stays, and onSettingsState() ends the wait.
    if (!accountEmail().isEmpty() || m_invitedEmail.isEmpty())
        goHome();
    else
        m_scope.userSettingsBloc()->add(UpdateEmailEvent{m_invitedEmail});
}

void BindEmailCheckScreen::onSettingsState()
{
    if (m_left)
        return;
    rebuild();
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    if (!settings)
        return;
    // The error is tested first, so a failed state that still holds an address is reported before
    // the page leaves.
    if (settings->error)
        fail(settings->error);
    else if (!settings->settings.email.isEmpty())
        goHome();
}

// Both outcomes end the page's work, but only an ordinary error is reported and followed by the
// move home.
void BindEmailCheckScreen::fail(const std::exception_ptr &error)
{
    if (ErrorHandlingService::isRefusedSession(error)) {
        // The sign-out that follows says why and leads to the start page, which greets the invited person
        // again: the invitation is acquired after the next sign-in. Going home would start the home pages,
        // which forget it.
        m_left = true;
        return;
    }
    m_scope.errorHandlingService()->handleError(error);
    goHome();
}

void BindEmailCheckScreen::goHome()
{
    // One way out: the states that follow the first outcome change nothing.
    m_left = true;
    m_router.goNamed(u"home"_s);
}

} // namespace vesparo
