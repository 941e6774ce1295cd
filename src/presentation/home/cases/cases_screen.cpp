/*
 * Shows either the desktop or the mobile form of the case list, swapped by followWidth() at the
 * start and on the width watcher's reports, with refresh() passed to whichever form exists.
 */
#include "presentation/home/cases/cases_screen.h"

#include "presentation/components/window_width_watcher.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/cases_screen_mobile.h"

#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

CasesScreen::CasesScreen(CasesScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"CasesScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The desktop's pull-to-refresh: the same unforced load.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &CasesScreen::refresh);
    // Made before the first followWidth(), which reads the width from it.
    m_windowWidth = new WindowWidthWatcher(this, {.parentChange = true}, [this] { followWidth(); });
    followWidth();
}

CasesScreen::~CasesScreen() = default;

bool CasesScreen::isNarrow() const { return m_mobile != nullptr; }
CasesScreenDesktop *CasesScreen::desktop() const { return m_desktop; }
CasesScreenMobile *CasesScreen::mobile() const { return m_mobile; }

void CasesScreen::refresh()
{
    if (m_desktop)
        m_desktop->refresh();
    else if (m_mobile)
        m_mobile->refresh();
}

void CasesScreen::followWidth()
{
    // Before the page has a window it is shown on a wide one.
    const int width = m_windowWidth->width(1280);
    // A width of 479 gives the mobile form and 480 the desktop one. While the width stays on one
    // side neither branch runs and the form is kept.
    const bool narrow = width < kNarrowBelow;
    if (narrow && !m_mobile) {
        // Deleting the old form clears its QPointer, so just one of the two is set, which
        // isNarrow() and refresh() rely on. m_context is copied into the new form because a later
        // swap needs it again.
        delete m_desktop.data();
        m_mobile = new CasesScreenMobile(m_context, this);
        layout()->addWidget(m_mobile);
    } else if (!narrow && !m_desktop) {
        delete m_mobile.data();
        m_desktop = new CasesScreenDesktop(m_context, this);
        layout()->addWidget(m_desktop);
    }
    if (m_desktop)
        m_desktop->setWindowWidth(width);
}

} // namespace vesparo
