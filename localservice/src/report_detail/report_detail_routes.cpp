/*
 * Registers the endpoints that write, delete and reorder the sections of one report. Each handler
 * first obtains the report for writing, then checks the request body, and changes the sections
 * only after its checks have passed. A refusal is thrown as a ServiceError with its status and
 * text. Sections have no id, so the exact header text is what ties a request to a stored section.
 */
#include "reports/report_store.h"
#include "rest/rest_routes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Finishes the builds that are due before looking the report up, so the edit applies to their
// outcome. The result is a reference, and the handlers change the report through it.
ReportRecord &writableReport(const RestCall &call)
{
    call.store.reports().finishDueBuilds();
    return call.store.reports().report(call.userId, call.param(u"caseId"_s), call.param(u"reportId"_s),
                                       u"write"_s);
}

QString headerOf(const QJsonObject &body)
{
    // Trimming serves only the emptiness test. The header is returned with its spaces, so "
    // Summary" and "Summary" are two different sections.
    const auto value = body.value(u"header"_s);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        throw ServiceError(400, u"A section header is required"_s);
    return value.toString();
}

} // namespace

// A report's sections, keyed by their header: write (a new header is added at the end), delete, order.
void installReportDetailRoutes(RestRoutes &routes)
{
    routes.add("PUT", u"users/{uid}/case/{caseId}/report/{reportId}/section"_s, Guard::User,
               [](const RestCall &call) {
                   auto &report = writableReport(call);
                   const auto body = call.body();
                   const QString header = headerOf(body);
                   const auto markdown = body.value(u"markdown"_s);
                   if (!markdown.isString())
                       throw ServiceError(400, u"A section text is required"_s);
                   // An existing section keeps its place and gets only its text replaced; a header
                   // not found here is appended with the new text.
                   const auto it = std::find_if(report.sections.begin(), report.sections.end(),
                                                [&](const auto &s) { return s.header == header; });
                   if (it != report.sections.end())
                       it->markdown = markdown.toString();
                   else
                       report.sections.append({header, markdown.toString()});
                   return success();
               });
    routes.add("DELETE", u"users/{uid}/case/{caseId}/report/{reportId}/section"_s, Guard::User,
               [](const RestCall &call) {
                   auto &report = writableReport(call);
                   const QString header = headerOf(call.body());
                   // removeIf returns how many sections it removed, so zero means that no header
                   // matched and becomes a 404.
                   if (!report.sections.removeIf([&](const auto &s) { return s.header == header; }))
                       throw ServiceError(404, u"Section not found"_s);
                   return success();
               });
    routes.add("PUT", u"users/{uid}/case/{caseId}/report/{reportId}/order"_s, Guard::User,
               [](const RestCall &call) {
                   auto &report = writableReport(call);
                   // The new order is collected in a separate list, so an error thrown halfway
                   // leaves the stored order as it was.
                   QList<SectionRecord> ordered;
                   // The list comes under the key "markdown", and only the header of each entry is
                   // read: the section itself is copied from the stored report, so this call can't
                   // alter a text. A missing or non-array value counts as an empty list.
                   for (const auto &v : call.body().value(u"markdown"_s).toArray()) {
                       const QString header = v.toObject().value(u"header"_s).toString();
                       const auto it = std::find_if(report.sections.cbegin(), report.sections.cend(),
                                                    [&](const auto &s) { return s.header == header; });
                       if (it == report.sections.cend())
                           throw ServiceError(400, u"Unknown section \""_s + header + u'"');
                       if (std::any_of(ordered.cbegin(), ordered.cend(),
                                       [&](const auto &s) { return s.header == header; }))
                           throw ServiceError(400, u"Section \""_s + header + u"\" named twice"_s);
                       ordered.append(*it);
                   }
                   // Every name is known and distinct by now, so equal sizes prove that none was
                   // left out. Naming two of three sections ends here with a 400 instead of losing
                   // the third.
                   if (ordered.size() != report.sections.size())
                       throw ServiceError(400, u"The order must name every section once"_s);
                   report.sections = ordered;
                   return success();
               });
}

} // namespace vesparo::local
