#pragma once

#include "store/service_data.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <utility>

namespace vesparo::local::wire {

QJsonObject access(const Access &access);
// An access object of a request: each level "read", "write" or "none"; anything else is refused.
Access accessFrom(const QJsonValue &value);

// A contact sheet with its 24 keys, as received or null.
QJsonObject contact(const QJsonObject &sheet);
QJsonObject caseRecord(const CaseRecord &record);
QJsonObject caseRow(const CaseRecord &record, const CasePermission &permission);
// {"cases": [rows]} in compact JSON: the same bytes as the rows' objects in one document, written
// straight out rather than through an object per row (the list of a large seed is megabytes).
QByteArray caseListJson(const QList<std::pair<const CaseRecord *, CasePermission>> &rows);

} // namespace vesparo::local::wire
