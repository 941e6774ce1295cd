#pragma once

#include <QWidget>

class QLabel;

namespace vesparo {

class AppRouter;
class AppScope;

// Shown after sign-in when an invitation link was opened: attaches the invitation to the account and,
// when the account has no e-mail address yet, gives it the invited one; then goes home.
class BindEmailCheckScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BindEmailCheckScreen)
public:
    BindEmailCheckScreen(AppScope &scope, AppRouter &router, QWidget *parent = nullptr);
    ~BindEmailCheckScreen() override;

    QString invitedEmail() const { return m_invitedEmail; }
    // Whether the "Binding ... to your account..." lines show (else only the loading indicator).
    bool isShowingBinding() const;

private:
    void onVisitorState();
    void onSettingsState();
    void rebuild();
    QString accountEmail() const;
    void fail(const std::exception_ptr &error);
    void goHome();

    AppScope &m_scope;
    AppRouter &m_router;
    QString m_invitedEmail;
    QWidget *m_binding;
    QLabel *m_emailLabel;
    bool m_left = false;
};

} // namespace vesparo
