#pragma once

#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/conversation.h"
#include "domain/entities/documents/file_entity.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace vesparo {

struct ConversationInitial {
    bool operator==(const ConversationInitial &) const = default;
};

struct ConversationLoadingState {
    bool operator==(const ConversationLoadingState &) const = default;
};

// The engine's storage at the moment of emission. The message objects are the engine's own: a streamed
// answer grows in place, and a new state follows every change. No two states are equal: `sequence`
// counts the emissions (the clock could repeat itself).
struct ConversationUpdatedState {
    MentionFiles filesByFolder;
    QHash<QString, FileEntity> filesById;
    QList<Conversation> conversations;
    std::optional<QString> selectedConversationId;
    QList<ChatMessagePtr> messages;
    std::shared_ptr<ResearchMessage> researchMessage;
    std::optional<QString> questionId;
    std::optional<FileEntity> sourceFile;
    std::optional<qint64> sourcePage;
    bool deleteConversationSuccess = false;
    bool conversationSelectedSuccess = false;
    bool chatroomLoading = false;
    bool conversationListLoading = false;
    bool loadingSourceFile = false;
    bool conversationUpdated = false;
    bool isAnswering = false;
    bool isAwaitingAnswer = false;
    // The text (as the input handed it over) of a question whose frame has just gone out, in that one
    // state: until then its input keeps it in the window's drafts.
    std::optional<QString> acceptedQuestion;
    quint64 sequence = 0;

    bool operator==(const ConversationUpdatedState &other) const { return sequence == other.sequence; }
};

// A handler failed; the loaded state follows at once. `unsentQuestion` is the text of a question refused
// before anything of it was sent (as the input handed it over), for the input to take back.
struct ConversationErrorState {
    std::exception_ptr error;
    quint64 sequence = 0;
    std::optional<QString> unsentQuestion;
    bool operator==(const ConversationErrorState &other) const { return sequence == other.sequence; }
};

using ConversationState = std::variant<ConversationInitial, ConversationLoadingState,
                                       ConversationUpdatedState, ConversationErrorState>;

} // namespace vesparo
