#pragma once

#include <QTextCursor>
#include <QTextDocument>

namespace vesparo {

// How every markdown in the program is read: GitHub's features without the underline flag (which would
// load `_em_` as underline and save `__strong__` back as `_x_`), and raw HTML shown as the text it is, so
// that service text can neither hide content nor make the document load files.
inline constexpr QTextDocument::MarkdownFeatures kMarkdownFeatures = QTextDocument::MarkdownFeatures(
    QTextDocument::MarkdownNoHTML | (QTextDocument::MarkdownDialectGitHub & ~0x4000));

// Reads `markdown` into `document` as setMarkdown does, inside one edit block: outside one, Qt's reader
// lays out the whole block again for every piece of text it adds, so that a long line with many escapes
// or marks takes time growing with its square (seconds for 40 KB).
inline void readMarkdown(QTextDocument &document, const QString &markdown)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.setMarkdown(markdown, kMarkdownFeatures);
    cursor.endEditBlock();
}

} // namespace vesparo
