#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QFrame>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class MemberListModel;
class MyCircleLoading;

// Invites members of one of the user's organizations into a group: the user picks the organization,
// ticks people and sends one invitation for all of them. Offered are the organization's active members
// with an account, other than the user, whose address is not already a member's of the group (compared
// exactly, letter case included). Reads the organizations and their members from the user settings and
// follows every new state. It closes once the service has taken the invitation; a refused one leaves it
// open with the ticks as they were.
class ImportOrganizationWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportOrganizationWindow)
public:
    static constexpr QSize kSize{480, 600};

    ImportOrganizationWindow(QString groupId, QStringList memberEmails, TeamScreenContext context,
                             QWidget *parent = nullptr);
    ~ImportOrganizationWindow() override;

    const std::optional<TeamEntry> &chosenOrganization() const { return m_chosen; }
    const QStringList &selectedEmails() const { return m_selected; }
    const QList<TeamMemberEntry> &candidates() const { return m_candidates; }

    QComboBox *organizationChooser() const { return m_chooser; }
    QCheckBox *selectAll() const { return m_selectAll; }
    QListView *candidateList() const { return m_list; }
    MemberListModel *candidateModel() const { return m_model; }
    QLabel *noMembers() const { return m_noMembers; }
    QPushButton *inviteButton() const { return m_invite; }
    QPushButton *cancelButton() const { return m_cancel; }
    // What shows now: the spinner, or the window's content.
    bool isLoading() const;

    // The same as the controls do.
    void chooseOrganization(int index);
    void toggleCandidate(int row);
    void toggleSelectAll();
    void invite();

    QSize sizeHint() const override { return kSize; }
    bool hasHeightForWidth() const override { return false; }

private:
    void onState();
    void refresh();
    void close();

    QString m_groupId;
    QStringList m_memberEmails;
    TeamScreenContext m_context;
    QList<TeamEntry> m_organizations;
    std::optional<TeamEntry> m_chosen;
    QStringList m_selected; // in the order they were ticked
    QList<TeamMemberEntry> m_candidates;
    // The invitation sent and not answered yet.
    std::optional<InviteToGroupEvent> m_sent;

    QStackedWidget *m_stack;
    MyCircleLoading *m_loading;
    QComboBox *m_chooser;
    QCheckBox *m_selectAll;
    QStackedWidget *m_listStack;
    QListView *m_list;
    MemberListModel *m_model;
    QLabel *m_noMembers;
    QWidget *m_blank;
    QPushButton *m_cancel;
    QPushButton *m_invite;
};

} // namespace vesparo
