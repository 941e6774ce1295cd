#pragma once

#include <QString>
#include <QTextDocument>

namespace vesparo {

// How every markdown in the program is read: GitHub's features without the underline flag, which would
// load `_em_` as underline and save `__strong__` back as `_x_`.
inline constexpr QTextDocument::MarkdownFeatures kMarkdownFeatures =
    QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub & ~0x4000);

// Writes a document back as markdown that reads into the same document, for text a user edited.
// Qt's own export wraps lines at 80 columns (a wrapped line can start with "# " and change meaning),
// drops backslash escapes, breaks tables holding "|" and flattens lists nested in numbered items.
//
// Blocks: headings, paragraphs, bullet, numbered and task lists nested to any depth, quotes, fenced code
// (the fence longer than any backtick run inside), rules and tables. Inline: bold, italic, strike, code
// and links, nested. Lines are never wrapped; text is escaped where markdown would read it as syntax.
class MarkdownWriter {
public:
    static QString write(const QTextDocument &document);
};

} // namespace vesparo
