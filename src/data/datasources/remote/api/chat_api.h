/*
 * Covers the chat's stored data: selectable files, conversations and their messages. Live traffic
 * runs apart from it, over the socket that ChatConnection holds.
 */
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

struct GetCaseFilesResponse;
struct GetConversationMessagesResponse;
struct GetConversationsResponse;
struct UpsertConversationRequest;
struct UpsertConversationResponse;

// The research chat: the files a conversation can draw on and the user's conversations.
class ChatApi {
public:
    virtual ~ChatApi() = default;

    // Both file calls give the same response type, so their results can be handled alike.
    virtual QCoro::Task<GetCaseFilesResponse> getUserFiles(QString userId) = 0;
    virtual QCoro::Task<GetCaseFilesResponse> getUserAllCaseFiles(QString userId) = 0;
    virtual QCoro::Task<GetConversationsResponse> getUserConversations(QString userId) = 0;
    // There is no conversation id parameter, so an existing conversation can only be identified
    // inside the request.
    virtual QCoro::Task<UpsertConversationResponse> upsertUserConversation(UpsertConversationRequest request,
                                                                           QString userId) = 0;
    virtual QCoro::Task<> deleteUserConversation(QString conversationId, QString userId) = 0;
    // Messages are fetched per conversation, with an id the caller already holds, for example from
    // getUserConversations.
    virtual QCoro::Task<GetConversationMessagesResponse> getUserConversationMessages(QString conversationId,
                                                                                     QString userId) = 0;
};

} // namespace vesparo
