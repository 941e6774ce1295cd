#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

class UserSettingsBloc;
struct UserSettingsUpdatedState;

// The settings window's main page: the display name (editable), the mobile number (read-only, changed on
// the web application), the e-mail address (changed on its own page), the installed version and
// "Log out".
class MainContentArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainContentArea)
public:
    explicit MainContentArea(std::shared_ptr<UserSettingsBloc> bloc, QWidget *parent = nullptr);
    ~MainContentArea() override;

    // Every loaded state of the settings, the first one when the page opens included.
    void setState(const UserSettingsUpdatedState &state);

    // The name the user typed and has not saved; none when the field shows the stored one.
    std::optional<QString> unsavedName() const;
    // Puts a name typed earlier (on this page before the window showed another) back into the field.
    void restoreUnsavedName(const QString &name);

    // "App Version: --" until both parts are known.
    static QString versionLine(const QString &version, const QString &buildNumber);

    QLineEdit *nameField() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }
    QLineEdit *mobileField() const { return m_mobile; }
    QPushButton *webAppButton() const { return m_webApp; }
    QLineEdit *emailField() const { return m_email; }
    QPushButton *changeEmailButton() const { return m_changeEmail; }
    QLabel *versionLabel() const { return m_version; }
    QPushButton *logoutButton() const { return m_logout; }

Q_SIGNALS:
    void changeEmailRequested();
    void logoutRequested();

private:
    void updateButtons();

    std::shared_ptr<UserSettingsBloc> m_bloc;
    QLineEdit *m_name;
    QPushButton *m_save;
    QLineEdit *m_mobile;
    QPushButton *m_webApp;
    QLineEdit *m_email;
    QPushButton *m_changeEmail;
    QLabel *m_version;
    QPushButton *m_logout;
    // The name as last put into the field: a field that differs from it holds the user's own edit.
    QString m_filledName;
    bool m_loading = false;
};

} // namespace vesparo
