#pragma once

#include <QString>
#include <QStringList>

namespace vesparo {

// The markdown of a report section as the section editor handles it outside its document: cut into the chunks
// it loads one by one, and cleaned of the escapes the writer puts where none is needed before it is saved.
class MarkdownSectionText {
public:
    // Cuts a long markdown into chunks of at most `limit` characters, each at the last blank line outside a
    // code fence that fits (a cut inside a fence, a table or a list would read differently), otherwise at a
    // line; a line longer than the limit is a chunk of its own. A chunk never begins with the lines of an
    // item (indented), nor with an item after a rule, heading or table in one: it grows past them instead,
    // by up to `limit` characters beside its longest line. `joins` receives, for each chunk after the
    // first, the text that stood between it and the one before.
    static QStringList splitIntoChunks(const QString &markdown, qsizetype limit,
                                       QStringList *joins = nullptr);

    // Removes the backslash that the writer puts before punctuation that needs none, keeping the ones that
    // matter: a number's "." or ")" where it would start a list, "!" before "[", escaped backslashes, and
    // everything inside code.
    static QString cleanEscapes(const QString &markdown);
};

} // namespace vesparo
