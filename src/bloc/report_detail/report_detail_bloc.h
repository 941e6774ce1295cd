#pragma once

#include "bloc/report_detail/report_detail_event.h"
#include "bloc/report_detail/report_detail_state.h"
#include "core/bloc.h"
#include "data/services/chat_engine.h"

#include <memory>

namespace vesparo {

class Clock;
class ReportDetailRepository;

namespace report_detail {
// The one-shot values of one emission; each unset unless named.
struct OneShot {
    std::optional<QString> loadingReportDetail{};
    bool loadingSourceFile = false;
    std::exception_ptr sourceFileFailure{};
    bool finishedMarkdownUpdate = false;
    bool savingSectionOrder = false;
    bool finishedSectionReorder = false;
    bool deletedMarkdownSection = false;
    bool markdownSectionBusy = false;
    bool addingMarkdownSection = false;
    bool addedMarkdownSection = false;
    std::optional<QString> updatingHeader{};
    std::optional<QString> deletingHeader{};
    std::optional<SectionChangedElsewhere> sectionChangedElsewhere{};
    std::optional<SectionHeaderTaken> sectionHeaderTaken{};
    std::optional<DeleteChangedElsewhere> deleteChangedElsewhere{};
    std::optional<OrderNotSaved> orderNotSaved{};
    bool connecting = false;
    bool conversationUpdated = false;
    std::optional<QString> acceptedQuestion{};
};
} // namespace report_detail

// The opened report of one case shell: its sections, which one is selected, edited or being re-ordered,
// the section operations and the source file a citation opened. One holder per shell, reused for every
// report opened in it. Events are handled concurrently: each starts as it arrives and they interleave at
// every wait for the service, sharing the kept fields.
class ReportDetailBloc final
    : public Bloc<report_detail::ReportDetailEvent, report_detail::ReportDetailState> {
public:
    ReportDetailBloc(std::shared_ptr<ReportDetailRepository> repository, std::shared_ptr<Clock> clock);

    // The text of a section added without content, under its heading.
    static QString newSectionContent();
    // Moves one entry as a drop in the list does; indices out of range leave the list as it is.
    static void reorder(int oldIndex, int newIndex, QList<QString> &list);
    // Where the selection goes after the section at `deletedIndex` was deleted, `count` sections remaining.
    static std::optional<int> selectionAfterDelete(std::optional<int> selected, int deletedIndex, int count);
    // The compact JSON a report question is measured by against the size limit.
    static QByteArray questionSizeCheck(const QString &caseId, const QString &reportId,
                                        const QString &message, const QString &questionId);

protected:
    QCoro::Task<> onEvent(report_detail::ReportDetailEvent event) override;

private:
    QCoro::Task<> on(report_detail::LoadReportDetailEvent event);
    QCoro::Task<> on(report_detail::SelectSectionEvent event);
    QCoro::Task<> on(report_detail::AddMarkdownSectionEvent event);
    QCoro::Task<> on(report_detail::EditMarkdownSectionEvent event);
    QCoro::Task<> on(report_detail::FinishEditingMarkdownSectionEvent event);
    QCoro::Task<> on(report_detail::CancelEditMarkdownSectionEvent event);
    QCoro::Task<> on(report_detail::DeleteMarkdownSectionEvent event);
    QCoro::Task<> on(report_detail::StartReorderEvent event);
    QCoro::Task<> on(report_detail::ChangeOrderEvent event);
    QCoro::Task<> on(report_detail::FinishReorderEvent event);
    QCoro::Task<> on(report_detail::CancelReorderEvent event);
    QCoro::Task<> on(report_detail::SelectSourceFileEvent event);
    QCoro::Task<> on(report_detail::CloseSourceFileEvent event);
    QCoro::Task<> on(report_detail::StartTallixEvent event);
    QCoro::Task<> on(report_detail::ExitTallixEvent event);
    QCoro::Task<> on(report_detail::SaveChatInputStateEvent event);
    QCoro::Task<> on(report_detail::AskQuestionEvent event);
    QCoro::Task<> on(report_detail::StopQuestionEvent event);
    QCoro::Task<> on(report_detail::RestartConversationEvent event);
    QCoro::Task<> on(report_detail::RefreshEvent event);
    QCoro::Task<> on(report_detail::PollMessagesEvent event);
    QCoro::Task<> on(report_detail::ChannelEndedEvent event);

    QCoro::Task<> loadReportConversation(QString caseId, QString reportId);
    QCoro::Task<> loadMessages(QString caseId, QString conversationId);

    QCoro::Task<std::optional<ReportEntity>> loadReportDetail(bool syncList);
    QList<QString> sectionHeaders() const;
    // The stored section of that header in `report`, none when it holds none.
    static std::optional<QString> storedSection(const std::optional<ReportEntity> &report,
                                                const QString &header);
    QList<QString> displayedHeaderList() const;
    void clearAll(bool sameReport);
    report_detail::ReportDetailLoadedState currentLoadedState(report_detail::OneShot oneShot = {});
    void emitLoaded(report_detail::OneShot oneShot = {}) { emit(currentLoadedState(std::move(oneShot))); }

    std::shared_ptr<ReportDetailRepository> m_repository;
    std::shared_ptr<Clock> m_clock;

    std::optional<QString> m_caseId;
    std::optional<QString> m_reportId;
    std::optional<ReportEntity> m_report;
    QList<MarkdownSection> m_sections;
    QList<QString> m_reorderList;
    // The order as stored when reordering began: what a new order is judged against before it is saved.
    QList<QString> m_reorderBase;
    std::optional<int> m_selectedIndex;
    std::optional<FileEntity> m_sourceFile;
    std::optional<int> m_sourceFilePage;
    bool m_isEditing = false;
    bool m_isReordering = false;
    bool m_showTallix = false;
    MentionFiles m_mentionFiles;
    bool m_isLoading = true;
    quint64 m_serial = 0;
    quint64 m_sourceFileRequest = 0;

    // The chat's share of the kept fields. The engine takes the frames of the open conversation only and
    // keeps its progress text beside the messages.
    ChatEngine m_chat;
    bool m_isAnswering = false;
    bool m_isAwaitingAnswer = false;
    std::optional<QString> m_conversationId;
    std::optional<QString> m_currentQuestionId;
    QString m_chatInputText;
    QList<report_detail::ChatInputMention> m_chatInputMentions;
    int m_chatInputOffset = 0;
};

} // namespace vesparo
