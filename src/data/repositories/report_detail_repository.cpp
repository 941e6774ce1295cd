/*
 * Backs a report's detail view: it reads and edits the report, manages its conversations, sends
 * questions over the socket connection it inherits, and collects files for mentions and citations.
 * The user id is taken from the session that Firebase holds at the time of the call. Without one,
 * reads, conversation changes and sending end with an empty or false result, while the markdown
 * section edits throw. The coroutines use the members directly, without local copies, so the
 * repository has to stay alive until the tasks it returned have finished.
 */
#include "data/repositories/report_detail_repository.h"

#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/remote/api/chat_api.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/datasources/remote/api/report_api.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/payload/websocket_message/websocket_message.h"
#include "data/models/request/delete_report_markdown_section_request/delete_report_markdown_section_request.h"
#include "data/models/request/update_report_markdwon_section_order_request/update_report_markdwon_section_order_request.h"
#include "data/models/request/upsert_report_conversation_request/upsert_report_conversation_request.h"
#include "data/models/request/upsert_report_markdown_section_request/upsert_report_markdown_section_request.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"
#include "data/repositories/cited_file.h"
#include "data/repositories/ready_file_folders.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReportDetailRepository::ReportDetailRepository(std::shared_ptr<ReportApi> reports,
                                               std::shared_ptr<DocumentApi> documents,
                                               std::shared_ptr<ChatApi> chat,
                                               std::shared_ptr<FirebaseProvider> firebase, QUrl socketUrl,
                                               std::chrono::milliseconds handshakeTimeout)
    : ChatConnection(std::move(socketUrl), handshakeTimeout)
    , m_reports(std::move(reports))
    , m_documents(std::move(documents))
    , m_chat(std::move(chat))
    , m_firebase(std::move(firebase))
{}

ReportDetailRepository::~ReportDetailRepository() = default;

QCoro::Task<bool> ReportDetailRepository::sendWSMessage(QString caseId, QString conversationId,
                                                        QString message, QString questionId, QString reportId)
{
    // Taken before the token is awaited, so the frame goes to the channel obtained at the start of
    // the call.
    auto channel = getWSMessages();
    const auto token = co_await m_firebase->getAccessToken();
    // Read after the await because the session can change while the token is being fetched; the
    // frame then names the user who is signed in at that point.
    const auto user = userId();
    // The frame dereferences both the token and the user, so each must be present. False here
    // means nothing was sent; past this point the result is whatever the channel's send reports.
    if (!token || token->isEmpty() || !user)
        co_return false;
    // The frame carries the token: it is sent, never logged.
    const WebsocketMessage frame{
        *token, u"research"_s,
        ReportTallixConversationPayload{*user, std::move(caseId), std::move(conversationId),
                                        std::move(reportId), std::move(message), std::move(questionId)}};
    co_return channel->send(frame.toJson());
}

QString ReportDetailRepository::notSignedInText() { return u"You are not signed in."_s; }

// An absent session and one with an empty id both count as signed out, so an id returned from here
// is never empty and callers need only test for its presence.
std::optional<QString> ReportDetailRepository::userId() const
{
    const auto &session = m_firebase->authInfo();
    if (!session || session->localId.isEmpty())
        return std::nullopt;
    return session->localId;
}

// Used by the section edits, which return no value: without the throw, a skipped edit would look
// like a successful one. As they are coroutines, the error surfaces when their task is awaited,
// not at the call itself.
QString ReportDetailRepository::requireUser() const
{
    const auto user = userId();
    if (!user)
        throw MessageError(notSignedInText());
    return *user;
}

QCoro::Task<std::optional<ReportEntity>> ReportDetailRepository::getReportDetail(QString caseId,
                                                                                 QString reportId)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    const auto answer = co_await m_reports->getReport(std::move(caseId), std::move(reportId), *user);
    // An empty result therefore stands for either no user or an answer without a report; an
    // exception from the request passes through instead.
    if (!answer.report)
        co_return std::nullopt;
    co_return ReportEntity::fromResponse(*answer.report);
}

// All four parameters are strings, so swapped arguments still compile: the markdown comes before
// the report id and the header comes last.
QCoro::Task<> ReportDetailRepository::upsertMarkdownSection(QString caseId, QString markdown,
                                                            QString reportId, QString header)
{
    const QString user = requireUser();
    UpsertReportMarkdownSectionRequest request{std::move(header), std::move(markdown)};
    co_await m_reports->upsertReportMarkdownSection(std::move(caseId), std::move(reportId),
                                                    std::move(request), user);
}

QCoro::Task<> ReportDetailRepository::deleteMarkdownSection(QString caseId, QString reportId, QString header)
{
    const QString user = requireUser();
    DeleteReportMarkdownSectionRequest request{std::move(header)};
    // The request goes before the report id here, unlike in the upsert and order calls.
    co_await m_reports->deleteReportMarkdownSection(std::move(caseId), std::move(request),
                                                    std::move(reportId), user);
}

QCoro::Task<> ReportDetailRepository::updateMarkdownSectionOrder(QString caseId, QList<QString> headers,
                                                                 QString reportId)
{
    const QString user = requireUser();
    UpdateReportMarkdwonSectionOrderRequest request;
    request.markdown.reserve(headers.size());
    // The loop variable is a non-const reference so that each string can be moved out. QList
    // detaches when shared, so the caller's own list keeps its strings. The position in the
    // request carries the order: headers B, A give entry 0 = B and entry 1 = A.
    for (auto &header : headers)
        request.markdown.append(MarkdownSectionOrderRequest{std::move(header)});
    co_await m_reports->updateReportMarkdownSectionOrder(std::move(caseId), std::move(reportId),
                                                         std::move(request), user);
}

QCoro::Task<QList<Conversation>> ReportDetailRepository::getConversations(QString caseId)
{
    const auto user = userId();
    if (!user)
        co_return QList<Conversation>();
    const auto answer = co_await m_reports->getReportConversations(std::move(caseId), *user);
    QList<Conversation> conversations;
    // A missing list is treated as an empty one, and the conversations keep the order of the
    // answer.
    for (const auto &response : answer.conversations.value_or(QList<ConversationResponse>()))
        conversations << Conversation::fromResponse(response);
    co_return conversations;
}

QCoro::Task<std::optional<QString>> ReportDetailRepository::createConversation(QString caseId, QString name,
                                                                               QString reportId)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    // The empty first field is the conversation id: leaving it out is what sets creating apart
    // from updateConversation, which sends the same request with the id filled in.
    UpsertReportConversationRequest request{std::nullopt, std::move(name), std::move(reportId)};
    const auto answer =
        co_await m_reports->upsertReportConversation(std::move(caseId), std::move(request), *user);
    if (!answer.conversation)
        co_return std::nullopt;
    co_return answer.conversation->id;
}

QCoro::Task<std::optional<QString>> ReportDetailRepository::updateConversation(QString caseId,
                                                                               QString conversationId,
                                                                               QString name, QString reportId)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    UpsertReportConversationRequest request{std::move(conversationId), std::move(name), std::move(reportId)};
    const auto answer =
        co_await m_reports->upsertReportConversation(std::move(caseId), std::move(request), *user);
    // As in createConversation, the id handed back is the one in the answer, not the argument, and
    // an answer without a conversation gives an empty result.
    if (!answer.conversation)
        co_return std::nullopt;
    co_return answer.conversation->id;
}

QCoro::Task<QList<ChatMessagePtr>> ReportDetailRepository::getChatMessages(QString caseId,
                                                                           QString conversationId)
{
    const auto user = userId();
    if (!user)
        co_return QList<ChatMessagePtr>();
    // Both ids are passed as copies, not moved, because each question built below needs them
    // again.
    const auto answer = co_await m_reports->getReportConversationMessages(caseId, conversationId, *user);
    const auto stored = answer.messages.value_or(QList<TallixResponsePayload>());
    // Filled by walking the stored rows backwards, so the result runs from oldest to newest: rows
    // A2, Q2, A1, Q1 come out as Q1, A1, Q2, A2. Rows whose type is neither "answer" nor
    // "question" are skipped.
    QList<ChatMessagePtr> messages;
    // The service lists newest first.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (it->type == u"answer"_s) {
            messages << std::make_shared<AnswerMessage>(AnswerMessage::fromResponse(*it));
        } else if (it->type == u"question"_s) {
            auto question = std::make_shared<QuestionMessage>();
            // The user and both ids come from this call, not from the stored row.
            question->userId = *user;
            question->caseId = caseId;
            question->conversationId = conversationId;
            question->fileIds = it->fileIds;
            // Absent fields do not fail the load: the text and the question id fall back to empty
            // strings, and a date that is missing or cannot be parsed becomes a null QDateTime.
            question->message = chat::cleanQuestionText(it->message.value_or(QString()));
            question->questionId = it->questionId.value_or(QString());
            // How long its answer has been awaited is reckoned from here.
            question->dateCreated = iso8601::parse(it->dateCreated.value_or(QString())).value_or(QDateTime());
            messages << question;
        }
    }
    co_return messages;
}

// Builds the question in memory and sends nothing. The text goes through the same cleaning as in
// getChatMessages, so the local question and its stored copy are treated alike. The file ids and
// the creation date are left at their defaults.
std::optional<QuestionMessage> ReportDetailRepository::newQuestionMessage(const QString &caseId,
                                                                          const QString &conversationId,
                                                                          const QString &message,
                                                                          const QString &questionId,
                                                                          const QString &reportId) const
{
    const auto user = userId();
    if (!user)
        return std::nullopt;
    QuestionMessage question;
    question.userId = *user;
    question.caseId = caseId;
    question.conversationId = conversationId;
    question.reportId = reportId;
    question.message = chat::cleanQuestionText(message);
    question.questionId = questionId;
    return question;
}

QCoro::Task<MentionFiles> ReportDetailRepository::getUserAndCaseFiles(QString caseId)
{
    MentionFiles byFolder;
    const auto user = userId();
    if (!user)
        co_return byFolder;
    // Both tasks are created before either is awaited, and QCoro tasks start eagerly, so the two
    // requests can overlap. Only the first needs the case id, which is why it can be moved.
    const auto [caseFiles, ownFiles] = co_await awaitBothFileLists(
        m_reports->getCaseFiles(std::move(caseId), *user), m_chat->getUserFiles(*user));
    // The order matters: the case's folders are placed first, and the user's own files are merged
    // into them afterwards.
    for (const GetCaseFilesResponse *answer : {&caseFiles, &ownFiles}) {
        for (auto &[path, files] : foldersWithFiles(*answer)) {
            // Named apart from the binding: clang before 16 cannot capture a structured binding.
            const auto &folder = path;
            const auto same = std::find_if(byFolder.begin(), byFolder.end(),
                                           [&](const auto &entry) { return entry.first == folder; });
            // On an equal path the later file list replaces the earlier one whole, while the
            // folder keeps its place. With case folders a:[1], b:[2] and own folders b:[3], c:[4],
            // the result is a:[1], b:[3], c:[4].
            if (same != byFolder.end())
                same->second = std::move(files);
            else
                byFolder.append({path, std::move(files)});
        }
    }
    co_return byFolder;
}

QCoro::Task<std::optional<FileEntity>> ReportDetailRepository::getSourceFile(QString fileId)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    // The request's task is handed over without being awaited here, so turning its outcome into a
    // file or an empty result is left to citedFile.
    auto file = co_await citedFile(m_documents->getFile(std::move(fileId), *user));
    co_return file;
}

} // namespace vesparo
