#pragma once

#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/conversation.h"
#include "domain/entities/documents/file_entity.h"
#include "domain/entities/report/report_entity.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace vesparo {

class ChatApi;
class DocumentApi;
class FirebaseProvider;
class ReportApi;

// Folder path to its ready files, in the order the folders were first met.
using MentionFiles = QList<std::pair<QString, QList<FileEntity>>>;

// The report detail's way to the service: one report, its sections, the report's conversations and the
// files the report chat may mention. Keeps no business data. The user id is read at every call; without
// one, reads make no request and give their empty result.
class ReportDetailRepository {
public:
    ReportDetailRepository(std::shared_ptr<ReportApi> reports, std::shared_ptr<DocumentApi> documents,
                           std::shared_ptr<ChatApi> chat, std::shared_ptr<FirebaseProvider> firebase);
    virtual ~ReportDetailRepository() = default;

    virtual QCoro::Task<std::optional<ReportEntity>> getReportDetail(QString caseId, QString reportId);
    // The writes throw without a signed-in user: a change that was never sent must not be reported as made.
    virtual QCoro::Task<> upsertMarkdownSection(QString caseId, QString markdown, QString reportId,
                                                QString header);
    virtual QCoro::Task<> deleteMarkdownSection(QString caseId, QString reportId, QString header);
    virtual QCoro::Task<> updateMarkdownSectionOrder(QString caseId, QList<QString> headers,
                                                     QString reportId);

    QCoro::Task<QList<Conversation>> getConversations(QString caseId);
    QCoro::Task<std::optional<QString>> createConversation(QString caseId, QString name, QString reportId);
    QCoro::Task<std::optional<QString>> updateConversation(QString caseId, QString conversationId,
                                                           QString name, QString reportId);
    // Oldest first.
    QCoro::Task<QList<ChatMessagePtr>> getChatMessages(QString caseId, QString conversationId);
    std::optional<QuestionMessage> newQuestionMessage(const QString &caseId, const QString &conversationId,
                                                      const QString &message, const QString &questionId,
                                                      const QString &reportId) const;

    // The case's folders first, then the user's own; a user folder of a case folder's path takes that
    // folder's place. Folders without ready files are left out. Fails when either request fails.
    virtual QCoro::Task<MentionFiles> getUserAndCaseFiles(QString caseId);
    // Absent unless the file exists and has its raw text.
    virtual QCoro::Task<std::optional<FileEntity>> getSourceFile(QString fileId);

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
