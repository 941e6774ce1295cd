#pragma once

#include "utils/markdown_features.h"

#include <QString>
#include <QTextDocument>

namespace vesparo {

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
