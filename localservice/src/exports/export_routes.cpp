#include "exports/export_store.h"
#include "reports/report_store.h"
#include "rest/rest_routes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

void installExportRoutes(RestRoutes &routes)
{
    routes.add("GET", u"users/{uid}/case/{caseId}/report/{reportId}/download/status"_s, Guard::User,
               [](const RestCall &call) {
                   call.store.reports().finishDueBuilds();
                   const auto &report = call.store.reports().report(call.userId, call.param(u"caseId"_s),
                                                                    call.param(u"reportId"_s), u"read"_s);
                   return QJsonObject{{u"status"_s, call.store.exports().checkStatus(report)},
                                      {u"report_id"_s, report.id}};
               });
    // The export links of a report ("<report id>.pdf", ".docx", ".csv"), opened in the browser as they
    // come in the report: like the service's own file links they carry no bearer token.
    routes.addRaw("GET", u"storage/reports/{file}"_s, Guard::Open, [](const RestCall &call) {
        const QString name = call.param(u"file"_s);
        const auto dot = name.lastIndexOf(u'.');
        if (dot <= 0)
            return jsonReply(404, QJsonObject{{u"detail"_s, u"Export not found"_s}});
        const ExportFile file =
            call.store.exports().file(name.left(dot), name.mid(dot + 1), call.query(u"section"_s));
        HttpResponse reply;
        reply.status = 200;
        reply.headers.append({"Content-Type", file.contentType});
        reply.headers.append(
            {"Content-Disposition", "attachment; filename=\"" + file.fileName.toUtf8() + '"'});
        reply.body = file.body;
        return reply;
    });
}

} // namespace vesparo::local
