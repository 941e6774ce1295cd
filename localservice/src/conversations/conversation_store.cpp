/*
 * Finds, creates, renames and removes conversations in the service's shared data list. Lookups
 * match owner and case together, with an empty case id standing for research conversations.
 * Results are pointers or references into that list, so use them before the next append or
 * removal.
 */
#include "conversations/conversation_store.h"

#include "store/service_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo::local {

QList<const ConversationRecord *> ConversationStore::conversations(const QString &userId,
                                                                   const QString &caseId) const
{
    QList<const ConversationRecord *> out;
    for (const auto &c : data().conversations) {
        if (c.ownerId == userId && c.caseId == caseId)
            out.append(&c);
    }
    return out;
}

// A wrong id, owner or case gives the same 404, so the reply does not reveal that another user's
// conversation exists.
ConversationRecord &ConversationStore::conversation(const QString &userId, const QString &conversationId,
                                                    const QString &caseId)
{
    for (auto &c : data().conversations) {
        if (c.id == conversationId && c.ownerId == userId && c.caseId == caseId)
            return c;
    }
    throw ServiceError(404, u"Conversation not found"_s);
}

ConversationRecord &ConversationStore::upsert(const QString &userId, const QString &caseId,
                                              const QString &conversationId,
                                              const std::optional<QString> &name)
{
    auto &all = data().conversations;
    const auto now = QDateTime::currentDateTimeUtc();
    if (!conversationId.isEmpty()) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto &c) {
            return c.id == conversationId && c.ownerId == userId && c.caseId == caseId;
        });
        if (it == all.end())
            throw ServiceError(404, u"Conversation not found"_s);
        // Without a name the old one stays, but the update time below still moves.
        it->name = name.value_or(it->name);
        it->updated = now;
        return *it;
    }
    ConversationRecord fresh;
    fresh.id = ServiceStore::newId(u"conversation"_s);
    fresh.name = name.value_or(QString());
    fresh.ownerId = userId;
    fresh.caseId = caseId;
    fresh.created = fresh.updated = now;
    all.append(std::move(fresh));
    // The reference is taken from the list, since fresh has been moved from.
    return all.last();
}

void ConversationStore::deleteConversation(const QString &userId, const QString &conversationId)
{
    // This lookup checks the owner and throws for a report's conversation. The id is copied
    // because removeIf changes the list the reference points into.
    const QString id = conversation(userId, conversationId, {}).id;
    data().conversations.removeIf([&](const auto &c) { return c.id == id; });
}

void ConversationStore::dropCase(const QString &caseId)
{
    // Removes the conversations of every owner. The id must not be empty, as that would match the
    // research conversations.
    data().conversations.removeIf([&](const auto &c) { return c.caseId == caseId; });
}

void ConversationStore::dropReport(const QString &reportId)
{
    data().conversations.removeIf([&](const auto &c) { return c.reportId == reportId; });
}

} // namespace vesparo::local
