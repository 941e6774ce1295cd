/*
 * Chooses the files a chat question is answered from, letting a report id in the payload take
 * precedence over any file ids sent with it.
 */
#include "conversations/report_chat.h"

#include "reports/report_store.h"
#include "store/service_error.h"
#include "store/service_store.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

QJsonArray questionFileIds(ServiceStore &store, const QString &userId, const QJsonObject &payload)
{
    const QString reportId = payload.value(u"report_id"_s).toString();
    if (reportId.isEmpty())
        return payload.value(u"file_ids"_s).toArray();
    try {
        const auto &report =
            store.reports().report(userId, payload.value(u"case_id"_s).toString(), reportId, u"read"_s);
        return QJsonArray::fromStringList(report.fileIds);
    } catch (const ServiceError &) {
        // A refused or unknown report ends as an empty list, so callers need no catch for it.
        return {};
    }
}

} // namespace vesparo::local
