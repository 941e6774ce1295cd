/*
 * Runs the email step of the signup wizard and leaves it once the bloc's state says that the
 * address is verified. The address comes from the saved state or from edits reported by the panel.
 * Two paths lead on: advanceAtStart for an address verified before the page opened, and onState,
 * with a pause, for one verified while it is open. Both use m_advancing, so that one verification
 * starts one move.
 */
#include "presentation/signup/email_verification_page.h"

#include "bloc/signup/signup_bloc.h"
#include "core/clock.h"
#include "presentation/signup/email_verification_widget.h"
#include "presentation/signup/signup_page_frame.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

namespace {

// Moves on after a short pause, unless the page has gone by then.
QCoro::Task<> advanceAfterPause(QPointer<EmailVerificationPage> page, std::shared_ptr<Clock> clock,
                                std::shared_ptr<SignupBloc> bloc)
{
    // The coroutine holds its arguments by value, so clock and bloc last through the pause even if
    // the page is deleted; the QPointer is then null.
    co_await clock->sleep(std::chrono::milliseconds(EmailVerificationPage::kAdvanceDelayMs));
    if (page)
        bloc->add(NavigateToMobileVerificationPageEvent{});
}

} // namespace

EmailVerificationPage::EmailVerificationPage(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"EmailVerificationPage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SignupPageFrame({.stepText = u"Step 4 of 5"_s,
                                   .stepName = u"Email Verification"_s,
                                   .progress = 0.8,
                                   .leading = SignupStep::Leading::back,
                                   .narrowButtons = SignupStep::NarrowButtons::none},
                                  this);
    layout->addWidget(m_frame);
    // Must run before the panel is built, because the panel takes m_email as its initial text.
    updateEmailFromState();
    m_panel = new EmailVerificationWidget(
        m_context, m_email,
        [this](const QString &, std::optional<QString> customValue) {
            if (customValue)
                m_email = customValue;
        },
        this);
    m_frame->contentLayout()->addWidget(m_panel);

    connect(m_frame, &SignupPageFrame::leadingClicked, this, [this] {
        // The address typed and not sent is here again when the user comes back.
        if (m_email && !m_email->isEmpty())
            m_context.bloc->add(KeepUnsentAnswerEvent{u"email"_s, std::nullopt, *m_email});
        // Added after the unsent address, so that the answer is handed over before the step is
        // left.
        m_context.bloc->add(NavigateToPreviousPageEvent{});
    });
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &EmailVerificationPage::onState);
    // Runs when control is back in the event loop, with the page fully built, and is dropped if
    // the page is deleted first.
    QTimer::singleShot(0, this, &EmailVerificationPage::advanceAtStart);
}

EmailVerificationPage::~EmailVerificationPage() = default;

void EmailVerificationPage::updateEmailFromState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    // A stored custom value wins over the profile's address even when it is empty. An empty result
    // leaves m_email as it was.
    const QString email = page->customValues.contains(u"email"_s)
                              ? page->customValues.value(u"email"_s)
                              : page->profilePayload.email.value_or(QString());
    if (!email.isEmpty() && email != m_email)
        m_email = email;
    // An unverified state clears the flag, so a later verification can move the wizard on again.
    if (!page->emailVerified)
        m_advancing = false;
}

void EmailVerificationPage::advanceAtStart()
{
    // An address that is verified already moves on without the pause.
    const auto *page = std::get_if<SignupPageState>(&m_context.bloc->state());
    if (!page || !page->emailVerified || page->isLoadingProfile || page->savingProfile || m_advancing)
        return;
    m_advancing = true;
    m_context.bloc->add(NavigateToMobileVerificationPageEvent{});
}

void EmailVerificationPage::onState()
{
    const auto *page = std::get_if<SignupPageState>(&m_context.bloc->state());
    if (!page || page->isLoadingProfile)
        return;
    // Comes before the test below because it may clear m_advancing.
    updateEmailFromState();
    if (page->emailVerified && !page->savingProfile && !m_advancing) {
        // Set before the pause begins, so further states within those 500 ms start no second one.
        m_advancing = true;
        advanceAfterPause(QPointer(this), m_context.clock, m_context.bloc);
    }
}

} // namespace vesparo
