#pragma once

namespace vesparo {

// Below this window width (logical pixels) views use their narrow layout.
inline constexpr int kNarrowWidth = 870;

constexpr bool isNarrowWidth(int width) { return width < kNarrowWidth; }

} // namespace vesparo
