#pragma once

#include <QString>

#include <optional>

namespace vesparo {

// What a link in service markdown points at. AI answers and report sections cite their sources as links
// into the document viewer: "https://<viewer host>/<file
// id>/<page>#file_id=…&file_name=…&page=…[&snippet=…]".
struct LinkTarget {
    enum class Kind {
        Citation,   // a full citation: file id, file name and page from the fragment
        ViewerPage, // a bare viewer address "/<file id>/<page>" without the citation fragment
        External,   // anything else; opened in the browser if the safe opener allows it
    };
    Kind kind = Kind::External;
    QString fileId;
    QString page; // as written; the receiver converts it
    std::optional<QString> fileName;
    std::optional<QString> snippet;

    bool operator==(const LinkTarget &) const = default;
};

// Reads the href exactly as written in the markdown (a tolerant address round trip would "repair" the
// escapes that decide between a decoded and a raw reading of the fragment).
LinkTarget parseCitationLink(const QString &href, const QString &viewerBaseUrl);
// The same against the configured document viewer.
LinkTarget parseCitationLink(const QString &href);

} // namespace vesparo
