#pragma once

#include <QMainWindow>

class QStackedWidget;

namespace vesparo {

// The one window. It stays empty until the sign-in state is first known; then it shows the routed pages.
class MyApp final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyApp)
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    bool isInitialized() const { return m_initialized; }
    // Shows `page` as the window's content; the window takes it.
    void setPage(QWidget *page);
    QWidget *page() const;

Q_SIGNALS:
    void initialized();

protected:
    void markInitialized();

private:
    QStackedWidget *m_stack;
    bool m_initialized = false;
};

} // namespace vesparo
