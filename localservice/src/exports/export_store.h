#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

#include <QByteArray>

namespace vesparo::local {

// One export file as served: its bytes, media type and suggested file name.
struct ExportFile {
    QByteArray body;
    QByteArray contentType;
    QString fileName;
};

// The export files of the reports: a PDF, a Word document and a CSV sheet made from the sections, and
// the status of their preparation.
class ExportStore final : public FeatureStore {
public:
    explicit ExportStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    // One status check of the report's exports: "preparing" or "ready".
    QString checkStatus(const ReportRecord &report);
    // The file of `type` ("pdf", "docx" or "csv"); the first two limited to one section when `section`
    // is not empty (404 when the report has no such section). 404 for an unknown report or type.
    ExportFile file(const QString &reportId, const QString &type, const QString &section) const;

    static QByteArray pdf(const QString &title, const QList<SectionRecord> &sections);
    static QByteArray docx(const QString &title, const QList<SectionRecord> &sections);
    static QByteArray csv(const QList<SectionRecord> &sections);
};

} // namespace vesparo::local
