#pragma once

#include <QTextDocument>

namespace vesparo {

// How every markdown in the program is read: GitHub's features without the underline flag (which would
// load `_em_` as underline and save `__strong__` back as `_x_`), and raw HTML shown as the text it is, so
// that service text can neither hide content nor make the document load files.
inline constexpr QTextDocument::MarkdownFeatures kMarkdownFeatures = QTextDocument::MarkdownFeatures(
    QTextDocument::MarkdownNoHTML | (QTextDocument::MarkdownDialectGitHub & ~0x4000));

} // namespace vesparo
