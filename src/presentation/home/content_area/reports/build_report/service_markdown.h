#pragma once

#include <QString>

class QWidget;

namespace vesparo::build_report {

// Markdown written by the service's AI, shown read-only: raw HTML stays text and a link never opens by
// itself (only through the safe opener, over http or https, on a click).
QWidget *makeServiceMarkdownView(const QString &markdown, QWidget *parent);

} // namespace vesparo::build_report
