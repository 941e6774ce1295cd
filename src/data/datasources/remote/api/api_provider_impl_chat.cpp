/*
 * Serves the research chat: it lists the files a user can draw on and reads, stores and deletes
 * conversations. The file lists ask for status=ready alone. Conversations are found through
 * getUserConversations, and their ids then serve getUserConversationMessages and
 * deleteUserConversation.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/request/upsert_conversation_request/upsert_conversation_request.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// Research chat

QCoro::Task<GetCaseFilesResponse> ApiProviderImpl::getUserFiles(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/files?status=ready"_s);
    co_return parse<GetCaseFilesResponse>(reply, "getUserFiles");
}

QCoro::Task<GetCaseFilesResponse> ApiProviderImpl::getUserAllCaseFiles(QString userId)
{
    // Goes through /cases/files, with no case id, where getUserFiles stays at /files. Both return
    // the same type, so callers can handle the two lists alike.
    const auto reply = co_await httpGet(users(userId) + u"/cases/files?status=ready"_s);
    co_return parse<GetCaseFilesResponse>(reply, "getUserAllCaseFiles");
}

QCoro::Task<GetConversationsResponse> ApiProviderImpl::getUserConversations(QString userId)
{
    // The type=file filter sets these apart from the conversations getReportConversations requests
    // with type=report.
    const auto reply = co_await httpGet(users(userId) + u"/conversations?type=file"_s);
    co_return parse<GetConversationsResponse>(reply, "getUserConversations");
}

// Neither the path nor the parameters hold a conversation id, so whatever tells an update from a
// new conversation has to be inside the request body.
QCoro::Task<UpsertConversationResponse>
ApiProviderImpl::upsertUserConversation(UpsertConversationRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/conversations"_s, request.toMap());
    co_return parse<UpsertConversationResponse>(reply, "upsertUserConversation");
}

QCoro::Task<> ApiProviderImpl::deleteUserConversation(QString conversationId, QString userId)
{
    co_await httpDelete(users(userId) + u"/conversations/"_s + seg(conversationId));
}

QCoro::Task<GetConversationMessagesResponse>
ApiProviderImpl::getUserConversationMessages(QString conversationId, QString userId)
{
    // One request with size=100 and no page or offset parameter; this method does not go on to
    // fetch further messages.
    const auto reply = co_await httpGet(users(userId) + u"/conversations/"_s + seg(conversationId) +
                                        u"/messages?size=100"_s);
    co_return parse<GetConversationMessagesResponse>(reply, "getUserConversationMessages");
}

} // namespace vesparo
