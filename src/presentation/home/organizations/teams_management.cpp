/*
 * Holds one TeamsLayout at a time and replaces it when the window's width crosses the narrow
 * breakpoint. The width watcher calls followWidth, which the constructor also calls once for the
 * first layout. The two subclasses add only the kind of team and an object name.
 */
#include "presentation/home/organizations/teams_management.h"

#include "presentation/components/window_width_watcher.h"
#include "presentation/home/organizations/teams_layout.h"
#include "utils/breakpoints.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

TeamsManagement::TeamsManagement(TeamKind kind, TeamScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_context(std::move(context))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both the box layout and the watcher have to exist before followWidth runs, as it reads the
    // width from one and adds to the other.
    m_windowWidth = new WindowWidthWatcher(this, {.parentChange = true}, [this] { followWidth(); });
    followWidth();
}

TeamsManagement::~TeamsManagement() = default;

TeamsLayout *TeamsManagement::layoutView() const { return m_layout.data(); }

bool TeamsManagement::isNarrow() const { return m_layout && m_layout->isNarrow(); }

void TeamsManagement::followWidth()
{
    // Before the page has a window it is shown on a wide one.
    const int width = m_windowWidth->width(1280);
    const bool narrow = isNarrowWidth(width);
    // A resize that stays on the same side of the breakpoint keeps the layout, and with it the
    // selection.
    if (m_layout && m_layout->isNarrow() == narrow)
        return;
    // The old layout goes first, and its destructor lets go of a name window still waiting for an
    // answer.
    delete m_layout.data();
    m_layout = new TeamsLayout(m_kind, m_context, narrow, this);
    layout()->addWidget(m_layout);
}

OrganizationsManagement::OrganizationsManagement(TeamScreenContext context, QWidget *parent)
    : TeamsManagement(TeamKind::organization, std::move(context), parent)
{
    setObjectName(u"OrganizationsManagement"_s);
}

OrganizationsManagement::~OrganizationsManagement() = default;

GroupsManagement::GroupsManagement(TeamScreenContext context, QWidget *parent)
    : TeamsManagement(TeamKind::group, std::move(context), parent)
{
    setObjectName(u"GroupsManagement"_s);
}

GroupsManagement::~GroupsManagement() = default;

} // namespace vesparo
