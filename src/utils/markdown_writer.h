#pragma once

#include "utils/markdown_features.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

namespace vesparo {

// Writes a document back as markdown that reads into the same document, for text a user edited.
// Qt's own export wraps lines at 80 columns (a wrapped line can start with "# " and change meaning),
// drops backslash escapes, breaks tables holding "|" and flattens lists nested in numbered items.
//
// Blocks: headings, paragraphs, bullet, numbered and task lists nested to any depth, quotes, fenced code
// (the fence longer than any backtick run inside), rules and tables. Inline: bold, italic, strike, code
// and links, nested. Lines are never wrapped; text is escaped where markdown would read it as syntax.
//
// The text is read back once as a whole and kept when it shows the same; only where it does not are the
// blocks checked and written one by one in the forms the reader may need. Lists and quotes nested deeper
// than `kMaxDepth` are written at that depth, every word kept: each level indents every line under it, so
// deeper nesting would make the text grow with the square of its depth.
class MarkdownWriter {
public:
    static constexpr int kMaxDepth = 64;

    // `readsBack`: whether the text reads back into what `document` shows, every block as deep. Qt's reader
    // gives some markdown a shape that no markdown gives (code run on into a quoted item, a rule at the
    // margin holding text before a quote): that is written as the nearest shape markdown has, every word
    // kept.
    static QString write(const QTextDocument &document, bool *readsBack = nullptr);
    // Reads `markdown` into `document` as saving gives it back, so that an editor shows what it will save: as
    // Qt reads it where the writer gives that back, and otherwise as the written text reads. Returns the
    // text read: `markdown` itself, or the written text.
    static QString readAsSaved(QTextDocument &document, const QString &markdown);
    // Inline code as the writer tells it: the fixed-pitch font markdown's reader gives it, or the font family
    // an editor sets.
    static bool isCodeFormat(const QTextCharFormat &format);
};

} // namespace vesparo
