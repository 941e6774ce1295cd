#pragma once

#include "domain/entities/organization/organization.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

class UnsavedDrafts;
class UserSettingsBloc;

// "New Case": the client's first and last name and the organization that will own the case, handed to
// the opener, which creates it. The names are checked only when "Create" is pressed; the organizations
// come from the user settings and follow them while the window is open, the first chosen unless the user
// chose one. Without an organization nothing can be created. Once handed over, the window waits, "Create"
// off, for the opener's answer: it closes when the case is made, and stays with what was typed when it is
// refused. Taken away by a refused session, what was typed is kept for the same user's next window.
class CreateCaseWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateCaseWindow)
public:
    static constexpr int kWidth = 480;
    // `answered(true)` once the case is made, `answered(false)` when it is refused.
    using Answered = std::function<void(bool taken)>;
    using OnCreate = std::function<void(const QString &firstName, const QString &lastName,
                                        const QString &organizationId, Answered answered)>;
    static inline const QString kDraftKey = QStringLiteral("newCase");

    CreateCaseWindow(std::shared_ptr<UserSettingsBloc> userSettings, OnCreate onCreate,
                     std::shared_ptr<UnsavedDrafts> drafts = {}, QWidget *parent = nullptr);
    ~CreateCaseWindow() override;

    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLabel *firstNameError() const { return m_firstNameError; }
    QLabel *lastNameError() const { return m_lastNameError; }
    QComboBox *organizationChooser() const { return m_organization; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }

    const QList<Organization> &organizations() const { return m_organizations; }
    const std::optional<QString> &chosenOrganizationId() const { return m_chosen; }
    // The strong look: names given and an organization chosen.
    bool isCreateActive() const;
    // Sent and not answered yet.
    bool isWaiting() const { return m_waiting; }

    QSize sizeHint() const override;

private:
    void onSettings();
    void fillChooser();
    void updateCreateLook();
    void submit();
    void dismiss();
    void setWaiting(bool waiting);

    std::shared_ptr<UserSettingsBloc> m_userSettings;
    OnCreate m_onCreate;
    std::shared_ptr<UnsavedDrafts> m_drafts;
    bool m_waiting = false;
    bool m_taken = false;
    QList<Organization> m_organizations;
    std::optional<QString> m_chosen;
    QLineEdit *m_firstName;
    QLineEdit *m_lastName;
    QLabel *m_firstNameError;
    QLabel *m_lastNameError;
    QComboBox *m_organization;
    QPushButton *m_cancel;
    QPushButton *m_create;
};

} // namespace vesparo
