#pragma once

#include <QString>

namespace vesparo {

// How a folder is shown: a list once it holds a file, tiles otherwise.
enum class DocumentBrowsingType { grid, list };

// "DocumentBrowsingType.grid"
QString toString(DocumentBrowsingType type);

} // namespace vesparo
