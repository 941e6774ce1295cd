#pragma once

#include "data/datasources/remote/chat_socket/chat_connection.h"
#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/conversation.h"
#include "domain/entities/documents/file_entity.h"
#include "domain/entities/report/report_entity.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace vesparo {

class ChatApi;
class DocumentApi;
class FirebaseProvider;
class ReportApi;

// The report detail's way to the service: one report, its sections, the report's conversations and the
// files the report chat may mention, and the report chat's own socket connection. Keeps no business data. The
// user id is read at every call; without one, reads make no request and give their empty result.
class ReportDetailRepository : public ChatConnection {
public:
    // A handshake that does not complete within `handshakeTimeout` fails the question waiting on it.
    ReportDetailRepository(std::shared_ptr<ReportApi> reports, std::shared_ptr<DocumentApi> documents,
                           std::shared_ptr<ChatApi> chat, std::shared_ptr<FirebaseProvider> firebase,
                           QUrl socketUrl,
                           std::chrono::milliseconds handshakeTimeout = std::chrono::seconds(30));
    ~ReportDetailRepository() override;

    virtual QCoro::Task<std::optional<ReportEntity>> getReportDetail(QString caseId, QString reportId);
    // The writes throw without a signed-in user: a change that was never sent must not be reported as made.
    virtual QCoro::Task<> upsertMarkdownSection(QString caseId, QString markdown, QString reportId,
                                                QString header);
    virtual QCoro::Task<> deleteMarkdownSection(QString caseId, QString reportId, QString header);
    virtual QCoro::Task<> updateMarkdownSectionOrder(QString caseId, QList<QString> headers,
                                                     QString reportId);

    virtual QCoro::Task<QList<Conversation>> getConversations(QString caseId);
    virtual QCoro::Task<std::optional<QString>> createConversation(QString caseId, QString name,
                                                                   QString reportId);
    virtual QCoro::Task<std::optional<QString>> updateConversation(QString caseId, QString conversationId,
                                                                   QString name, QString reportId);
    // Oldest first.
    virtual QCoro::Task<QList<ChatMessagePtr>> getChatMessages(QString caseId, QString conversationId);
    virtual std::optional<QuestionMessage>
    newQuestionMessage(const QString &caseId, const QString &conversationId, const QString &message,
                       const QString &questionId, const QString &reportId) const;

    // The case's folders first, then the user's own; a user folder of a case folder's path takes that
    // folder's place. Folders without ready files are left out. Fails when either request fails.
    virtual QCoro::Task<MentionFiles> getUserAndCaseFiles(QString caseId);
    // Absent unless the file exists and has its raw text.
    virtual QCoro::Task<std::optional<FileEntity>> getSourceFile(QString fileId);

    // Sends one report question frame. Without a channel it throws; without a token or a user nothing is
    // sent. True when the frame went out.
    virtual QCoro::Task<bool> sendWSMessage(QString caseId, QString conversationId, QString message,
                                            QString questionId, QString reportId);

    static QString notSignedInText();

private:
    std::optional<QString> userId() const;
    QString requireUser() const;

    std::shared_ptr<ReportApi> m_reports;
    std::shared_ptr<DocumentApi> m_documents;
    std::shared_ptr<ChatApi> m_chat;
    std::shared_ptr<FirebaseProvider> m_firebase;
};

} // namespace vesparo
