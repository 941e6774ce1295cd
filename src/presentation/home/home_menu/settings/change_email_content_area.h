#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

class IconView;
class UserSettingsBloc;
struct UserSettingsUpdatedState;

// The settings window's page for a new e-mail address: a code is mailed to the new address, and the
// address is taken once the code is verified.
class ChangeEmailContentArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeEmailContentArea)
public:
    explicit ChangeEmailContentArea(std::shared_ptr<UserSettingsBloc> bloc, QWidget *parent = nullptr);
    ~ChangeEmailContentArea() override;

    // Every loaded state of the settings, the first one when the page opens included.
    void setState(const UserSettingsUpdatedState &state);

    // The new address typed on an earlier visit of this page, while this window is open.
    void restoreNewEmail(const QString &address);

    QLineEdit *currentEmailField() const { return m_current; }
    QLabel *verifiedLabel() const { return m_verifiedText; }
    QLineEdit *newEmailField() const { return m_newEmail; }
    QPushButton *sendCodeButton() const { return m_sendCode; }
    QLineEdit *codeField() const { return m_code; }
    QPushButton *verifyButton() const { return m_verify; }

private:
    void updateButtons();

    std::shared_ptr<UserSettingsBloc> m_bloc;
    QLineEdit *m_current;
    IconView *m_verifiedIcon;
    QLabel *m_verifiedText;
    QLineEdit *m_newEmail;
    QPushButton *m_sendCode;
    QLineEdit *m_code;
    QPushButton *m_verify;
    bool m_loading = false;
    bool m_codeSent = false;
};

} // namespace vesparo
