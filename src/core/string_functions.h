#pragma once

#include <QHash>
#include <QString>

namespace vesparo {

// Citation links in markdown, between their full form (a link into the document viewer) and the compact
// form that reads well as plain text, and the cleaning of question texts.
//
// Full:    [text](<viewer>id/page#file_id=id&file_name=<encoded name>&page=page)
// Compact: [text](file_id:id, file_name:name, page:page)   (", file_name:name" only when there is a name)
class StringFunctions final {
public:
    StringFunctions() = delete;

    // Every full citation link into the viewer at `viewerBaseUrl` becomes compact; links that do not
    // parse, or whose name is not valid percent-encoded UTF-8, stay as they are.
    static QString simplifySourceLink(const QString &text);
    static QString simplifySourceLink(const QString &text, const QString &viewerBaseUrl);

    // Every compact citation link becomes a full link into the viewer.
    static QString expandShorthandSourceLinks(const QString &text);
    static QString expandShorthandSourceLinks(const QString &text, const QString &viewerBaseUrl);

    // One full link from the keys "link_text", "file_id", "page" and optionally "file_name".
    static QString buildSourceLink(const QHash<QString, QString> &parts, const QString &viewerBaseUrl);

    // Drops "<!-- … -->" comments, folds every run of two or more whitespace characters to one blank, trims.
    static QString removeHtmlComments(const QString &text);
};

} // namespace vesparo
