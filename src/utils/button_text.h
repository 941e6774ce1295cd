#pragma once

#include <QString>

namespace vesparo {

// A button reads "&" as the mark of its shortcut key ("Risks & Notes" shows "Risks _Notes" and takes
// Alt+Space): text from the service goes on a button with every "&" doubled.
inline QString buttonText(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

} // namespace vesparo
