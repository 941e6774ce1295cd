#pragma once

#include <QStringList>

class QWidget;

namespace vesparo {

struct PageContext;
struct RouteMatch;

// The case tab "Reports". Its list is asked for on entry to the route only: a repaint or a resize must
// never reload it, as a reload forgets an open wizard's choices.
void checkReports(const PageContext &context, const RouteMatch &match);
QWidget *buildReportsPage(const PageContext &context, const RouteMatch &match);

} // namespace vesparo
