#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesparo::local {

struct SectionRecord {
    QString header;
    QString markdown;
    QString status = QStringLiteral("ready");
};

struct ReportRecord {
    QString id;
    QString caseId;
    QString ownerId;
    QString name;
    QString status = QStringLiteral("ready");
    QString workflow;
    QString instruction;
    QStringList fileIds;
    double progress = 1.0;
    qint64 version = 1;
    bool enableRebuild = true;
    bool readOnlyInstruction = false;
    QList<SectionRecord> sections;
    QDateTime created;
    // A report being built is "queue" until then; its sections arrive with "ready".
    QDateTime readyAt;
    QList<SectionRecord> builtSections;
};

struct TemplateRecord {
    QString id;
    QString name;
    QString description;
    QString reportType;
    QString accessType; // "public" or "custom"
    QString status = QStringLiteral("active");
    QString workflow;
    QString organizationId;
    QString createdBy;
    qint64 credits = 1;
    bool readOnly = true;
    QString instruction;
    QString request;
    QList<SectionRecord> preview;
    QDateTime created;
    QDateTime updated;
};

// The reports' share of the service's data: the cases' reports and the report templates.
struct ReportData {
    QList<ReportRecord> reports;
    QList<TemplateRecord> templates;
    // How long a new or rebuilt report stays "queue".
    qint64 reportBuildMs = 3000;
};

} // namespace vesparo::local
