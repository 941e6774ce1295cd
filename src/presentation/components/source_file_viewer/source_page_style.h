#pragma once

#include <QRgb>

namespace vesparo::source_page_style {

// The viewer's own blue: its header's icons and title, and the page list's "Retry".
constexpr QRgb kAccent = 0xFF183F73;

} // namespace vesparo::source_page_style
