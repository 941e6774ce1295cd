#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace vesparo::local {

// The preparation of a report's export files: the status answers "preparing" for a few checks, then
// "ready" until the report's content changes or the export sits unasked for a while.
struct ExportJob {
    QString contentKey; // the report's content when the preparation began
    int checks = 0;
    QDateTime lastCheck;
};

// The exports' share of the service's data.
struct ExportData {
    QHash<QString, ExportJob> exportJobs; // by report id
    // How many status checks answer "preparing" before the files are ready.
    int exportPreparingChecks = 2;
    // A ready export asked for again after this long is prepared anew, as for a new request.
    qint64 exportIdleRestartMs = 30000;
};

} // namespace vesparo::local
