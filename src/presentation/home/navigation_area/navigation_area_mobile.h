#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;

namespace vesparo {

class AppRouter;
class AppScope;
class NavButton;
class NavigationItems;
class UserAvatar;

// The drawer of the narrow layout, 240 px wide: a header in the brand colour with the user's avatar and
// name, the entries (choosing one also closes the drawer) and "Log Out".
class NavigationAreaMobile final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationAreaMobile)
public:
    // Dialogs open over `homeContext`, the home shell.
    NavigationAreaMobile(AppScope &scope, AppRouter &router, QWidget *homeContext, QWidget *parent = nullptr);
    ~NavigationAreaMobile() override;

    static constexpr int kWidth = 240;

    NavigationItems *items() const { return m_items; }
    NavButton *logOutButton() const { return m_logOut; }
    QString avatarText() const;
    QString nameText() const;

private:
    void refreshHeader();
    void close();
    QWidget *dialogContext();

    AppScope &m_scope;
    QPointer<QWidget> m_homeContext;
    UserAvatar *m_avatar;
    QLabel *m_name;
    NavigationItems *m_items;
    NavButton *m_logOut;
};

} // namespace vesparo
