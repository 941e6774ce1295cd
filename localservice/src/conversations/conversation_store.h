#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

#include <optional>

namespace vesparo::local {

// The users' conversations: research conversations over files (no case), and the conversations about a
// case's report. A user sees only their own.
class ConversationStore final : public FeatureStore {
public:
    explicit ConversationStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    // The user's conversations in a case, or the research ones when `caseId` is empty.
    QList<const ConversationRecord *> conversations(const QString &userId, const QString &caseId) const;
    ConversationRecord &conversation(const QString &userId, const QString &conversationId,
                                     const QString &caseId); // 404 unless the user's, in that case
    // Creates the conversation when `conversationId` is empty, otherwise renames it when a name is given.
    ConversationRecord &upsert(const QString &userId, const QString &caseId, const QString &conversationId,
                               const std::optional<QString> &name);
    void deleteConversation(const QString &userId, const QString &conversationId);

    // A deleted case's or report's conversations go with it.
    void dropCase(const QString &caseId);
    void dropReport(const QString &reportId);
};

} // namespace vesparo::local
