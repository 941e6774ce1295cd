#pragma once

#include "store/service_store.h"

#include <QJsonArray>
#include <QJsonObject>

// The JSON shapes in which the service answers, built from the stored records.
namespace vesparo::local::wire {

QJsonValue orNull(const QString &text);
QString iso(const QDateTime &time); // ISO-8601 in UTC with milliseconds

QJsonObject access(const Access &access);
// An access object of a request: each level "read", "write" or "none"; anything else is refused.
Access accessFrom(const QJsonValue &value);

QJsonObject settings(const UserRecord &user);
QJsonObject profile(const QJsonObject &fields); // the 17 keys of a sign-up profile, unset ones null
// A contact sheet with its 24 keys, as received or null.
QJsonObject contact(const QJsonObject &sheet);
QJsonObject caseRecord(const CaseRecord &record);
QJsonObject caseRow(const CaseRecord &record, const CasePermission &permission);

QJsonObject folder(const FolderRecord &folder, const QString &permission);
// A plain folder entry of the user's tree: the user's own folder and the cases folder.
QJsonObject treeFolder(const QString &id, const QString &name, const QString &ownerId,
                       const QString &parentId, const QString &permission);
QJsonObject file(const FileRecord &file, const QString &permission, const QString &rootUrl);

QJsonObject section(const SectionRecord &section, qint64 sort);
QJsonObject report(const ReportRecord &report, const QString &rootUrl);
QJsonObject reportTemplate(const TemplateRecord &record, bool withData);
QJsonObject conversation(const ConversationRecord &conversation);

QJsonObject team(const QString &id, const QString &name, const QString &role);
QJsonObject member(const MemberRecord &member, const QString &name);

} // namespace vesparo::local::wire
