#pragma once

#include "bloc/conversation/conversation_event.h"
#include "bloc/conversation/conversation_state.h"
#include "core/bloc.h"
#include "data/datasources/remote/chat_socket/held_chat_channel.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace vesparo {

class Clock;
class ConversationRepository;
struct TallixAiResponse;

// The research chat's application-wide holder: the user's conversations, the open conversation's
// messages, the streamed answers and progress texts, the opened source file and the ready files. Events
// run one at a time in arrival order; socket frames change the storage directly and queue a
// `RefreshEvent`. A failing handler emits `ConversationErrorState`, then the loaded state.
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
    };

    QCoro::Task<> handle(ConversationEvent event);
    QCoro::Task<> init();
    QCoro::Task<> select(std::optional<QString> conversationId);
    QCoro::Task<> loadMessages(QString conversationId, bool showLoading);
    QCoro::Task<> ask(AskQuestionEvent event);
    void stop(const std::optional<QString> &questionId);
    QCoro::Task<> deleteConversation(QString conversationId);
    QCoro::Task<> selectSourceFile(QString fileId, qint64 page);
    void questionNotSent(const QuestionNotSentEvent &event);
    void channelEnded();
    void clear();

    QCoro::Task<> initWebsocketConnection();
    void dropChannel();
    void onFrame(const QString &text);
    void onChannelEnded(const QString &error);
    void onAnswerChunk(const QString &conversationId, const TallixAiResponse &frame);
    void onResearchChunk(const QString &conversationId, const TallixAiResponse &frame);
    // Sends without holding back the queue; a frame that did not go out ends the answering state.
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

    QList<Conversation> m_conversations;
    std::optional<QString> m_selectedConversationId;
    QHash<QString, QList<ChatMessagePtr>> m_messagesByConversation;
    QHash<QString, std::shared_ptr<AnswerMessage>> m_streamingAnswers;
    QHash<QString, std::shared_ptr<ResearchMessage>> m_researchMessages;
    QHash<QString, bool> m_answering;
    QHash<QString, bool> m_awaitingAnswer;
    QHash<QString, QString> m_questionIds;
    QSet<QString> m_stoppedQuestionIds; // never emptied
    std::optional<FileEntity> m_sourceFile;
    std::optional<qint64> m_sourcePage;
    MentionFiles m_filesByFolder;
    QHash<QString, FileEntity> m_filesById;
    bool m_isWebSocketConnected = false;
    // The channel whose frames and end this engine listens to.
    HeldChatChannel m_listened;
};

} // namespace vesparo
