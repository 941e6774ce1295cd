#pragma once

#include "presentation/signup/signup_context.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace vesparo {

class BusyButton;
class ClockTimer;

// The e-mail verification panel: the address with its send button, the mailed code with its verify
// button, and the success line. The resend countdown lives in the wizard state and is driven from its
// start time, so it is right again after the user leaves the step and comes back.
class EmailVerificationWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmailVerificationWidget)
public:
    // `onChange` receives the question id and the typed text of each change of the address.
    using ChangeCallback = std::function<void(const QString &questionId, std::optional<QString> customValue)>;
    EmailVerificationWidget(SignupContext context, std::optional<QString> initialEmail,
                            ChangeCallback onChange, QWidget *parent = nullptr);
    ~EmailVerificationWidget() override;

    static constexpr int kCountdownSeconds = 30;

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *codeField() const { return m_code; }
    BusyButton *sendButton() const { return m_send; }
    BusyButton *verifyButton() const { return m_verify; }
    QWidget *verifiedLine() const { return m_verified; }
    bool isCountdownRunning() const;

    // Non-empty after trimming, and a valid address as typed (surrounding blanks fail).
    static bool isEmailValid(const QString &text);

private:
    void refresh();
    void startCountdownFromBloc();
    void tick();
    void report(int left);
    int secondsLeft() const;

    SignupContext m_context;
    ChangeCallback m_onChange;
    QLineEdit *m_email;
    QLineEdit *m_code;
    BusyButton *m_send;
    BusyButton *m_verify;
    QWidget *m_verified;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace vesparo
