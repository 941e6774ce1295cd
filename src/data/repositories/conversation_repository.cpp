/*
 * Carries the research chat's requests for the signed-in user: HTTP calls through the chat and
 * document APIs, and question frames over the socket channel of the `ChatConnection` base. Each
 * request method turns the session into a user id through `userId()` and leaves with an empty
 * result when there is none. History and new questions both pass their text through
 * `chat::cleanQuestionText`, so a question reads the same when just sent and when loaded again.
 * Arguments are taken by value because a coroutine can outlive the caller's own variables.
 */
#include "data/repositories/conversation_repository.h"

#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/remote/api/chat_api.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/payload/websocket_message/websocket_message.h"
#include "data/models/request/upsert_conversation_request/upsert_conversation_request.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"
#include "data/repositories/cited_file.h"
#include "data/repositories/ready_file_folders.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

// The socket address and the handshake limit belong to the base, which owns the connection; only
// the HTTP and session collaborators are kept here.
ConversationRepository::ConversationRepository(std::shared_ptr<ChatApi> chatApi,
                                               std::shared_ptr<DocumentApi> documentApi,
                                               std::shared_ptr<FirebaseProvider> firebase, QUrl socketUrl,
                                               std::chrono::milliseconds handshakeTimeout)
    : ChatConnection(std::move(socketUrl), handshakeTimeout)
    , m_chatApi(std::move(chatApi))
    , m_documentApi(std::move(documentApi))
    , m_firebase(std::move(firebase))
{}

ConversationRepository::~ConversationRepository() = default;

// A session with an empty `localId` counts as signed out, so callers test only the optional and
// never send an empty user id. The id is returned as a copy, which stays valid if the session
// changes while a request is awaited.
std::optional<QString> ConversationRepository::userId() const
{
    const auto &session = m_firebase->authInfo();
    if (!session || session->localId.isEmpty())
        return std::nullopt;
    return session->localId;
}

QCoro::Task<QList<Conversation>> ConversationRepository::getConversations()
{
    const auto user = userId();
    if (!user)
        co_return QList<Conversation>();
    const auto answer = co_await m_chatApi->getUserConversations(*user);
    QList<Conversation> conversations;
    for (const auto &response : answer.conversations.value_or(QList<ConversationResponse>()))
        conversations << Conversation::fromResponse(response);
    co_return conversations;
}

// Turns stored records into typed messages. A record whose type is neither "answer" nor "question"
// is skipped, so the result can be shorter than the stored page.
QCoro::Task<QList<ChatMessagePtr>> ConversationRepository::getChatMessages(QString conversationId)
{
    const auto user = userId();
    if (!user)
        co_return QList<ChatMessagePtr>();
    const auto answer = co_await m_chatApi->getUserConversationMessages(conversationId, *user);
    // A named list, since both reverse iterators have to come from one object that lives as long
    // as the loop. A missing list becomes an empty one.
    const auto stored = answer.messages.value_or(QList<TallixResponsePayload>());
    QList<ChatMessagePtr> messages;
    // The service lists newest first.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (it->type == u"answer"_s) {
            messages << std::make_shared<AnswerMessage>(AnswerMessage::fromResponse(*it));
        } else if (it->type == u"question"_s) {
            // A question is rebuilt field by field: the user and conversation come from this call,
            // the rest from the record. Missing text or a missing id becomes an empty string, and
            // a missing or unreadable time leaves a null QDateTime that later code must expect.
            auto question = std::make_shared<QuestionMessage>();
            question->userId = *user;
            question->conversationId = conversationId;
            question->fileIds = it->fileIds;
            question->message = chat::cleanQuestionText(it->message.value_or(QString()));
            question->questionId = it->questionId.value_or(QString());
            // How long its answer has been awaited is reckoned from here.
            question->dateCreated = iso8601::parse(it->dateCreated.value_or(QString())).value_or(QDateTime());
            messages << question;
        }
    }
    co_return messages;
}

QCoro::Task<std::optional<QString>> ConversationRepository::createConversation(QString name,
                                                                               QList<QString> fileIds)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    // Creating and updating share one request; the absent id is what makes this one a creation.
    // The fields are positional: id, name, files.
    UpsertConversationRequest request{std::nullopt, std::move(name), std::move(fileIds)};
    const auto answer = co_await m_chatApi->upsertUserConversation(std::move(request), *user);
    if (!answer.conversation)
        co_return std::nullopt;
    co_return answer.conversation->id;
}

QCoro::Task<std::optional<QString>>
ConversationRepository::updateConversation(QString conversationId, QString name, QList<QString> fileIds)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    // With the id filled in, the same request addresses an existing conversation. The id returned
    // below is taken from the answer, not from the argument.
    UpsertConversationRequest request{std::move(conversationId), std::move(name), std::move(fileIds)};
    const auto answer = co_await m_chatApi->upsertUserConversation(std::move(request), *user);
    if (!answer.conversation)
        co_return std::nullopt;
    co_return answer.conversation->id;
}

// Completes normally without a user too, so a caller cannot tell from the return alone that a
// deletion was requested.
QCoro::Task<> ConversationRepository::deleteConversation(QString conversationId)
{
    const auto user = userId();
    if (!user)
        co_return;
    co_await m_chatApi->deleteUserConversation(std::move(conversationId), *user);
}

QCoro::Task<std::optional<FileEntity>> ConversationRepository::getSourceFile(QString fileId)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    // The request is handed over as a task, and `citedFile` awaits it and decides whether the
    // answer counts as a usable file.
    auto file = co_await citedFile(m_documentApi->getFile(std::move(fileId), *user));
    co_return file;
}

QCoro::Task<MentionFiles> ConversationRepository::getAllUserFiles()
{
    // The user's own folders first, then the case folders, each in the service's order; a folder met
    // again keeps its first place and takes the later files.
    MentionFiles byFolder;
    const auto user = userId();
    if (!user)
        co_return byFolder;
    // Both requests are made before either answer is awaited, so the two lists load side by side
    // instead of one after the other.
    const auto [ownFiles, caseFiles] =
        co_await awaitBothFileLists(m_chatApi->getUserFiles(*user), m_chatApi->getUserAllCaseFiles(*user));
    // The order of the two answers decides both position and precedence. If the user's own answer
    // gives A with file 1 and B with file 2, and the case answer gives A with file 3, the result
    // is A with file 3, then B with file 2: the lists are replaced, not joined.
    for (const GetCaseFilesResponse *answer : {&ownFiles, &caseFiles})
        for (auto &[path, files] : foldersWithFiles(*answer)) {
            // Named apart from the binding: clang before 16 cannot capture a structured binding.
            const auto &folder = path;
            const auto same = std::find_if(byFolder.begin(), byFolder.end(),
                                           [&](const auto &entry) { return entry.first == folder; });
            if (same != byFolder.end())
                same->second = std::move(files);
            else
                byFolder.append({path, std::move(files)});
        }
    co_return byFolder;
}

QCoro::Task<bool> ConversationRepository::sendWSMessage(QString conversationId, QList<QString> fileIds,
                                                        QString message, QString questionId)
{
    // The channel is taken before the first wait, so a missing one fails the call before a token
    // is asked for, and the frame goes to the channel that was there when the call began.
    auto channel = getWSMessages();
    const auto token = co_await m_firebase->getAccessToken();
    // Read after the token has arrived, so a sign-out during that wait ends in false instead of a
    // frame for a user who has left.
    const auto user = userId();
    if (!token || token->isEmpty() || !user)
        co_return false;
    // The message goes out as given, mention data included; only the local copy and the loaded
    // history are cleaned.
    const WebsocketMessage frame{*token, u"research"_s,
                                 TallixConversationPayload{*user, std::move(conversationId),
                                                           std::move(fileIds), std::move(message),
                                                           std::move(questionId)}};
    co_return channel->send(frame.toJson());
}

// Builds the copy without sending anything or waiting. It does not set `dateCreated`, unlike the
// questions read from history.
std::optional<QuestionMessage> ConversationRepository::newQuestionMessage(const QString &conversationId,
                                                                          const QList<QString> &fileIds,
                                                                          const QString &message,
                                                                          const QString &questionId) const
{
    const auto user = userId();
    if (!user)
        return std::nullopt;
    QuestionMessage question;
    question.userId = *user;
    question.conversationId = conversationId;
    question.fileIds = fileIds;
    question.message = chat::cleanQuestionText(message);
    question.questionId = questionId;
    return question;
}

} // namespace vesparo
