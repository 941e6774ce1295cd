#include "presentation/home/organizations/teams_management.h"

#include "presentation/home/organizations/teams_layout.h"
#include "utils/breakpoints.h"

#include <QEvent>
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
    watchWindow();
    followWidth();
}

TeamsManagement::~TeamsManagement()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

TeamsLayout *TeamsManagement::layoutView() const { return m_layout.data(); }

bool TeamsManagement::isNarrow() const { return m_layout && m_layout->isNarrow(); }

bool TeamsManagement::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        followWidth();
    }
    return QWidget::event(event);
}

bool TeamsManagement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        followWidth();
    return QWidget::eventFilter(watched, event);
}

void TeamsManagement::watchWindow()
{
    QWidget *now = parentWidget() ? window() : nullptr;
    if (now == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = now;
    if (m_window)
        m_window->installEventFilter(this);
}

void TeamsManagement::followWidth()
{
    // Before the page has a window it is shown on a wide one.
    const int width = m_window ? m_window->width() : 1280;
    const bool narrow = isNarrowWidth(width);
    if (m_layout && m_layout->isNarrow() == narrow)
        return;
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
