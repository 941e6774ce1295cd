#pragma once

#include "presentation/home/cases/cases_screen_context.h"

#include <QPointer>
#include <QWidget>

namespace vesparo {

class WindowWidthWatcher;
class CasesScreenDesktop;
class CasesScreenMobile;

// The page at /home/cases: the desktop form on a window at least 480 wide, the narrow form below.
// Crossing 480 builds the other form afresh (its search field starts empty; the case list keeps its
// search, sources and sorting). F5 reloads as the refresh button does.
class CasesScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CasesScreen)
public:
    static constexpr int kNarrowBelow = 480;

    explicit CasesScreen(CasesScreenContext context, QWidget *parent = nullptr);
    ~CasesScreen() override;

    bool isNarrow() const;
    CasesScreenDesktop *desktop() const;
    CasesScreenMobile *mobile() const;
    void refresh();

private:
    void followWidth();

    CasesScreenContext m_context;
    WindowWidthWatcher *m_windowWidth;
    QPointer<CasesScreenDesktop> m_desktop;
    QPointer<CasesScreenMobile> m_mobile;
};

} // namespace vesparo
