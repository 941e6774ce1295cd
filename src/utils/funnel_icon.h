#pragma once

#include <QColor>
#include <QIcon>

namespace vesparo {

// The outlined funnel that a filter shows while it hides something. The icon font has the funnel only
// filled ("filter_alt") and crossed out ("filter_alt_off"): this one is drawn on the same 24-unit grid.
QIcon outlinedFunnelIcon(const QColor &color);

} // namespace vesparo
