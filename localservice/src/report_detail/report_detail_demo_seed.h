#pragma once

#include <QJsonArray>
#include <QString>

namespace vesparo::local {

// The place-holder that stands for the document viewer's address in stored section texts; answers carry
// the address of the viewer of this service instead ("<root>/viewer/").
inline constexpr char16_t kViewerPlaceholder[] = u"{{viewer}}";

// `markdown` with the viewer place-holder replaced by this service's viewer address.
QString withViewerAddress(const QString &markdown, const QString &rootUrl);

// The sections of the demo's medical chronology: tables, lists and citations of the case's files (some with
// a quoted passage, some without), and a section being rebuilt.
QJsonArray demoChronologySections();

} // namespace vesparo::local
