#pragma once

#include "presentation/signup/signup_context.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace vesparo {

class EmailVerificationWidget;
class SignupPageFrame;

// Step 4: the user proves an address with a mailed code. There is no Next: once the address is verified
// the wizard moves on to the mobile step by itself.
class EmailVerificationPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmailVerificationPage)
public:
    explicit EmailVerificationPage(SignupContext context, QWidget *parent = nullptr);
    ~EmailVerificationPage() override;

    static constexpr int kAdvanceDelayMs = 500;

    SignupPageFrame *frame() const { return m_frame; }
    EmailVerificationWidget *panel() const { return m_panel; }
    std::optional<QString> email() const { return m_email; }

private:
    void onState();
    void updateEmailFromState();
    void advanceAtStart();

    SignupContext m_context;
    SignupPageFrame *m_frame;
    EmailVerificationWidget *m_panel;
    std::optional<QString> m_email;
    bool m_advancing = false;
};

} // namespace vesparo
