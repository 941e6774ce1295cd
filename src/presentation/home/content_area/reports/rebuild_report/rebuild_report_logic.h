#pragma once

#include "data/models/request/create_report_request/create_report_request.h"
#include "domain/entities/report/report_entity.h"

#include <QList>
#include <QString>

namespace vesparo::rebuild_report {

// A report is rebuilt while its version is below this; from it on only the limit notice opens.
inline constexpr qint64 kRebuildLimit = 3;

bool opensLimitWindow(const ReportEntity &report);
// "Rebuild Report (2/3)".
QString formTitle(qint64 version);
// "Rebuild Limit Reached (4/4)".
QString limitTitle(qint64 version);
// The report's source file ids: the text split at ",", each trimmed, the empty ones dropped (an empty
// text names no file, not one file without id).
QList<QString> reportFileIds(const QString &fileIds);
// The rebuild of `report`: its id, name and workflow, with the chosen files and instruction.
CreateReportRequest rebuildRequest(const ReportEntity &report, const QString &instruction,
                                   const QList<QString> &fileIds);

} // namespace vesparo::rebuild_report
