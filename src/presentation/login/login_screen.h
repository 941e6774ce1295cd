#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class AppRouter;
class AppScope;
class CountryCodeSection;
class MyCircleLoading;
class OverlayRoute;

// "/login": the phone number form. "Sign In" asks for an SMS code; the code window exchanges it for
// the session; once the user's settings have loaded the page moves on to where the user was headed.
class LoginScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginScreen)
public:
    LoginScreen(AppScope &scope, AppRouter &router, QWidget *parent = nullptr);
    ~LoginScreen() override;

    static constexpr int kFormMaxWidth = 400;

    bool isLoading() const { return m_isLoading; }
    // The spinner stands in for the form while a code is exchanged and the settings load.
    bool isShowingForm() const;
    QString selectedCountryCode() const { return m_selectedCountryCode; }

    CountryCodeSection *countryCodeSection() const { return m_countryCode; }
    QLineEdit *phoneField() const { return m_phone; }
    QPushButton *signInButton() const { return m_signIn; }
    QLabel *signUpLink() const { return m_signUp; }
    QLabel *phoneError() const { return m_phoneError; }
    // The code window this page opened last, while it is open.
    OverlayRoute *smsWindowRoute() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildForm();
    void onAuthState();
    void updateBody();
    void setLoading(bool loading);
    void validatePhone();
    void signIn();
    void goToSignUp();
    void showErrorDialog(const QString &message);
    void showSmsDialog(const QString &sessionInfo);

    AppScope &m_scope;
    AppRouter &m_router;
    QString m_selectedCountryCode;
    bool m_isLoading = false;
    bool m_phoneTouched = false;

    QStackedWidget *m_body = nullptr;
    QWidget *m_form = nullptr;
    MyCircleLoading *m_spinner = nullptr;
    CountryCodeSection *m_countryCode = nullptr;
    QLineEdit *m_phone = nullptr;
    QLabel *m_phoneError = nullptr;
    QPushButton *m_signIn = nullptr;
    MyCircleLoading *m_signInRing = nullptr;
    QLabel *m_signUp = nullptr;
    QPointer<OverlayRoute> m_smsRoute;
};

} // namespace vesparo
