#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class EmptyTeamsView;
class MyCircleLoading;
class TeamActionsBar;
class TeamCardDelegate;
class TeamCardModel;
class TeamNameWindow;
class TeamPage;

// One layout of the organizations (or groups) screen. The desktop one shows the list and the selected
// team's details side by side; the narrow one shows the list, or the selected team's details in its
// place. Each layout keeps its own selection, empty when it is made, and asks for the teams afresh.
class TeamsLayout final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamsLayout)
public:
    // What the screen shows as a whole.
    enum class Content { spinner, empty, main };
    // What the details area shows.
    enum class Details { none, noSelection, notFound, team };

    TeamsLayout(TeamKind kind, TeamScreenContext context, bool narrow, QWidget *parent = nullptr);
    ~TeamsLayout() override;

    TeamKind kind() const { return m_kind; }
    bool isNarrow() const { return m_narrow; }
    Content content() const;
    Details details() const;
    // While the list shows a spinner in its place.
    bool isListLoading() const;

    const std::optional<QString> &selectedId() const { return m_selectedId; }
    const std::optional<TeamEntry> &selectedTeam() const { return m_selected; }
    void select(const TeamEntry &team);
    void clearSelection();
    void openCreate();
    void openEdit(const TeamEntry &team);

    TeamActionsBar *actionsBar() const { return m_bar; }
    EmptyTeamsView *emptyView() const { return m_empty; }
    QListView *cardList() const { return m_cards; }
    TeamCardModel *cardModel() const { return m_cardModel; }
    QWidget *detailsView() const { return m_details; }
    QLabel *detailsName() const { return m_name; }
    QLabel *detailsCount() const { return m_count; }     // desktop only
    QPushButton *editButton() const { return m_edit; }   // desktop only
    QToolButton *editIcon() const { return m_editIcon; } // narrow only
    QToolButton *backButton() const { return m_back; }   // narrow only
    QLabel *notFoundLabel() const { return m_notFound; }
    QWidget *noSelectionView() const { return m_noSelection; }
    TeamPage *page() const { return m_page; }
    // The create or edit window waiting for the service's answer to its name.
    TeamNameWindow *nameWindow() const;

private:
    void onState();
    void checkOpeningSettled();
    void react(const UserSettingsUpdatedState &state);
    void rebuild();
    void showNameWindow(TeamNameWindow *window);
    // Sends the name window's change and waits for its answer.
    bool sendName(UserSettingsEvent event);
    QWidget *buildListPanel();
    QWidget *buildDetailsPanel();

    TeamKind m_kind;
    TeamScreenContext m_context;
    bool m_narrow;
    std::optional<QString> m_selectedId;
    std::optional<TeamEntry> m_selected;
    // Whether the loads sent when the layout opened have all been answered.
    bool m_openingSettled = false;
    bool m_settleCheckQueued = false;
    // The name window whose name was sent, and what it sent, until the service answers.
    QPointer<TeamNameWindow> m_nameWindow;
    std::optional<UserSettingsEvent> m_nameWrite;

    QStackedWidget *m_stack;
    MyCircleLoading *m_spinner;
    QWidget *m_content;
    TeamActionsBar *m_bar;
    QStackedWidget *m_body;
    EmptyTeamsView *m_empty;
    QStackedWidget *m_mainStack = nullptr; // narrow: the list or the details
    QWidget *m_main;
    QWidget *m_listPanel = nullptr;
    QStackedWidget *m_listStack = nullptr;
    MyCircleLoading *m_listSpinner = nullptr;
    QListView *m_cards = nullptr;
    TeamCardModel *m_cardModel = nullptr;
    TeamCardDelegate *m_cardDelegate = nullptr;
    QWidget *m_detailsPanel = nullptr;
    QStackedWidget *m_detailsStack = nullptr;
    QWidget *m_noSelection = nullptr;
    QLabel *m_notFound = nullptr;
    QWidget *m_details = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_edit = nullptr;
    QToolButton *m_editIcon = nullptr;
    QToolButton *m_back = nullptr;
    QWidget *m_pageHolder = nullptr;
    TeamPage *m_page = nullptr;
};

} // namespace vesparo
