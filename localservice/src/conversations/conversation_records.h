#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vesparo::local {

// A research conversation (no case) or a report's conversation (its case and report).
struct ConversationRecord {
    QString id;
    QString name;
    QString ownerId;
    QString caseId;   // set for a report's conversation
    QString reportId; // set for a report's conversation
    QStringList fileIds;
    QDateTime created;
    QDateTime updated;
    QJsonArray messages; // newest first, as the history is served
};

// The conversations' share of the service's data.
struct ConversationData {
    QList<ConversationRecord> conversations;
};

} // namespace vesparo::local
