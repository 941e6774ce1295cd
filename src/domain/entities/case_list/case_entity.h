#pragma once

#include "domain/entities/contact/contact_entity.h"

namespace vesparo {

struct CaseResponse;

// One whole case with its client's and the spouse's sheets.
struct CaseEntity {
    ContactEntity contact;
    ContactEntity contactSpouse;
    QDateTime dateCreated;
    QDateTime dateUpdated;
    QString id;
    QString name;
    QString ownerId;
    QString organizationId;

    // Missing values get defaults (the empty sheet, the epoch); a present date that is no ISO-8601
    // date-time throws `iso8601::FormatError`.
    static CaseEntity fromResponse(const CaseResponse &response);

    // The dates as whole milliseconds since the epoch.
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const CaseEntity &) const = default;
};

size_t qHash(const CaseEntity &entity, size_t seed = 0);

// 1970-01-01 00:00 UTC as a local date-time: what a missing case date reads as.
QDateTime epochDateTime();

} // namespace vesparo
