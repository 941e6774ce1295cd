/*
 * Lets a user list, create, rename, delete and read conversations, both those about a case's
 * report and research ones. The two kinds share one list in the store and the same helpers; an
 * empty case id selects the research ones. Case routes first call requireCase with the report
 * feature and pass on the id of the record it returns. Helpers hand out references into the stored
 * list, so these must not be kept across an append or a removal.
 */
#include "rest/rest_routes.h"
#include "rest/wire_shapes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// A research conversation has no case; a report's conversation belongs to the case's report.
ConversationRecord &conversationOf(const RestCall &call, const QString &caseId)
{
    // Id, owner and case must all match, so another user's conversation answers the same 404 as
    // one that does not exist.
    for (auto &c : call.store.data().conversations) {
        if (c.id == call.param(u"conversationId"_s) && c.ownerId == call.userId && c.caseId == caseId)
            return c;
    }
    throw ServiceError(404, u"Conversation not found"_s);
}

QJsonObject messages(const RestCall &call, const ConversationRecord &conversation)
{
    // A missing or non-numeric "size" leaves ok false and the page unlimited. With size=2 and five
    // messages, the first two in stored order go out; size=0 gives an empty array.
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
    for (const auto &c : call.store.data().conversations) {
        if (c.ownerId == call.userId && c.caseId == caseId)
            out.append(wire::conversation(c));
    }
    return {{u"conversations"_s, out}};
}

// Creates the conversation when "id" is null, otherwise renames the user's conversation.
ConversationRecord &upsert(const RestCall &call, const QJsonObject &body, const QString &caseId)
{
    // A missing, null or non-text "id" reads as an empty string and so takes the create path.
    const QString id = body.value(u"id"_s).toString();
    auto &all = call.store.data().conversations;
    const auto now = QDateTime::currentDateTimeUtc();
    if (!id.isEmpty()) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto &c) {
            return c.id == id && c.ownerId == call.userId && c.caseId == caseId;
        });
        if (it == all.end())
            throw ServiceError(404, u"Conversation not found"_s);
        // The current name is the fallback: a body without a text "name" keeps it, while an empty
        // text replaces it.
        it->name = body.value(u"name"_s).toString(it->name);
        it->updated = now;
        return *it;
    }
    ConversationRecord fresh;
    fresh.id = ServiceStore::newId(u"conversation"_s);
    fresh.name = body.value(u"name"_s).toString();
    fresh.ownerId = call.userId;
    fresh.caseId = caseId;
    fresh.created = fresh.updated = now;
    all.append(std::move(fresh));
    // Taken after the append, which may move the whole list to new memory.
    return all.last();
}

} // namespace

void installConversationRoutes(RestRoutes &routes)
{
    routes.add("GET", u"users/{uid}/case/{caseId}/conversations"_s, Guard::User, [](const RestCall &call) {
        const auto &record =
            call.store.requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"read"_s);
        return list(call, record.id);
    });
    routes.add("POST", u"users/{uid}/case/{caseId}/conversations"_s, Guard::User, [](const RestCall &call) {
        const auto &record =
            call.store.requireCase(call.userId, call.param(u"caseId"_s), Feature::Report, u"read"_s);
        const auto body = call.body();
        const QString reportId = body.value(u"report_id"_s).toString();
        const auto &reports = call.store.data().reports;
        // Checked before upsert, so an unknown report, or one of another case, leaves no
        // conversation behind.
        if (std::none_of(reports.cbegin(), reports.cend(),
                         [&](const auto &r) { return r.id == reportId && r.caseId == record.id; }))
            throw ServiceError(404, u"Report not found"_s);
        auto &conversation = upsert(call, body, record.id);
        // Set on a rename as well, so each POST must carry a valid report_id. Deleting a report
        // uses this field to find the conversations to remove.
        conversation.reportId = reportId;
        return QJsonObject{{u"conversation"_s, wire::conversation(conversation)}};
    });
    routes.add("GET", u"users/{uid}/case/{caseId}/conversations/{conversationId}/messages"_s, Guard::User,
               [](const RestCall &call) {
                   const auto &record = call.store.requireCase(call.userId, call.param(u"caseId"_s),
                                                               Feature::Report, u"read"_s);
                   return messages(call, conversationOf(call, record.id));
               });

    routes.add("GET", u"users/{uid}/conversations"_s, Guard::User,
               [](const RestCall &call) { return list(call, {}); });
    routes.add("POST", u"users/{uid}/conversations"_s, Guard::User, [](const RestCall &call) {
        const auto body = call.body();
        // These ids replace the stored list as a whole; a body without "file_ids" leaves it empty.
        QStringList fileIds;
        for (const auto &id : body.value(u"file_ids"_s).toArray())
            fileIds.append(id.toString());
        auto &conversation = upsert(call, body, {});
        conversation.fileIds = fileIds;
        return QJsonObject{{u"conversation"_s, wire::conversation(conversation)}};
    });
    routes.add("DELETE", u"users/{uid}/conversations/{conversationId}"_s, Guard::User,
               [](const RestCall &call) {
                   // The id is copied because removeIf shifts and destroys elements of the list
                   // that the returned reference points into. The empty case id makes a report's
                   // conversation a 404 here.
                   const QString id = conversationOf(call, {}).id;
                   call.store.data().conversations.removeIf([&](const auto &c) { return c.id == id; });
                   return QJsonObject{{u"status"_s, u"success"_s}};
               });
    routes.add("GET", u"users/{uid}/conversations/{conversationId}/messages"_s, Guard::User,
               [](const RestCall &call) { return messages(call, conversationOf(call, {})); });
}

} // namespace vesparo::local
