#pragma once

#include "domain/entities/access/permission_entity.h"
#include "presentation/home/organizations/team_screen_kind.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QToolButton;

namespace vesparo {

class MemberItemDelegate;
class MemberListModel;
class MultiEmailInput;
class TeamSwitch;

// The members of one organization or group and what the user may do there: an owner invites people
// by address and removes members; a member leaves. A group's owner also imports members of an
// organization and shares all of the owner's cases with the group.
class TeamPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamPage)
public:
    struct Inputs {
        bool isOwner = false;
        QList<TeamMemberEntry> members;
        bool loading = false;
        // Groups only: the group's grant of all the owner's cases, when there is one.
        std::optional<GroupPermissionEntity> allCasesPermission;
        // Whether the grants shown are the service's answer: until the screen's opening loads have
        // settled they may be a stale list, and a grant they bring is not one that has just been made.
        bool grantsSettled = true;
    };

    TeamPage(TeamKind kind, TeamScreenContext context, QString teamId, QWidget *parent = nullptr);
    ~TeamPage() override;

    const QString &teamId() const { return m_teamId; }
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }

    QLabel *membersHeader() const { return m_header; }
    QListView *memberList() const { return m_list; }
    MemberListModel *memberModel() const { return m_model; }
    MultiEmailInput *emailInput() const { return m_emails; }
    QPushButton *inviteButton() const { return m_invite; }
    QPushButton *leaveButton() const { return m_leave; }
    QPushButton *importButton() const { return m_import; }
    QWidget *shareRow() const { return m_shareRow; }
    TeamSwitch *shareSwitch() const { return m_switch; }
    QToolButton *accessControlButton() const { return m_accessControl; }
    bool shownShareValue() const { return m_switchValue; }

    void confirmRemove(int row);
    void confirmLeave();
    // Sends the addresses; they stay in the input until the service has accepted them.
    void invite();
    // The answer to the invitation this page sent: accepted empties the input, refused keeps it.
    void inviteAnswered(bool accepted);
    bool isInviting() const { return m_inviting; }
    void openImport();
    void openAccessControl();

private:
    // Where the keeper of unsaved drafts holds this page's invitation addresses.
    QString draftKey() const;
    void setSwitchValue(bool on);
    void onSwitchClicked(bool on);
    void updateInvite();

    TeamKind m_kind;
    TeamScreenContext m_context;
    QString m_teamId;
    Inputs m_inputs;
    bool m_hasValidEmails = false;
    bool m_inviting = false;
    QStringList m_validEmails;
    bool m_switchValue = false;
    std::optional<bool> m_hadPermission;

    QLabel *m_header;
    QPushButton *m_import;
    QListView *m_list;
    MemberListModel *m_model;
    MemberItemDelegate *m_delegate;
    QWidget *m_inviteRow;
    MultiEmailInput *m_emails;
    QPushButton *m_invite;
    QWidget *m_leaveRow;
    QPushButton *m_leave;
    QWidget *m_shareRow;
    TeamSwitch *m_switch;
    QToolButton *m_accessControl;
};

} // namespace vesparo
