#pragma once

#include <QPointer>
#include <QWidget>

namespace vesparo {

class AppRouter;
class AppScope;
class ExpandCollapseButton;
class NavigationItems;
class UserSettingsButton;

// The navigation rail of the wide layout: the entries, the user's settings button and the collapse
// button; 190 px wide when expanded, 59 px (icons only) when collapsed.
class NavigationAreaDesktop final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationAreaDesktop)
public:
    // Dialogs open over `homeContext`, the home shell.
    NavigationAreaDesktop(AppScope &scope, AppRouter &router, QWidget *homeContext,
                          QWidget *parent = nullptr);
    ~NavigationAreaDesktop() override;

    static constexpr int kExpandedWidth = 190;
    static constexpr int kCollapsedWidth = 59;

    NavigationItems *items() const { return m_items; }
    UserSettingsButton *userSettingsButton() const { return m_userSettings; }
    ExpandCollapseButton *expandCollapseButton() const { return m_expandCollapse; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QWidget *dialogContext();

    AppScope &m_scope;
    QPointer<QWidget> m_homeContext;
    QWidget *m_column;
    NavigationItems *m_items;
    UserSettingsButton *m_userSettings;
    ExpandCollapseButton *m_expandCollapse;
};

} // namespace vesparo
