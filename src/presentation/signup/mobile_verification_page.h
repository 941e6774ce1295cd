#pragma once

#include "presentation/signup/signup_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace vesparo {

class BusyButton;
class CountryCodeSection;
class MyCircleLoading;
class OverlayRoute;
class SignupPageFrame;

// Step 5: the mobile number, verified by the phone sign-in itself (without the registration check). Once
// the new account's first settings have loaded, the number and user id go into the sign-up profile, the
// profile is imported, and the page finishes the account: the settings again, the registration event, a
// pending invitation bound and an invited organization joined; then congratulations (legal, medical) or
// home (others). A number that already had an account ends on "Welcome Back!".
//
// Each step of that chain waits for its own outcome, success or failure, and nothing else: a failed save
// or import stops it and offers another try.
class MobileVerificationPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MobileVerificationPage)
public:
    explicit MobileVerificationPage(SignupContext context, QWidget *parent = nullptr);
    ~MobileVerificationPage() override;

    static constexpr int kNarrowBelow = 600;

    // The dialling code and the rest of a stored number.
    struct SplitNumber {
        QString countryCode;
        QString digits;
    };
    static SplitNumber parsePhoneNumber(const QString &number, const QString &currentCode);

    enum class Stage { idle, saving, reloading, binding, joining, failed, done };
    Stage stage() const { return m_stage; }

    SignupPageFrame *frame() const { return m_frame; }
    CountryCodeSection *countryCodeSection() const { return m_countryCode; }
    QLineEdit *phoneField() const { return m_phone; }
    QLabel *phoneError() const { return m_phoneError; }
    BusyButton *verifyButton() const { return m_verify; }
    QWidget *retryRow() const { return m_retryRow; }
    QPushButton *retryButton() const { return m_retry; }
    bool isSetupViewShown() const;
    QString setupText() const;
    bool isVerified() const { return m_verified; }
    bool isNarrow() const { return m_narrow; }
    QString countryCode() const { return m_code; }

private:
    QWidget *buildForm();
    void updateLayoutMode();
    void refresh();
    void validate();
    void verify();
    void onAuthState();
    void onSignupState();
    void onUserSettingsState();
    void onBindVisitorInfoState();
    void onNotificationState();
    void showSmsDialog(const QString &sessionInfo);
    void showErrorAlert(const QString &message);
    void showExistingUserDialog();
    void saveNumber();
    void proceedToNextScreen();
    void setSetupView(bool on, const QString &text = {});
    void applyStoredNumber(const QString &number);
    void goHome();

    SignupContext m_context;
    SignupPageFrame *m_frame;
    QStackedWidget *m_body;
    QWidget *m_form;
    MyCircleLoading *m_loading;
    QWidget *m_setupView;
    QLabel *m_setupText;
    CountryCodeSection *m_countryCode;
    QLineEdit *m_phone;
    QLabel *m_phoneError;
    BusyButton *m_verify;
    QVBoxLayout *m_narrowSlot;
    QHBoxLayout *m_row;
    QWidget *m_retryRow;
    QPushButton *m_retry;
    QPointer<OverlayRoute> m_smsRoute;

    QString m_code = QStringLiteral("+1");
    QString m_mobile; // the number that was signed in with
    QString m_userId;
    bool m_sending = false;
    bool m_verifying = false;
    bool m_verified = false;
    bool m_lastSaving = false;
    bool m_narrow = false;
    bool m_welcomeShown = false;
    // Back on this step after the sign-in: the account's number is on its way from the user settings.
    bool m_awaitingAccountNumber = false;
    Stage m_stage = Stage::idle;
};

} // namespace vesparo
