#pragma once

#include "store/service_data.h"

#include <QJsonObject>

namespace vesparo::local::wire {

QJsonObject access(const Access &access);
// An access object of a request: each level "read", "write" or "none"; anything else is refused.
Access accessFrom(const QJsonValue &value);

// A contact sheet with its 24 keys, as received or null.
QJsonObject contact(const QJsonObject &sheet);
QJsonObject caseRecord(const CaseRecord &record);
QJsonObject caseRow(const CaseRecord &record, const CasePermission &permission);

} // namespace vesparo::local::wire
