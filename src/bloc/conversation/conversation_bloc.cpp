#include "bloc/conversation/conversation_bloc.h"

#include "core/clock.h"
#include "core/message_error.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"
#include "data/repositories/conversation_repository.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {

namespace {
QString now() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}
} // namespace

ConversationBloc::ConversationBloc(std::shared_ptr<ConversationRepository> repository,
                                   std::shared_ptr<Clock> clock)
    : Bloc(u"ConversationBloc"_s, ConversationInitial{})
    , m_repository(std::move(repository))
    , m_clock(clock ? std::move(clock) : Clock::system())
{}

ConversationBloc::~ConversationBloc() = default;

QCoro::Task<> ConversationBloc::onEvent(ConversationEvent event)
{
    std::exception_ptr failure;
    try {
        co_await handle(std::move(event));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCDebug(lcChatSocket).noquote() << "Error!! stacktrace" << describe(failure);
        emitError(failure);
        emitLoaded();
    }
}

QCoro::Task<> ConversationBloc::handle(ConversationEvent event)
{
    if (std::holds_alternative<InitConversationsEvent>(event)) {
        co_await init();
    } else if (auto *selected = std::get_if<SelectConversationEvent>(&event)) {
        co_await select(selected->conversationId);
    } else if (auto *messageLoad = std::get_if<LoadChatMessagesEvent>(&event)) {
        co_await loadMessages(messageLoad->conversationId, messageLoad->showLoading);
    } else if (auto *question = std::get_if<AskQuestionEvent>(&event)) {
        co_await ask(std::move(*question));
    } else if (auto *stopping = std::get_if<StopQuestionEvent>(&event)) {
        stop(stopping->questionId);
    } else if (auto *refreshed = std::get_if<RefreshEvent>(&event)) {
        m_answering.insert(refreshed->conversationId, refreshed->isAnswering);
        emitLoaded({.conversationUpdated = !refreshed->reason.has_value()});
    } else if (auto *deletion = std::get_if<DeleteConversationEvent>(&event)) {
        co_await deleteConversation(deletion->conversationId);
    } else if (auto *source = std::get_if<SelectSourceFileEvent>(&event)) {
        co_await selectSourceFile(source->fileId, source->page);
    } else if (std::holds_alternative<CloseSourceFileEvent>(event)) {
        m_sourceFile.reset();
        m_sourcePage.reset();
        emitLoaded();
    } else if (std::holds_alternative<ClearConversationEvent>(event)) {
        clear();
    } else if (auto *unsent = std::get_if<QuestionNotSentEvent>(&event)) {
        questionNotSent(*unsent);
    } else if (std::holds_alternative<ChannelEndedEvent>(event)) {
        channelEnded();
    }
}

QCoro::Task<> ConversationBloc::init()
{
    emit(ConversationLoadingState{});
    auto conversations = co_await m_repository->getConversations();
    m_conversations = std::move(conversations);
    emitLoaded();
    auto files = co_await m_repository->getAllUserFiles();
    m_filesByFolder = std::move(files);
    m_filesById.clear();
    for (const auto &folder : std::as_const(m_filesByFolder)) {
        for (const auto &file : folder.second)
            m_filesById.insert(file.id, file);
    }
    emitLoaded();
}

QCoro::Task<> ConversationBloc::select(std::optional<QString> conversationId)
{
    if (conversationId == m_selectedConversationId)
        co_return;
    m_sourceFile.reset();
    m_sourcePage.reset();
    m_selectedConversationId = conversationId;
    emitLoaded({.conversationSelectedSuccess = true, .chatroomLoading = conversationId.has_value()});
    if (!conversationId)
        co_return;
    co_await m_clock->sleep(100ms);
    add(LoadChatMessagesEvent{*conversationId, true});
}

QCoro::Task<> ConversationBloc::loadMessages(QString conversationId, bool showLoading)
{
    emitLoaded({.chatroomLoading = showLoading});
    auto messages = co_await m_repository->getChatMessages(conversationId);
    if (!messages.isEmpty()) {
        const bool endsWithQuestion = messages.last()->kind() == ChatMessage::Kind::Question;
        m_answering.insert(conversationId, endsWithQuestion);
        m_awaitingAnswer.insert(conversationId, endsWithQuestion);
    }
    m_messagesByConversation.insert(conversationId, std::move(messages));
    emitLoaded();
}

QCoro::Task<> ConversationBloc::ask(AskQuestionEvent event)
{
    const bool newChat = !event.conversationId.has_value();
    const QString text = event.userMessage.message;
    if (newChat)
        emitLoaded({.chatroomLoading = true});
    const QString questionId = chat::newQuestionId();

    QList<QString> fileIds;
    for (const auto &selection : std::as_const(event.fileSelections)) {
        if (!fileIds.contains(selection.id))
            fileIds << selection.id;
    }
    for (const auto &option : std::as_const(event.userMessage.mentionedOptions)) {
        const auto fileId = option.data.value(u"file_id"_s);
        if (fileId.isString() && !fileIds.contains(fileId.toString()))
            fileIds << fileId.toString();
    }

    if (chat::isTooLarge(chat::researchSizeCheck(chat::newQuestionId(), fileIds, text, questionId)))
        throw MessageError(QString::fromLatin1(chat::kMessageTooLarge));

    // A channel the service is closing cannot carry the question, even before its end is reported.
    if (!m_isWebSocketConnected || !m_listened.isOpen())
        co_await initWebsocketConnection();

    QString conversationId;
    if (newChat) {
        const auto created =
            co_await m_repository->createConversation(chat::conversationName(text, true), fileIds);
        auto conversations = co_await m_repository->getConversations();
        m_conversations = std::move(conversations);
        emitLoaded({.chatroomLoading = true});
        if (!created || created->isEmpty())
            throw MessageError(u"The conversation could not be created."_s);
        conversationId = *created;
    } else {
        conversationId = *event.conversationId;
    }

    m_questionIds.insert(conversationId, questionId);
    sendObserved(weak_from_this(), m_repository, conversationId, fileIds, text, questionId);
    if (!m_messagesByConversation.contains(conversationId))
        m_messagesByConversation.insert(conversationId, {});
    if (newChat)
        m_selectedConversationId = conversationId;
    const auto question = m_repository->newQuestionMessage(conversationId, fileIds, text, questionId);
    if (!question)
        throw MessageError(u"Nobody is signed in."_s);
    m_messagesByConversation[conversationId].append(std::make_shared<QuestionMessage>(*question));
    m_answering.insert(conversationId, true);
    emitLoaded();

    const bool hasMentions = !event.userMessage.mentionedOptions.isEmpty();
    if (!newChat) {
        bool renamed = false;
        for (auto &conversation : m_conversations) {
            if (conversation.conversationId == conversationId) {
                conversation.conversationName = text;
                renamed = true;
            }
        }
        if (renamed) {
            co_await m_repository->updateConversation(conversationId, chat::conversationName(text, false),
                                                      fileIds);
            if (hasMentions) {
                auto conversations = co_await m_repository->getConversations();
                m_conversations = std::move(conversations);
            }
        }
    }
    if (hasMentions)
        emitLoaded({.conversationSelectedSuccess = true});
}

QCoro::Task<> ConversationBloc::sendObserved(std::weak_ptr<Bloc> self,
                                             std::shared_ptr<ConversationRepository> repository,
                                             QString conversationId, QList<QString> fileIds, QString message,
                                             QString questionId)
{
    std::exception_ptr failure;
    try {
        const bool sent = co_await repository->sendWSMessage(conversationId, std::move(fileIds),
                                                             std::move(message), questionId);
        if (!sent)
            failure = std::make_exception_ptr(
                MessageError(u"The question could not be sent. Please sign in again and retry."_s));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (auto bloc = self.lock())
        bloc->add(QuestionNotSentEvent{conversationId, questionId, failure});
}

void ConversationBloc::questionNotSent(const QuestionNotSentEvent &event)
{
    // A later question of the same conversation has its own answering state.
    if (m_questionIds.value(event.conversationId) == event.questionId)
        m_answering.insert(event.conversationId, false);
    emitError(event.error);
    emitLoaded();
}

void ConversationBloc::stop(const std::optional<QString> &questionId)
{
    if (!m_selectedConversationId)
        return;
    if (questionId)
        m_stoppedQuestionIds.insert(*questionId);
    const QString id = *m_selectedConversationId;
    m_streamingAnswers.remove(id);
    m_researchMessages.remove(id);
    m_answering.insert(id, false);
    m_awaitingAnswer.insert(id, false);
    emitLoaded();
}

QCoro::Task<> ConversationBloc::deleteConversation(QString conversationId)
{
    emitLoaded({.conversationListLoading = true});
    co_await m_repository->deleteConversation(conversationId);
    if (m_selectedConversationId == conversationId) {
        m_selectedConversationId.reset();
        m_sourceFile.reset();
        m_sourcePage.reset();
    }
    emitLoaded({.deleteConversationSuccess = true, .conversationListLoading = true});
    auto conversations = co_await m_repository->getConversations();
    m_conversations = std::move(conversations);
    emitLoaded();
}

QCoro::Task<> ConversationBloc::selectSourceFile(QString fileId, qint64 page)
{
    m_sourceFile.reset();
    m_sourcePage.reset();
    emitLoaded({.loadingSourceFile = true});
    auto file = co_await m_repository->getSourceFile(fileId);
    m_sourceFile = std::move(file);
    m_sourcePage = page;
    emitLoaded();
}

void ConversationBloc::clear()
{
    // Frames for the previous user must not land in the cleared storage.
    dropChannel();
    m_conversations.clear();
    m_selectedConversationId.reset();
    m_messagesByConversation.clear();
    m_streamingAnswers.clear();
    m_researchMessages.clear();
    m_answering.clear();
    m_awaitingAnswer.clear();
    m_questionIds.clear();
    m_sourceFile.reset();
    m_sourcePage.reset();
    m_filesByFolder.clear();
    m_filesById.clear();
    m_isWebSocketConnected = false;
    emit(ConversationInitial{});
}

void ConversationBloc::dropChannel()
{
    m_listened.release();
    m_repository->disconnectWS();
}

QCoro::Task<> ConversationBloc::initWebsocketConnection()
{
    dropChannel();
    co_await m_repository->connectWS();
    m_isWebSocketConnected = true;
    qCDebug(lcChatSocket).noquote() << "ws: connected," << now();
    m_listened.hold(
        m_repository->getWSMessages(), this, [this](const QString &text) { onFrame(text); },
        [this](const QString &error) { onChannelEnded(error); });
}

void ConversationBloc::onChannelEnded(const QString &error)
{
    if (error.isEmpty())
        qCDebug(lcChatSocket).noquote() << "ws: onDone," << now();
    else
        qCDebug(lcChatSocket).noquote() << "ws: onError:" << error + u", "_s + now();
    m_isWebSocketConnected = false;
    add(ChannelEndedEvent{error});
}

void ConversationBloc::channelEnded()
{
    // An answer cannot arrive over a connection that is gone: the questions sent over it stop being
    // answered, with an error, and what came of their answers stays, marked as incomplete. The history
    // polling still finds an answer the service finished.
    bool ended = false;
    for (auto it = m_answering.begin(); it != m_answering.end(); ++it) {
        if (!it.value() || !m_questionIds.contains(it.key()))
            continue;
        it.value() = false;
        ended = true;
        if (const auto answer = m_streamingAnswers.take(it.key()))
            answer->isInterrupted = true;
        m_researchMessages.remove(it.key());
    }
    if (!ended)
        return;
    emitError(std::make_exception_ptr(MessageError(QString::fromLatin1(chat::kConnectionLost))));
    emitLoaded();
}

void ConversationBloc::onFrame(const QString &text)
{
    // Called from a Qt signal: nothing may escape.
    try {
        const auto frame = chat::decodeFrame(text);
        if (!frame)
            return;
        const auto route = chat::routeOf(*frame);
        if (route == chat::FrameRoute::Ignore)
            return;
        const QString conversationId = *frame->payload->conversationId;
        if (route == chat::FrameRoute::Failed) {
            add(RefreshEvent{conversationId, false, u"received message with failed status"_s});
            return;
        }
        if (!m_messagesByConversation.contains(conversationId))
            m_messagesByConversation.insert(conversationId, {});
        if (frame->payload->questionId && m_stoppedQuestionIds.contains(*frame->payload->questionId))
            return;
        if (route == chat::FrameRoute::Answer) {
            if (const auto research = m_researchMessages.take(conversationId))
                m_messagesByConversation[conversationId].removeIf(
                    [&](const ChatMessagePtr &m) { return m == research; });
            onAnswerChunk(conversationId, *frame);
        } else {
            onResearchChunk(conversationId, *frame);
        }
    } catch (const std::exception &e) {
        qCWarning(lcChatSocket) << "dropped a chat frame:" << e.what();
    }
}

void ConversationBloc::onAnswerChunk(const QString &conversationId, const TallixAiResponse &frame)
{
    const bool isFinal = frame.isFinal.value_or(false);
    const QString chunk = frame.payload->message.value_or(QString());
    auto streaming = m_streamingAnswers.value(conversationId);
    if (streaming) {
        streaming->message += chunk;
        if (isFinal) {
            streaming->isFinal = true;
            m_streamingAnswers.remove(conversationId);
        }
    } else {
        auto answer = std::make_shared<AnswerMessage>(AnswerMessage::fromResponse(*frame.payload));
        answer->isFinal = isFinal;
        m_messagesByConversation[conversationId].append(answer);
        if (!isFinal)
            m_streamingAnswers.insert(conversationId, answer);
    }
    add(RefreshEvent{conversationId, !isFinal, std::nullopt});
}

void ConversationBloc::onResearchChunk(const QString &conversationId, const TallixAiResponse &frame)
{
    auto &messages = m_messagesByConversation[conversationId];
    const auto kept = m_researchMessages.value(conversationId);
    std::shared_ptr<ResearchMessage> next;
    if (!kept) {
        next = std::make_shared<ResearchMessage>(ResearchMessage::fromResponse(*frame.payload));
        messages.append(next);
    } else {
        next = std::make_shared<ResearchMessage>(
            kept->copyWith(kept->message + frame.payload->message.value_or(QString())));
        const auto at = messages.indexOf(kept);
        if (at >= 0)
            messages[at] = next;
        else
            messages.append(next);
    }
    m_researchMessages.insert(conversationId, next);
    add(RefreshEvent{conversationId, !frame.isFinal.value_or(false), std::nullopt});
}

void ConversationBloc::emitLoaded() { emitLoaded(Flags{}); }

void ConversationBloc::emitLoaded(Flags flags)
{
    ConversationUpdatedState state;
    state.filesByFolder = m_filesByFolder;
    state.filesById = m_filesById;
    state.conversations = m_conversations;
    state.selectedConversationId = m_selectedConversationId;
    if (m_selectedConversationId) {
        const QString &id = *m_selectedConversationId;
        state.messages = m_messagesByConversation.value(id);
        state.researchMessage = m_researchMessages.value(id);
        if (m_questionIds.contains(id))
            state.questionId = m_questionIds.value(id);
        state.isAnswering = m_answering.value(id, false);
        state.isAwaitingAnswer = m_awaitingAnswer.value(id, false);
    }
    state.sourceFile = m_sourceFile;
    state.sourcePage = m_sourcePage;
    state.deleteConversationSuccess = flags.deleteConversationSuccess;
    state.conversationSelectedSuccess = flags.conversationSelectedSuccess;
    state.chatroomLoading = flags.chatroomLoading;
    state.conversationListLoading = flags.conversationListLoading;
    state.loadingSourceFile = flags.loadingSourceFile;
    state.conversationUpdated = flags.conversationUpdated;
    state.sequence = ++m_sequence;
    emit(std::move(state));
}

void ConversationBloc::emitError(std::exception_ptr error)
{
    emit(ConversationErrorState{std::move(error), ++m_sequence});
}

} // namespace vesparo
