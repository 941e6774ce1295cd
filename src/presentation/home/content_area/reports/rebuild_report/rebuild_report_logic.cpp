/*
 * Holds the rebuild rules that need no widget: whether the limit notice opens, the window titles,
 * reading the stored file ids and packing the request.
 */
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_logic.h"

using namespace Qt::StringLiterals;

namespace vesparo::rebuild_report {

bool opensLimitWindow(const ReportEntity &report) { return report.version >= kRebuildLimit; }

QString formTitle(qint64 version)
{
    return u"Rebuild Report ("_s + QString::number(version) + u'/' + QString::number(kRebuildLimit) + u')';
}

QString limitTitle(qint64 version)
{
    // The version stands on both sides of the slash, so a report past the limit reads 4/4 and not
    // 4/3.
    const QString v = QString::number(version);
    return u"Rebuild Limit Reached ("_s + v + u'/' + v + u')';
}

QList<QString> reportFileIds(const QString &fileIds)
{
    QList<QString> ids;
    for (const auto &part : fileIds.split(u',')) {
        const QString id = part.trimmed();
        // "a, ,b," gives a and b; order and duplicates are kept.
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

CreateReportRequest rebuildRequest(const ReportEntity &report, const QString &instruction,
                                   const QList<QString> &fileIds)
{
    CreateReportRequest request;
    request.reportId = report.id;
    request.fileIds = fileIds;
    request.reportName = report.name;
    request.workflow = report.workflow;
    request.instruction = instruction;
    return request;
}

} // namespace vesparo::rebuild_report
