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
    // A generated template reads "pending" for this many more status reads, then "ready" (or "failed").
    int pendingReads = 0;
};

// The reports' share of the service's data: the cases' reports and the report templates.
struct ReportData {
    QList<ReportRecord> reports;
    QList<TemplateRecord> templates;
    // How long a new or rebuilt report stays "queue".
    qint64 reportBuildMs = 3000;
    // How many status reads a custom template's generation takes.
    int templateGenerationReads = 2;
    // A generation whose request holds this text ends "failed".
    QString failingGenerationMark = QStringLiteral("[fail]");
    // This many reads of a template's body fail with 500 (a test's fault on the body alone).
    int failingTemplateDataReads = 0;
    // A report is rebuilt until its version reaches this.
    qint64 rebuildLimit = 3;
};

} // namespace vesparo::local
