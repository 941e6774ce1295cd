#pragma once

#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

namespace vesparo {

class AppRouter;
class CaseListBloc;
class NavButton;
class SelectedCaseLine;
class UserSettingsBloc;

// What the entries that do not navigate do. An empty `userSettings` hides "User Settings" (the rail has
// its own footer button); `afterTap` runs after every entry's own action (the drawer closes itself).
struct NavigationActions {
    std::function<void()> userSettings;
    std::function<void()> referral;
    std::function<void()> support;
    std::function<void()> afterTap;
};

// The navigation entries in a scrolling column: the modules the user may use, then "Referral Program",
// "Documentation", "Support" and, in the drawer, "User Settings". The entry whose area holds the current
// location is selected; under "Cases" the open case's name is shown.
class NavigationItems final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationItems)
public:
    NavigationItems(AppRouter &router, std::shared_ptr<UserSettingsBloc> userSettings,
                    std::shared_ptr<CaseListBloc> caseList, NavigationActions actions, bool expanded,
                    QWidget *parent = nullptr);
    ~NavigationItems() override;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // The entries shown, top to bottom.
    QList<NavButton *> entries() const;
    NavButton *entry(const QString &label) const;
    // The open case's name under "Cases"; empty while that line is hidden.
    QString selectedCaseName() const;

private:
    struct Entry;

    void refresh();
    void activate(const Entry &entry);

    AppRouter &m_router;
    std::shared_ptr<UserSettingsBloc> m_userSettings;
    std::shared_ptr<CaseListBloc> m_caseList;
    NavigationActions m_actions;
    bool m_expanded;
    std::vector<Entry> m_entries;
    SelectedCaseLine *m_caseLine = nullptr;
};

} // namespace vesparo
