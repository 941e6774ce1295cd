/*
 * Lets the user ask for a mailed code, enter it and see the address confirmed. The bloc's page
 * state is the source of what is shown: refresh copies it into labels, busy marks and locks, and
 * clicks go back as events. For the countdown, secondsLeft works out the rest from the start time
 * in the state, and report passes it to the bloc, whose new state runs refresh again. The timer
 * only prompts this calculation, so late ticks do not add up to an error, and a widget built in
 * the middle of a countdown can carry it on.
 */
#include "presentation/signup/email_verification_widget.h"

#include "bloc/signup/signup_bloc.h"
#include "core/clock.h"
#include "core/email_validator.h"
#include "presentation/components/icon_view.h"
#include "presentation/signup/signup_widgets.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

namespace {

constexpr int kButtonWidth = 100;
constexpr int kRowHeight = 48;

BusyButton *rowButton(const QString &label, QWidget *parent)
{
    auto *button = new BusyButton(label, parent);
    button->setFixedWidth(kButtonWidth);
    setButtonHeight(button, kRowHeight);
    QFont f = button->font();
    f.setPixelSize(13);
    button->setFont(f);
    return button;
}

QLineEdit *rowField(const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    // A placeholder disappears once text is entered, so the hint also serves as the name that
    // assistive tools read.
    field->setAccessibleName(hint);
    field->setFixedHeight(kRowHeight);
    return field;
}

} // namespace

EmailVerificationWidget::EmailVerificationWidget(SignupContext context, std::optional<QString> initialEmail,
                                                 ChangeCallback onChange, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_onChange(std::move(onChange))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"EmailVerificationWidget"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(signupTitle(u"What is your email address?"_s, this));

    auto *emailRow = new QHBoxLayout;
    emailRow->setSpacing(12);
    m_email = rowField(u"Enter your email address"_s, this);
    m_email->setObjectName(u"signupEmailField"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_send = rowButton(u"Send Code"_s, this);
    m_send->setObjectName(u"signupSendCodeButton"_s);
    emailRow->addWidget(m_email, 1);
    emailRow->addWidget(m_send);
    column->addLayout(emailRow);

    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(12);
    m_code = rowField(u"Enter Verification Code"_s, this);
    m_code->setObjectName(u"signupEmailCodeField"_s);
    m_verify = rowButton(u"Verify"_s, this);
    m_verify->setObjectName(u"signupVerifyEmailButton"_s);
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_verify);
    column->addLayout(codeRow);

    m_verified = new QWidget(this);
    auto *verifiedRow = new QHBoxLayout(m_verified);
    verifiedRow->setContentsMargins(0, 0, 0, 0);
    verifiedRow->setSpacing(8);
    verifiedRow->addWidget(new IconView(u"check_circle"_s, 20, t.color(t.primary), m_verified));
    auto *verifiedText = new QLabel(u"Email verified successfully!"_s, m_verified);
    setForeground(verifiedText, t.color(t.primary));
    verifiedRow->addWidget(verifiedText);
    verifiedRow->addStretch(1);
    column->addWidget(m_verified);

    // setText does not emit textEdited, so filling in the known address does not report it back
    // through m_onChange.
    if (initialEmail && !initialEmail->isEmpty())
        m_email->setText(*initialEmail);

    // Only edits by the user arrive here. An emptied field is not reported, so the owner keeps the
    // last address that had text, but the buttons are still brought up to date.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && m_onChange)
            m_onChange(u"email_input"_s, trimmed);
        refresh();
    });
    connect(m_code, &QLineEdit::textEdited, this, &EmailVerificationWidget::refresh);
    connect(m_send, &QPushButton::clicked, this,
            [this] { m_context.bloc->add(SendSignupEmailVerificationCodeEvent{m_email->text().trimmed()}); });
    connect(m_verify, &QPushButton::clicked, this, [this] {
        m_context.bloc->add(VerifySignupEmailEvent{m_email->text().trimmed(), m_code->text().trimmed()});
    });
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &EmailVerificationWidget::refresh);
    refresh();
    // Put off until control returns to the event loop, so no countdown event reaches the bloc
    // while the widget is still being built.
    QTimer::singleShot(0, this, &EmailVerificationWidget::startCountdownFromBloc);
}

EmailVerificationWidget::~EmailVerificationWidget() = default;

bool EmailVerificationWidget::isEmailValid(const QString &text)
{
    return !text.trimmed().isEmpty() && isValidEmail(text);
}

bool EmailVerificationWidget::isCountdownRunning() const { return m_timer && m_timer->isActive(); }

void EmailVerificationWidget::refresh()
{
    // Without a page state the widget hides itself and keeps its last contents; a later state
    // shows it again.
    const auto &page = m_context.bloc->pageState();
    setVisible(page.has_value());
    if (!page)
        return;
    const int countdown = page->emailVerificationCountdown;
    // The address is locked while a sent code's countdown runs and opens again at zero, so a
    // mistyped one can be corrected. The code field works the other way: it opens once a code was
    // sent and closes after verification.
    m_email->setReadOnly(page->emailVerificationCodeSent && countdown > 0);
    m_code->setReadOnly(page->emailVerified || !page->emailVerificationCodeSent);

    const bool emailValid = isEmailValid(m_email->text());
    // A countdown of 18 reads "18s". At zero the label depends on whether a code was sent before.
    m_send->setLabel(countdown >= 1 ? QString::number(countdown) + u's'
                                    : (page->emailVerificationCodeSent ? u"Resend"_s : u"Send Code"_s));
    m_send->setBusy(page->sendingCode);
    m_send->setAllowed(emailValid && countdown == 0);

    m_verify->setLabel(page->emailVerified ? u"Verified"_s : u"Verify"_s);
    m_verify->setBusy(page->verifyingEmail);
    m_verify->setAllowed(!m_code->text().trimmed().isEmpty() && emailValid &&
                         page->emailVerificationCodeSent && !page->emailVerified);
    m_verified->setVisible(page->emailVerified);

    // The state may carry a countdown that no timer here follows yet, for example right after a
    // code was sent. The start is put off because refresh may be running inside the bloc's own
    // state change.
    if (countdown > 0 && !isCountdownRunning())
        QTimer::singleShot(0, this, &EmailVerificationWidget::startCountdownFromBloc);
}

// Counts from the stored start time in whole seconds: with a length of 30 and 12 seconds gone, 18
// are left. The result falls below zero once the time is over, so callers test for <= 0. Without a
// start time it is 0.
int EmailVerificationWidget::secondsLeft() const
{
    const auto &page = m_context.bloc->pageState();
    if (!page || !page->emailVerificationCountdownStartTime)
        return 0;
    const qint64 elapsed = page->emailVerificationCountdownStartTime->secsTo(m_context.clock->now());
    return int(kCountdownSeconds - elapsed);
}

// Several of these calls can be queued by successive states. The check for a running timer lets
// the first one start it and turns the others into no-ops.
void EmailVerificationWidget::startCountdownFromBloc()
{
    const auto &page = m_context.bloc->pageState();
    if (!page || page->emailVerificationCountdown <= 0 || !page->emailVerificationCountdownStartTime ||
        isCountdownRunning())
        return;
    const int left = secondsLeft();
    // The time ran out while no timer was following it. Reporting 0 ends the countdown in the
    // state, which the Send button waits for.
    if (left <= 0) {
        report(0);
        return;
    }
    // Reported before the timer starts, so the correct number does not have to wait a second for
    // the first tick.
    report(left);
    if (m_timer)
        m_timer->stop();
    // The assignment destroys a former timer. That is possible here because this method is called
    // from the event loop and not from a tick of that timer.
    m_timer = m_context.clock->createTimer();
    connect(m_timer.get(), &ClockTimer::timeout, this, &EmailVerificationWidget::tick);
    // The timer repeats until tick stops it.
    m_timer->start(std::chrono::seconds(1), false);
}

void EmailVerificationWidget::tick()
{
    const int left = secondsLeft();
    if (left <= 0) {
        report(0);
        // After the release m_timer is null, so isCountdownRunning answers false and the next
        // countdown creates a timer of its own.
        m_timer->stop();
        // The timer is the sender of this tick: it goes once the tick has returned.
        m_timer.release()->deleteLater();
        return;
    }
    report(left);
}

void EmailVerificationWidget::report(int left)
{
    // The holder takes a report of 30 as the start of a new countdown, stamped when it handles it. A
    // report that changes nothing is not sent: handled after the clock moved on (a busy event loop, a
    // timer that fires a little early), it would restart the running countdown.
    const auto &page = m_context.bloc->pageState();
    // If the state says 18 and a tick comes early and finds 18 again, nothing is sent; the next
    // tick that finds 17 is.
    if (page && page->emailVerificationCountdown == left)
        return;
    m_context.bloc->add(UpdateEmailVerificationCountdownEvent{left});
}

} // namespace vesparo
