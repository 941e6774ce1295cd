/*
 * Holds the chat conversations, their files and the answering state, and turns events into
 * complete snapshots for the view. User actions, frames from the chat engine and the outcome of a
 * send all arrive as events, so state changes in the handlers alone. A question is checked,
 * connected and given a conversation before it is sent; the send then runs on its own and reports
 * back with an event. Answering flags and question ids are kept per conversation, while a snapshot
 * shows the selected one. Failures produce an error state followed by a snapshot.
 */
#include "bloc/conversation/conversation_bloc.h"

#include "core/clock.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "data/repositories/conversation_repository.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {

namespace {
// Rethrowing is the way to reach the text of a stored exception. The pointer must not be null; the
// callers here pass one they have just caught.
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

// A null clock falls back to the system clock. The engine's callbacks only add events, so a frame
// never changes the state directly from inside the engine.
ConversationBloc::ConversationBloc(std::shared_ptr<ConversationRepository> repository,
                                   std::shared_ptr<Clock> clock)
    : Bloc(u"ConversationBloc"_s, ConversationInitial{})
    , m_repository(std::move(repository))
    , m_clock(clock ? std::move(clock) : Clock::system())
    , m_chat(m_repository, this,
             {.progress = ProgressPlacement::InMessages,
              .accepts = {}, // every conversation's frames
              .changed =
                  [this](const QString &conversationId, bool isAnswering, std::optional<QString> reason) {
                      add(RefreshEvent{conversationId, isAnswering, std::move(reason)});
                  },
              .ended = [this](const QString &error) { add(ChannelEndedEvent{error}); }})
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
        // The error goes first and the snapshot second. The snapshot has its flags off, so a
        // loading display put up by the failed handler ends here.
        emitError(failure);
        emitLoaded();
    }
}

QCoro::Task<> ConversationBloc::handle(ConversationEvent event)
{
    // Built before the wait: a braced temporary inside a co_await expression is destroyed twice by GCC 12.
    const Overloaded handlers{
        [this](InitConversationsEvent &) { return init(); },
        [this](SelectConversationEvent &e) { return select(std::move(e.conversationId)); },
        [this](LoadChatMessagesEvent &e) { return loadMessages(std::move(e.conversationId), e.showLoading); },
        [this](AskQuestionEvent &e) { return ask(std::move(e)); },
        [this](StopQuestionEvent &e) { return stop(std::move(e.questionId)); },
        [this](RefreshEvent &e) { return refresh(std::move(e)); },
        [this](DeleteConversationEvent &e) { return deleteConversation(std::move(e.conversationId)); },
        [this](SelectSourceFileEvent &e) { return selectSourceFile(std::move(e.fileId), e.page); },
        [this](CloseSourceFileEvent &) { return closeSourceFile(); },
        [this](ClearConversationEvent &) { return clear(); },
        [this](QuestionNotSentEvent &e) { return questionNotSent(std::move(e)); },
        [this](QuestionSentEvent &e) { return questionSent(std::move(e)); },
        [this](ChannelEndedEvent &) { return channelEnded(); },
    };
    // The lambdas get references into this coroutine's own event, which lives until the await is
    // over; they move the values out into the handler's parameters.
    co_await std::visit(handlers, event);
}

QCoro::Task<> ConversationBloc::init()
{
    emit(ConversationLoadingState{});
    auto conversations = co_await m_repository->getConversations();
    m_conversations = std::move(conversations);
    // The list is shown before the files are asked for, so it stays visible if the second request
    // fails.
    emitLoaded();
    auto files = co_await m_repository->getAllUserFiles();
    m_filesByFolder = std::move(files);
    // The index by id is rebuilt from the new folders; without clearing it, files that are no
    // longer listed would remain findable.
    m_filesById.clear();
    for (const auto &folder : std::as_const(m_filesByFolder)) {
        for (const auto &file : folder.second)
            m_filesById.insert(file.id, file);
    }
    emitLoaded();
}

QCoro::Task<> ConversationBloc::select(std::optional<QString> conversationId)
{
    // Two absent ids are equal as well, so clearing an already empty selection emits nothing.
    if (conversationId == m_selectedConversationId)
        co_return;
    m_sourceFile.reset();
    m_sourcePage.reset();
    m_selectedConversationId = conversationId;
    // The chat room shows loading only if messages are to follow; with no conversation selected
    // there is nothing to wait for.
    emitLoaded({.conversationSelectedSuccess = true, .chatroomLoading = conversationId.has_value()});
    if (!conversationId)
        co_return;
    co_await m_clock->sleep(100ms);
    // Queued as its own event with the id given to this call. If the selection has moved on
    // meanwhile, the messages are still stored under their own conversation.
    add(LoadChatMessagesEvent{*conversationId, true});
}

QCoro::Task<> ConversationBloc::loadMessages(QString conversationId, bool showLoading)
{
    emitLoaded({.chatroomLoading = showLoading});
    auto messages = co_await m_repository->getChatMessages(conversationId);
    // Read before the list is moved away on the next line.
    const bool empty = messages.isEmpty();
    m_chat.setMessages(conversationId, std::move(messages));
    // An empty history leaves both flags as they were, so it does not end the answering state of a
    // question just asked.
    if (!empty) {
        // A question whose answer is overdue is marked unanswered and not waited for: polling it for ever
        // would show the replying dots and Stop for ever, and keep Return from asking again.
        const bool awaited = m_chat.awaitsLastQuestion(conversationId, m_clock->now());
        m_answering.insert(conversationId, awaited);
        m_awaitingAnswer.insert(conversationId, awaited);
    }
    emitLoaded();
}

QCoro::Task<> ConversationBloc::ask(AskQuestionEvent event)
{
    const bool newChat = !event.conversationId.has_value();
    const QString text = event.userMessage.message;
    if (newChat)
        emitLoaded({.chatroomLoading = true});
    // One id follows the question through the size check, the send, the shown message and
    // m_questionIds, so later events can be matched to it.
    const QString questionId = chat::newQuestionId();

    // Each file id is kept once, in order of first appearance: selections a, b, a and mentions b,
    // c give a, b, c.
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

    // Until its frame is on its way nothing of the question has been sent: a failure up to there gives
    // its text back to the input it came from.
    QString conversationId;
    std::exception_ptr refused;
    try {
        // Checked before connecting and before creating anything, so a question that is too large
        // leaves no empty conversation behind. The connection comes before the creation for the
        // same reason.
        if (chat::isTooLarge(chat::researchSizeCheck(chat::newQuestionId(), fileIds, text, questionId)))
            throw MessageError(QString::fromLatin1(chat::kMessageTooLarge));

        co_await m_chat.ensureConnected();

        if (newChat) {
            const auto created =
                co_await m_repository->createConversation(chat::conversationName(text, true), fileIds);
            // The list is read and shown again before the new id is checked, so it is up to date
            // even when the creation gave no id.
            auto conversations = co_await m_repository->getConversations();
            m_conversations = std::move(conversations);
            emitLoaded({.chatroomLoading = true});
            if (!created || created->isEmpty())
                throw MessageError(u"The conversation could not be created."_s);
            conversationId = *created;
        } else {
            conversationId = *event.conversationId;
        }
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        qCDebug(lcChatSocket).noquote() << "Error!! stacktrace" << describe(refused);
        // Carries the question's text, which the general error path does not, so the input can be
        // filled again.
        emit(ConversationErrorState{refused, ++m_sequence, text});
        emitLoaded();
        co_return;
    }

    // Stored before the send, because the failure handler compares against it to see whether the
    // failed question is still the latest.
    m_questionIds.insert(conversationId, questionId);
    // Not awaited: the question appears at once, and the outcome comes back later as a sent or
    // not-sent event.
    sendObserved(weak_from_this(), m_repository, conversationId, fileIds, text, questionId);
    // Only a conversation without storage gets an empty list; doing this for a known one would
    // wipe its messages.
    if (!m_chat.hasConversation(conversationId))
        m_chat.setMessages(conversationId, {});
    if (newChat)
        m_selectedConversationId = conversationId;
    const auto question = m_repository->newQuestionMessage(conversationId, fileIds, text, questionId);
    if (!question)
        throw MessageError(u"Nobody is signed in."_s);
    m_chat.append(conversationId, std::make_shared<QuestionMessage>(*question));
    m_answering.insert(conversationId, true);
    emitLoaded();

    const bool hasMentions = !event.userMessage.mentionedOptions.isEmpty();
    if (!newChat) {
        // The service is told of the new name only if the conversation is in the loaded list. The
        // list takes the full text here, while the service gets the form made by conversationName.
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
            // With mentions the list is fetched again, which replaces the name set above with the
            // service's.
            if (hasMentions) {
                auto conversations = co_await m_repository->getConversations();
                m_conversations = std::move(conversations);
            }
        }
    }
    if (hasMentions)
        emitLoaded({.conversationSelectedSuccess = true});
}

// Takes everything by value and holds the bloc only weakly, so the send can outlast the bloc. The
// shared pointer keeps the repository alive until the send is over.
QCoro::Task<> ConversationBloc::sendObserved(std::weak_ptr<Bloc> self,
                                             std::shared_ptr<ConversationRepository> repository,
                                             QString conversationId, QList<QString> fileIds, QString message,
                                             QString questionId)
{
    std::exception_ptr failure;
    try {
        const bool sent =
            co_await repository->sendWSMessage(conversationId, std::move(fileIds), message, questionId);
        // A false result is turned into an exception as well, so refusal and failure take the same
        // path below.
        if (!sent)
            failure = std::make_exception_ptr(
                MessageError(u"The question could not be sent. Please sign in again and retry."_s));
    } catch (...) {
        failure = std::current_exception();
    }
    // Locked only after the wait, so a pending send does not keep the bloc alive; if it is gone,
    // the outcome is dropped.
    auto bloc = self.lock();
    if (!bloc)
        co_return;
    if (failure)
        bloc->add(QuestionNotSentEvent{conversationId, questionId, failure, message});
    else
        bloc->add(QuestionSentEvent{conversationId, questionId, message});
}

QCoro::Task<> ConversationBloc::questionNotSent(QuestionNotSentEvent event)
{
    // The service never had it: it goes back to the input instead of standing as asked.
    m_chat.removeQuestion(event.conversationId, event.questionId);
    // A later question of the same conversation has its own answering state.
    if (m_questionIds.value(event.conversationId) == event.questionId)
        m_answering.insert(event.conversationId, false);
    emit(ConversationErrorState{event.error, ++m_sequence, event.message});
    emitLoaded();
    co_return;
}

QCoro::Task<> ConversationBloc::questionSent(QuestionSentEvent event)
{
    // The accepted text is in this one snapshot only; the next one leaves it out again.
    emitLoaded({.acceptedQuestion = std::move(event.message)});
    co_return;
}

QCoro::Task<> ConversationBloc::stop(std::optional<QString> questionId)
{
    if (!m_selectedConversationId)
        co_return;
    // The engine is told to stop only when an id is given; the waiting and both flags end here in
    // either case.
    if (questionId)
        m_chat.stop(*questionId);
    const QString id = *m_selectedConversationId;
    m_chat.letGo(id);
    m_answering.insert(id, false);
    m_awaitingAnswer.insert(id, false);
    emitLoaded();
}

QCoro::Task<> ConversationBloc::refresh(RefreshEvent event)
{
    m_answering.insert(event.conversationId, event.isAnswering);
    // Counts as an update only when no reason came with the event; the answering flag is taken
    // over regardless.
    emitLoaded({.conversationUpdated = !event.reason.has_value()});
    co_return;
}

QCoro::Task<> ConversationBloc::deleteConversation(QString conversationId)
{
    emitLoaded({.conversationListLoading = true});
    co_await m_repository->deleteConversation(conversationId);
    // Tested after the wait, so it goes by the selection at that moment: another conversation
    // chosen meanwhile stays selected.
    if (m_selectedConversationId == conversationId) {
        m_selectedConversationId.reset();
        m_sourceFile.reset();
        m_sourcePage.reset();
    }
    // Success is reported with the old list still in place, so the list stays in its loading state
    // until the new one has arrived.
    emitLoaded({.deleteConversationSuccess = true, .conversationListLoading = true});
    auto conversations = co_await m_repository->getConversations();
    m_conversations = std::move(conversations);
    emitLoaded();
}

QCoro::Task<> ConversationBloc::selectSourceFile(QString fileId, qint64 page)
{
    // The previous file is dropped first, so it is not shown while the next one loads. The page is
    // set only together with the file, so a failed request leaves both empty.
    m_sourceFile.reset();
    m_sourcePage.reset();
    emitLoaded({.loadingSourceFile = true});
    auto file = co_await m_repository->getSourceFile(fileId);
    m_sourceFile = std::move(file);
    m_sourcePage = page;
    emitLoaded();
}

QCoro::Task<> ConversationBloc::closeSourceFile()
{
    m_sourceFile.reset();
    m_sourcePage.reset();
    emitLoaded();
    co_return;
}

QCoro::Task<> ConversationBloc::clear()
{
    // Frames for the previous user must not land in the cleared storage.
    m_chat.disconnect();
    m_chat.clear();
    m_conversations.clear();
    m_selectedConversationId.reset();
    // With no conversation marked as answering, a channel-ended event handled later finds nothing
    // to interrupt. The sequence number is not reset, so it keeps rising across users.
    m_answering.clear();
    m_awaitingAnswer.clear();
    m_questionIds.clear();
    m_sourceFile.reset();
    m_sourcePage.reset();
    m_filesByFolder.clear();
    m_filesById.clear();
    emit(ConversationInitial{});
    co_return;
}

QCoro::Task<> ConversationBloc::channelEnded()
{
    // An answer cannot arrive over a connection that is gone: the questions sent over it stop being
    // answered, with an error, and what came of their answers stays, marked as incomplete. The history
    // polling still finds an answer the service finished.
    bool ended = false;
    for (auto it = m_answering.begin(); it != m_answering.end(); ++it) {
        // Both conditions are needed. If A was asked here and B is awaited only because its loaded
        // history ends in an open question, A is interrupted while B, having no question id, stays
        // as it is.
        if (!it.value() || !m_questionIds.contains(it.key()))
            continue;
        it.value() = false;
        ended = true;
        m_chat.interrupt(it.key());
    }
    if (!ended)
        co_return;
    // One error covers all the interrupted conversations, and none is shown if nothing was being
    // answered.
    emitError(ChatEngine::connectionLost());
    emitLoaded();
}

void ConversationBloc::emitLoaded() { emitLoaded(Flags{}); }

// Every snapshot is built anew from the members, while the flags come from the call and so last
// for a single state.
void ConversationBloc::emitLoaded(Flags flags)
{
    ConversationUpdatedState state;
    state.filesByFolder = m_filesByFolder;
    state.filesById = m_filesById;
    state.conversations = m_conversations;
    state.selectedConversationId = m_selectedConversationId;
    // Messages, progress and answering state are filled in for the selected conversation only;
    // without a selection they keep their defaults.
    if (m_selectedConversationId) {
        const QString &id = *m_selectedConversationId;
        state.messages = m_chat.messages(id);
        state.researchMessage = m_chat.progress(id);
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
    state.acceptedQuestion = std::move(flags.acceptedQuestion);
    // Counted up for errors too, so two states with otherwise equal contents still carry different
    // numbers and their order can be told.
    state.sequence = ++m_sequence;
    emit(std::move(state));
}

void ConversationBloc::emitError(std::exception_ptr error)
{
    // No question text goes along, because nothing is to be given back to the input on this path.
    emit(ConversationErrorState{std::move(error), ++m_sequence, std::nullopt});
}

} // namespace vesparo
