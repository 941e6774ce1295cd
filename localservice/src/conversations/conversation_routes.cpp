/*
 * Registers the REST endpoints for conversations, one set under a case and one for research
 * conversations without a case. A handler finds or changes the record through the conversation
 * store under the caller's user id, then shapes the reply as JSON. The case routes resolve the
 * case through readableCase first and pass on the id of the record found, while the research
 * routes pass an empty case id.
 */
#include "cases/case_store.h"
#include "conversations/conversation_store.h"
#include "conversations/conversation_wire.h"
#include "rest/rest_routes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// A research conversation has no case; a report's conversation belongs to the case's report.
ConversationRecord &conversationOf(const RestCall &call, const QString &caseId)
{
    // The case id must match as well as the owner, so a report's conversation gives a 404 on the
    // research route, where caseId is empty.
    return call.store.conversations().conversation(call.userId, call.param(u"conversationId"_s), caseId);
}

// Cuts the history to the "size" query value. With size=2 and five messages, the two newest come
// back; 0 or a negative size gives an empty list. When size does not parse as a number, ok stays
// false and the whole history is returned.
QJsonObject messages(const RestCall &call, const ConversationRecord &conversation)
{
    bool ok = false;
    const qsizetype size = call.query(u"size"_s).toLongLong(&ok);
    QJsonArray page;
    for (const auto &m : conversation.messages) {
        if (ok && page.size() >= size)
            break;
        page.append(m);
    }
    return {{u"messages"_s, page}};
}

QJsonObject list(const RestCall &call, const QString &caseId)
{
    QJsonArray out;
    // The pointers lead into the store's own list, so each record is turned into JSON at once and
    // no pointer is kept.
    for (const auto *c : call.store.conversations().conversations(call.userId, caseId))
        out.append(wire::conversation(*c));
    return {{u"conversations"_s, out}};
}

// Creates the conversation when "id" is null, otherwise renames the user's conversation.
ConversationRecord &upsert(const RestCall &call, const QJsonObject &body, const QString &caseId)
{
    // A missing or non-string name becomes nullopt, which keeps the stored name on an update and
    // leaves a new conversation's name empty. An empty string counts as a name and replaces the
    // old one.
    const auto name = body.value(u"name"_s);
    return call.store.conversations().upsert(call.userId, caseId, body.value(u"id"_s).toString(),
                                             name.isString() ? std::optional(name.toString()) : std::nullopt);
}

const CaseRecord &readableCase(const RestCall &call)
{
    return call.store.cases().requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"read"_s);
}

} // namespace

void installConversationRoutes(RestRoutes &routes)
{
    routes.add("GET", u"users/{uid}/case/{caseId}/conversations"_s, Guard::User,
               [](const RestCall &call) { return list(call, readableCase(call).id); });
    routes.add("POST", u"users/{uid}/case/{caseId}/conversations"_s, Guard::User, [](const RestCall &call) {
        const auto &record = readableCase(call);
        const auto body = call.body();
        const QString reportId = body.value(u"report_id"_s).toString();
        const auto &reports = call.store.data().reports;
        // The report must belong to this very case. The check comes before the upsert, so a
        // refused request neither creates nor renames a conversation.
        if (std::none_of(reports.cbegin(), reports.cend(),
                         [&](const auto &r) { return r.id == reportId && r.caseId == record.id; }))
            throw ServiceError(404, u"Report not found"_s);
        // This is a reference into the store's list, so setting reportId below changes the stored
        // record itself.
        auto &conversation = upsert(call, body, record.id);
        conversation.reportId = reportId;
        return QJsonObject{{u"conversation"_s, wire::conversation(conversation)}};
    });
    routes.add(
        "GET", u"users/{uid}/case/{caseId}/conversations/{conversationId}/messages"_s, Guard::User,
        [](const RestCall &call) { return messages(call, conversationOf(call, readableCase(call).id)); });

    routes.add("GET", u"users/{uid}/conversations"_s, Guard::User,
               [](const RestCall &call) { return list(call, {}); });
    routes.add("POST", u"users/{uid}/conversations"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        QStringList fileIds;
        for (const auto &id : body.value(u"file_ids"_s).toArray())
            fileIds.append(id.toString());
        auto &conversation = upsert(call, body, {});
        // The file list is replaced as a whole on a rename too, so a body without file_ids leaves
        // the conversation with no files.
        conversation.fileIds = fileIds;
        return QJsonObject{{u"conversation"_s, wire::conversation(conversation)}};
    });
    routes.add(
        "DELETE", u"users/{uid}/conversations/{conversationId}"_s, Guard::User, [](const RestCall &call) {
            // The store looks the id up with an empty case, so a report's conversation gives a 404
            // here.
            call.store.conversations().deleteConversation(call.userId, call.param(u"conversationId"_s));
            return success();
        });
    routes.add("GET", u"users/{uid}/conversations/{conversationId}/messages"_s, Guard::User,
               [](const RestCall &call) { return messages(call, conversationOf(call, {})); });
}

} // namespace vesparo::local
