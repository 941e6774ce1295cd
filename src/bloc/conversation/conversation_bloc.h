#pragma once

#include "bloc/conversation/conversation_event.h"
#include "bloc/conversation/conversation_state.h"
#include "core/bloc.h"
#include "data/services/chat_engine.h"

#include <QHash>

#include <memory>

namespace vesparo {

class Clock;
class ConversationRepository;

// The research chat's application-wide holder: the user's conversations, the open conversation's
// messages, the streamed answers and progress texts, the opened source file and the ready files. Events
// run one at a time in arrival order; the chat engine builds the messages from the socket's frames and
// each change queues a `RefreshEvent`. A failing handler emits `ConversationErrorState`, then the loaded
// state.
class ConversationBloc final : public Bloc<ConversationEvent, ConversationState> {
public:
    explicit ConversationBloc(std::shared_ptr<ConversationRepository> repository,
                              std::shared_ptr<Clock> clock = nullptr);
    ~ConversationBloc() override;

protected:
    QCoro::Task<> onEvent(ConversationEvent event) override;

private:
    struct Flags {
        bool deleteConversationSuccess = false;
        bool conversationSelectedSuccess = false;
        bool chatroomLoading = false;
        bool conversationListLoading = false;
        bool loadingSourceFile = false;
        bool conversationUpdated = false;
        std::optional<QString> acceptedQuestion = std::nullopt;
    };

    QCoro::Task<> handle(ConversationEvent event);
    QCoro::Task<> init();
    QCoro::Task<> select(std::optional<QString> conversationId);
    QCoro::Task<> loadMessages(QString conversationId, bool showLoading);
    QCoro::Task<> ask(AskQuestionEvent event);
    QCoro::Task<> stop(std::optional<QString> questionId);
    QCoro::Task<> refresh(RefreshEvent event);
    QCoro::Task<> deleteConversation(QString conversationId);
    QCoro::Task<> selectSourceFile(QString fileId, qint64 page);
    QCoro::Task<> closeSourceFile();
    QCoro::Task<> questionNotSent(QuestionNotSentEvent event);
    QCoro::Task<> questionSent(QuestionSentEvent event);
    QCoro::Task<> channelEnded();
    QCoro::Task<> clear();
    // Sends without holding back the queue, and says how it went: a frame that did not go out takes its
    // question back out of the conversation.
    static QCoro::Task<> sendObserved(std::weak_ptr<Bloc> self,
                                      std::shared_ptr<ConversationRepository> repository,
                                      QString conversationId, QList<QString> fileIds, QString message,
                                      QString questionId);

    void emitLoaded();
    void emitLoaded(Flags flags);
    void emitError(std::exception_ptr error);

    std::shared_ptr<ConversationRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    quint64 m_sequence = 0;

    // Every conversation's messages, as the engine builds them.
    ChatEngine m_chat;

    QList<Conversation> m_conversations;
    std::optional<QString> m_selectedConversationId;
    QHash<QString, bool> m_answering;
    QHash<QString, bool> m_awaitingAnswer;
    QHash<QString, QString> m_questionIds;
    std::optional<FileEntity> m_sourceFile;
    std::optional<qint64> m_sourcePage;
    MentionFiles m_filesByFolder;
    QHash<QString, FileEntity> m_filesById;
};

} // namespace vesparo
