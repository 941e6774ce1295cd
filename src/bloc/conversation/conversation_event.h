#pragma once

#include "domain/entities/conversation/user_message.h"
#include "domain/entities/documents/file_selection.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo {

// Loads the conversation list and the ready files.
struct InitConversationsEvent {};
// Opens a conversation; null is the new-chat page.
struct SelectConversationEvent {
    std::optional<QString> conversationId;
};
struct LoadChatMessagesEvent {
    QString conversationId;
    bool showLoading = false;
};
// Asks a question in a conversation, or in a new one when `conversationId` is null.
struct AskQuestionEvent {
    QList<FileSelection> fileSelections;
    std::optional<QString> conversationId;
    UserMessage userMessage;
};
// Stops showing the answer of the selected conversation's question; nothing is sent.
struct StopQuestionEvent {
    std::optional<QString> questionId;
};
// Queued by the frame listener after every change it made.
struct RefreshEvent {
    QString conversationId;
    bool isAnswering = false;
    std::optional<QString> reason;
};
struct DeleteConversationEvent {
    QString conversationId;
};
struct SelectSourceFileEvent {
    QString fileId;
    qint64 page = 0;
};
struct CloseSourceFileEvent {};
// Sign-out: forgets everything of the user and closes the socket.
struct ClearConversationEvent {};
// A question's frame did not go out: the question leaves the conversation, its answering state ends, and
// the error is shown with the question's text (`message`, as the input handed it over) to take back.
struct QuestionNotSentEvent {
    QString conversationId;
    QString questionId;
    std::exception_ptr error;
    QString message;
};
// A question's frame went out: the service has it.
struct QuestionSentEvent {
    QString conversationId;
    QString questionId;
    QString message;
};

// The socket ended (`error` empty on a clean close): questions still being answered over it end.
struct ChannelEndedEvent {
    QString error;
};

using ConversationEvent =
    std::variant<InitConversationsEvent, SelectConversationEvent, LoadChatMessagesEvent, AskQuestionEvent,
                 StopQuestionEvent, RefreshEvent, DeleteConversationEvent, SelectSourceFileEvent,
                 CloseSourceFileEvent, ClearConversationEvent, QuestionNotSentEvent, QuestionSentEvent,
                 ChannelEndedEvent>;

} // namespace vesparo
