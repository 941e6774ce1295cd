#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace vesparo::local {

class ServiceStore;

// A question about a report names no files: it is answered from the files the report was built from.
// The payload's own file ids otherwise; empty when the report is not the user's to read.
QJsonArray questionFileIds(ServiceStore &store, const QString &userId, const QJsonObject &payload);

} // namespace vesparo::local
