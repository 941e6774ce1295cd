#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class AppRouter;
class AppScope;
class MyCircleLoading;

// "/auth", the start page: create an account or sign in, with the invitation that brought the visitor
// here, if any. A signed-in user sees a spinner until the page moves on.
class AuthChoiceScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthChoiceScreen)
public:
    AuthChoiceScreen(AppScope &scope, AppRouter &router, QWidget *parent = nullptr);
    ~AuthChoiceScreen() override;

    static constexpr int kColumnMaxWidth = 600;
    static constexpr int kButtonWidth = 400;
    static constexpr int kButtonHeight = 50;

    bool isShowingChoice() const;
    // The choice's parts exist once the choice has been shown (not while a signed-in user waits here).
    QLabel *title() const { return m_title; }
    QLabel *subtitle() const { return m_subtitle; }
    QPushButton *signUpButton() const { return m_signUp; }
    QPushButton *signInButton() const { return m_signIn; }
    QLabel *privacyLink() const { return m_privacy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildChoice();
    void onAuthState();
    void updateBody();
    void updateChoice();
    void applyWidth();
    void checkOnFirstShow();
    void goToSignUp();
    void goToSignIn();

    AppScope &m_scope;
    AppRouter &m_router;
    QStackedWidget *m_body = nullptr;
    QWidget *m_choice = nullptr;
    MyCircleLoading *m_spinner = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QPushButton *m_signUp = nullptr;
    QPushButton *m_signIn = nullptr;
    QLabel *m_privacy = nullptr;
};

} // namespace vesparo
