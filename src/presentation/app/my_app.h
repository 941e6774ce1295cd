#pragma once

#include <QMainWindow>

#include <memory>

class QStackedWidget;

namespace vesparo {

class AppRouteContext;
class AppRouter;
class AppScope;
class OverlayHost;
class RouterView;

// The one window. It stays empty until the sign-in state is first known; then it shows the routed pages.
class MyApp final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyApp)
public:
    // `scope`: the application-wide repositories and state holders, kept as long as the window.
    explicit MyApp(std::shared_ptr<AppScope> scope = nullptr, QWidget *parent = nullptr);
    ~MyApp() override;

    AppScope *appScope() const { return m_scope.get(); }

    bool isInitialized() const { return m_initialized; }
    // Shows `page` as the window's content; the window takes it.
    void setPage(QWidget *page);
    QWidget *page() const;

    // The router, once the sign-in state is known (null before).
    AppRouter *router() const { return m_router; }
    RouterView *routerView() const { return m_routerView; }

    // Dialogs, sheets, the drawer, veils and snack bars of this window.
    OverlayHost *overlay() const { return m_overlay; }

    // Opens a link from outside (the program's argument, or one a later start handed over) with the same
    // guards as any navigation; a link the program does not open is told and changes nothing. Before
    // the sign-in state is known, the link is where the router starts. An empty text only brings the
    // window forward.
    void openLink(const QString &text);

    // Below 870 logical pixels wide the views use their narrow layout.
    bool isNarrow() const { return m_narrow; }

Q_SIGNALS:
    void initialized();
    void narrowChanged(bool narrow);

protected:
    void markInitialized();
    void resizeEvent(QResizeEvent *event) override;

private:
    void startRouting();
    void followLink(const QString &text);
    void bringForward();

    std::shared_ptr<AppScope> m_scope;
    std::unique_ptr<AppRouteContext> m_routeContext;
    AppRouter *m_router = nullptr;
    RouterView *m_routerView = nullptr;
    QStackedWidget *m_stack;
    OverlayHost *m_overlay;
    QString m_startLink;
    bool m_narrow = false;
    bool m_initialized = false;
};

} // namespace vesparo
