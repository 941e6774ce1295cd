#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vesparo {

// What every entry of a folder tree has, folder or file.
struct DocumentFields {
    QString id;
    bool active = false;
    // The date sort uses the creation time.
    QDateTime dateCreated;
    QDateTime dateUpdated;
    QString name;
    QString ownerId;
    // At the root of a case tree this is the case id.
    QString parentId;
    // In the user's own tree the user's access to the entry: "read", "write" or "none".
    std::optional<QString> permission;

    bool operator==(const DocumentFields &) const = default;

    // The wire's date rule for entries: a text with a zone is an instant, kept in UTC; one without is
    // local time; a missing one is the start of the epoch; one that does not parse throws
    // `iso8601::FormatError`, which fails the whole conversion.
    static QDateTime readDate(const std::optional<QString> &text);
    // ISO-8601: local times without a zone, every other in UTC with "Z".
    static QString writeDate(const QDateTime &date);
};

} // namespace vesparo
