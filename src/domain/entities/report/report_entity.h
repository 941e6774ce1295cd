#pragma once

#include "core/json.h"
#include "domain/entities/report/markdown_section.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vesparo {

struct ReportResponse;

// One report of a case. Its source file ids stay one comma-joined text, as the service sends them.
struct ReportEntity {
    QString caseId;
    QDateTime dateCreated = QDateTime::fromMSecsSinceEpoch(0);
    QString downloadLink;
    QString downloadLinkDocx;
    QString downloadLinkCsv;
    QString fileIds;
    QString id;
    QString name;
    QString ownerId;
    double progress = 0;
    // "ready", "queue" or "refund"; anything else is carried as it is.
    QString status;
    // Opaque to the client; a rebuild sends it back unchanged.
    QString workflow;
    QString instruction;
    qint64 version = 0;
    bool enableRebuild = false;
    QList<MarkdownSection> markdown;
    bool isReadOnlyInstruction = false;

    // Missing values take their defaults; a creation date that is not ISO 8601 throws.
    static ReportEntity fromResponse(const ReportResponse &response);

    // "date_created" as whole milliseconds since the epoch.
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const ReportEntity &) const = default;
};

size_t qHash(const ReportEntity &report, size_t seed = 0);

} // namespace vesparo
