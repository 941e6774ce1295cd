#pragma once

#include <QFrame>
#include <QPointer>

#include <QString>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vesparo {

class AppRouter;
class AppScope;
class AuthBloc;
class ChangeEmailContentArea;
class MainContentArea;
class UnsavedDrafts;

enum class SettingsPage { main, changeEmail };

// The "User Settings" window: a card over the current page with the account's name, mobile number,
// e-mail address and version, and a page that changes the e-mail address. While open it turns the
// outcomes of the user settings into snack bars and usage events and shows their errors.
class SettingsWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWindow)
public:
    static constexpr int kWidth = 480;

    SettingsWindow(AppScope &scope, AppRouter &router, SettingsPage page = SettingsPage::main,
                   QWidget *parent = nullptr);
    ~SettingsWindow() override;

    SettingsPage page() const { return m_page; }
    void setPage(SettingsPage page);
    // Closes the overlay route that shows the window.
    void close();
    // Gives the keyboard to the first control of the page shown (of the title row while none is loaded),
    // if the window shows.
    void focusFirstControl();

    // The page that the window's usage events report: where the window was opened.
    QString currentUrl() const { return m_currentUrl; }

    // The page shown now; null while the settings are not loaded.
    MainContentArea *mainContent() const { return m_main; }
    ChangeEmailContentArea *changeEmailContent() const { return m_changeEmail; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *backButton() const { return m_back; }

    QSize sizeHint() const override;

private:
    void buildPage();
    void buildTitleRow();
    void onState();
    void listen();
    void relayout();

    AppScope &m_scope;
    // Held here: the window may outlive the scope when the whole program closes.
    std::shared_ptr<AuthBloc> m_auth;
    // Asked before a sign-out throws unsaved changes away.
    std::shared_ptr<UnsavedDrafts> m_drafts;
    SettingsPage m_page;
    QString m_currentUrl;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    QWidget *m_titleRow = nullptr;
    QToolButton *m_close = nullptr;
    QToolButton *m_back = nullptr;
    QPointer<QWidget> m_pageWidget;
    // What the user typed on a page the window left for the other one, given back when it shows again.
    std::optional<QString> m_unsavedName;
    QString m_unsavedNewEmail;
    MainContentArea *m_main = nullptr;
    ChangeEmailContentArea *m_changeEmail = nullptr;
};

// Opens the settings window as a dialog over `anchor`'s window, on `page`, and returns it (it lives until
// closed: a tap outside the card, the close button or "Log out").
SettingsWindow *showSettingsWindow(AppScope &scope, AppRouter &router, QWidget *anchor,
                                   SettingsPage page = SettingsPage::main);

} // namespace vesparo
