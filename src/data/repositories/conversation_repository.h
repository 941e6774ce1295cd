#pragma once

#include "data/datasources/remote/chat_socket/chat_connection.h"
#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/conversation.h"
#include "domain/entities/documents/file_entity.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace vesparo {

class ChatApi;
class DocumentApi;
class FirebaseProvider;

// The research chat's way to the service: the user's conversations and their history, the files offered
// for research, and the research chat's one socket connection. Keeps nothing but that connection. The
// user id is read at every call; without one no request is made and the empty result comes back.
class ConversationRepository : public ChatConnection {
public:
    // The handshake that does not complete within `handshakeTimeout` fails the question that waits on it.
    ConversationRepository(std::shared_ptr<ChatApi> chatApi, std::shared_ptr<DocumentApi> documentApi,
                           std::shared_ptr<FirebaseProvider> firebase, QUrl socketUrl,
                           std::chrono::milliseconds handshakeTimeout = std::chrono::seconds(30));
    ~ConversationRepository() override;

    QCoro::Task<QList<Conversation>> getConversations();
    // Oldest first; one page of 100 stored messages.
    QCoro::Task<QList<ChatMessagePtr>> getChatMessages(QString conversationId);
    // The id the service gave, or absent when its answer holds no conversation.
    QCoro::Task<std::optional<QString>> createConversation(QString name, QList<QString> fileIds);
    QCoro::Task<std::optional<QString>> updateConversation(QString conversationId, QString name,
                                                           QList<QString> fileIds);
    QCoro::Task<> deleteConversation(QString conversationId);
    // Absent unless the file exists and has its raw text.
    QCoro::Task<std::optional<FileEntity>> getSourceFile(QString fileId);
    // Ready files by folder path: the user's own folders, then the case folders; a later folder of the
    // same path replaces an earlier one.
    QCoro::Task<MentionFiles> getAllUserFiles();

    // Sends one question frame. Without a channel it throws; without a token or a user nothing is sent.
    // True when the frame went out.
    QCoro::Task<bool> sendWSMessage(QString conversationId, QList<QString> fileIds, QString message,
                                    QString questionId);
    // The local copy of a question just sent, its text without the mention data; absent when nobody
    // is signed in.
    std::optional<QuestionMessage> newQuestionMessage(const QString &conversationId,
                                                      const QList<QString> &fileIds, const QString &message,
                                                      const QString &questionId) const;

private:
    std::optional<QString> userId() const;

    std::shared_ptr<ChatApi> m_chatApi;
    std::shared_ptr<DocumentApi> m_documentApi;
    std::shared_ptr<FirebaseProvider> m_firebase;
};

} // namespace vesparo
