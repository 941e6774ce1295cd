#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QPointer>
#include <QWidget>

namespace vesparo {

class WindowWidthWatcher;
class TeamsLayout;

// The organizations or the groups screen: the desktop layout on a window at least 870 wide, the narrow
// one below. Crossing 870 replaces one layout by the other, which starts afresh (empty selection, the
// teams asked for again).
class TeamsManagement : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamsManagement)
public:
    TeamsManagement(TeamKind kind, TeamScreenContext context, QWidget *parent = nullptr);
    ~TeamsManagement() override;

    TeamKind kind() const { return m_kind; }
    bool isNarrow() const;
    TeamsLayout *layoutView() const;

private:
    void followWidth();

    TeamKind m_kind;
    TeamScreenContext m_context;
    WindowWidthWatcher *m_windowWidth;
    QPointer<TeamsLayout> m_layout;
};

// The page at /home/organizations.
class OrganizationsManagement final : public TeamsManagement {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrganizationsManagement)
public:
    explicit OrganizationsManagement(TeamScreenContext context, QWidget *parent = nullptr);
    ~OrganizationsManagement() override;
};

// The page at /home/groups.
class GroupsManagement final : public TeamsManagement {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupsManagement)
public:
    explicit GroupsManagement(TeamScreenContext context, QWidget *parent = nullptr);
    ~GroupsManagement() override;
};

} // namespace vesparo
