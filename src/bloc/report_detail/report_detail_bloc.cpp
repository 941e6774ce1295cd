#include "bloc/report_detail/report_detail_bloc.h"

#include "core/clock.h"
#include "core/json.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/stale_copy.h"
#include "data/repositories/report_detail_repository.h"

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

namespace {

// The pause before a chosen section shows, so that the content area can show its busy veil first.
constexpr std::chrono::milliseconds kSelectPause{50};

bool isChatEvent(const ReportDetailEvent &event)
{
    return std::visit(
        Overloaded{
            [](const StartTallixEvent &) { return true; }, [](const ExitTallixEvent &) { return true; },
            [](const SaveChatInputStateEvent &) { return true; },
            [](const AskQuestionEvent &) { return true; }, [](const StopQuestionEvent &) { return true; },
            [](const RestartConversationEvent &) { return true; }, [](const RefreshEvent &) { return true; },
            [](const PollMessagesEvent &) { return true; }, [](const ChannelEndedEvent &) { return true; },
            [](const auto &) { return false; }},
        event);
}

} // namespace

ReportDetailBloc::ReportDetailBloc(std::shared_ptr<ReportDetailRepository> repository,
                                   std::shared_ptr<Clock> clock)
    : Bloc(u"ReportDetailBloc"_s, ReportDetailInitial{}, EventOrder::Concurrent)
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
    , m_chat(m_repository, this,
             {.progress = ProgressPlacement::Beside,
              .accepts = [this](const QString &conversationId) { return conversationId == m_conversationId; },
              .changed =
                  [this](const QString &conversationId, bool isAnswering, std::optional<QString> reason) {
                      add(RefreshEvent{conversationId, isAnswering, std::move(reason)});
                  },
              .ended = [this](const QString &error) { add(ChannelEndedEvent{error}); }})
{}

QString ReportDetailBloc::newSectionContent() { return u"New section content"_s; }

void ReportDetailBloc::reorder(int oldIndex, int newIndex, QList<QString> &list)
{
    const auto size = list.size();
    if (oldIndex < 0 || oldIndex >= size || newIndex < 0 || newIndex > size)
        return;
    const QString moved = list.takeAt(oldIndex);
    list.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
}

std::optional<int> ReportDetailBloc::selectionAfterDelete(std::optional<int> selected, int deletedIndex,
                                                          int count)
{
    if (count <= 0)
        return std::nullopt;
    if (!selected)
        return selected;
    if (deletedIndex == *selected)
        return *selected < count ? std::max(*selected - 1, 0) : count - 1;
    if (deletedIndex < *selected)
        return *selected - 1;
    return selected;
}

QByteArray ReportDetailBloc::questionSizeCheck(const QString &caseId, const QString &reportId,
                                               const QString &message, const QString &questionId)
{
    // Measured with a throw-away conversation id: the real one may not exist yet.
    return JsonMap{{u"case_id"_s, caseId},
                   {u"conversation_id"_s, chat::newQuestionId()},
                   {u"report_id"_s, reportId},
                   {u"message"_s, message},
                   {u"question_id"_s, questionId}}
        .toJson();
}

QCoro::Task<> ReportDetailBloc::onEvent(ReportDetailEvent event)
{
    // Built before the wait: a braced temporary inside a co_await expression is destroyed twice by GCC 12.
    const Overloaded handlers{
        [this](LoadReportDetailEvent &e) { return on(std::move(e)); },
        [this](SelectSectionEvent &e) { return on(std::move(e)); },
        [this](AddMarkdownSectionEvent &e) { return on(std::move(e)); },
        [this](EditMarkdownSectionEvent &e) { return on(std::move(e)); },
        [this](FinishEditingMarkdownSectionEvent &e) { return on(std::move(e)); },
        [this](CancelEditMarkdownSectionEvent &e) { return on(std::move(e)); },
        [this](DeleteMarkdownSectionEvent &e) { return on(std::move(e)); },
        [this](StartReorderEvent &e) { return on(std::move(e)); },
        [this](ChangeOrderEvent &e) { return on(std::move(e)); },
        [this](FinishReorderEvent &e) { return on(std::move(e)); },
        [this](CancelReorderEvent &e) { return on(std::move(e)); },
        [this](SelectSourceFileEvent &e) { return on(std::move(e)); },
        [this](CloseSourceFileEvent &e) { return on(std::move(e)); },
        [this](StartTallixEvent &e) { return on(std::move(e)); },
        [this](ExitTallixEvent &e) { return on(std::move(e)); },
        [this](SaveChatInputStateEvent &e) { return on(std::move(e)); },
        [this](AskQuestionEvent &e) { return on(std::move(e)); },
        [this](StopQuestionEvent &e) { return on(std::move(e)); },
        [this](RestartConversationEvent &e) { return on(std::move(e)); },
        [this](RefreshEvent &e) { return on(std::move(e)); },
        [this](PollMessagesEvent &e) { return on(std::move(e)); },
        [this](ChannelEndedEvent &e) { return on(std::move(e)); },
    };
    const bool chat = isChatEvent(event);
    const auto *adding = std::get_if<AddMarkdownSectionEvent>(&event);
    const std::optional<AddMarkdownSectionEvent> add = adding ? std::optional(*adding) : std::nullopt;
    std::exception_ptr failure;
    try {
        co_await std::visit(handlers, event);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    m_isAnswering = false;
    emit(ReportDetailErrorState{failure, chat, std::nullopt, add});
    // The screens go back to the report as the failure left it.
    emitLoaded();
}

QList<QString> ReportDetailBloc::sectionHeaders() const
{
    QList<QString> headers;
    headers.reserve(m_sections.size());
    for (const auto &section : m_sections)
        headers.append(section.header);
    return headers;
}

std::optional<QString> ReportDetailBloc::storedSection(const std::optional<ReportEntity> &report,
                                                       const QString &header)
{
    if (!report)
        return std::nullopt;
    for (const auto &section : report->markdown) {
        if (section.header == header)
            return section.markdown;
    }
    return std::nullopt;
}

QList<QString> ReportDetailBloc::displayedHeaderList() const
{
    return m_isReordering ? m_reorderList : sectionHeaders();
}

ReportDetailLoadedState ReportDetailBloc::currentLoadedState(OneShot oneShot)
{
    ReportDetailLoadedState state;
    state.mentionFiles = m_mentionFiles;
    state.report = m_report;
    state.markdownSections = m_sections;
    state.displayedHeaders = displayedHeaderList();
    state.selectedSectionIndex = m_selectedIndex;
    state.sourceFile = m_sourceFile;
    state.isEditing = m_isEditing;
    state.sourceFilePage = m_sourceFilePage;
    state.isReordering = m_isReordering;
    state.showTallix = m_showTallix;
    if (m_conversationId) {
        state.messages = m_chat.messages(*m_conversationId);
        state.researchMessage = m_chat.progress(*m_conversationId);
    }
    state.currentQuestionId = m_currentQuestionId;
    state.loadingReportDetail = std::move(oneShot.loadingReportDetail);
    state.loadingSourceFile = oneShot.loadingSourceFile;
    state.sourceFileFailure = oneShot.sourceFileFailure;
    state.finishedMarkdownUpdate = oneShot.finishedMarkdownUpdate;
    state.savingSectionOrder = oneShot.savingSectionOrder;
    state.finishedSectionReorder = oneShot.finishedSectionReorder;
    state.deletedMarkdownSection = oneShot.deletedMarkdownSection;
    state.markdownSectionBusy = oneShot.markdownSectionBusy;
    state.addingMarkdownSection = oneShot.addingMarkdownSection;
    state.addedMarkdownSection = oneShot.addedMarkdownSection;
    state.updatingHeader = std::move(oneShot.updatingHeader);
    state.deletingHeader = std::move(oneShot.deletingHeader);
    state.sectionChangedElsewhere = std::move(oneShot.sectionChangedElsewhere);
    state.sectionHeaderTaken = std::move(oneShot.sectionHeaderTaken);
    state.deleteChangedElsewhere = std::move(oneShot.deleteChangedElsewhere);
    state.orderNotSaved = std::move(oneShot.orderNotSaved);
    state.isAnswering = m_isAnswering;
    state.isAwaitingAnswer = m_isAwaitingAnswer;
    state.isLoading = m_isLoading;
    state.connecting = oneShot.connecting;
    state.conversationUpdated = oneShot.conversationUpdated;
    state.acceptedQuestion = std::move(oneShot.acceptedQuestion);
    state.timestamp = m_clock->now();
    state.serial = ++m_serial;
    state.chatInputText = m_chatInputText;
    state.chatInputMentions = m_chatInputMentions;
    state.chatInputOffset = m_chatInputOffset;
    return state;
}

void ReportDetailBloc::clearAll(bool sameReport)
{
    m_report.reset();
    m_sections.clear();
    m_reorderList.clear();
    m_selectedIndex.reset();
    m_sourceFile.reset();
    m_sourceFilePage.reset();
    m_isEditing = false;
    m_isReordering = false;
    m_showTallix = false;
    m_mentionFiles.clear();
    if (sameReport)
        return;
    m_caseId.reset();
    m_reportId.reset();
    m_chat.disconnect();
    m_chat.clear();
    m_isAnswering = false;
    m_isAwaitingAnswer = false;
    m_conversationId.reset();
    m_currentQuestionId.reset();
    m_chatInputText.clear();
    m_chatInputMentions.clear();
    m_chatInputOffset = 0;
}

QCoro::Task<std::optional<ReportEntity>> ReportDetailBloc::loadReportDetail(bool syncList)
{
    if (!m_caseId || !m_reportId)
        co_return std::nullopt;
    const QString caseId = *m_caseId;
    const QString reportId = *m_reportId;
    auto report = co_await m_repository->getReportDetail(caseId, reportId);
    // Another report was opened meanwhile: this answer is not the shown report's.
    if (m_caseId != caseId || m_reportId != reportId)
        co_return std::nullopt;
    if (report) {
        m_report = report;
        m_sections = report->markdown;
        if (syncList)
            m_reorderList = sectionHeaders();
    }
    co_return report;
}

QCoro::Task<> ReportDetailBloc::on(LoadReportDetailEvent event)
{
    m_isLoading = true;
    emitLoaded({.loadingReportDetail = event.reportId});
    const bool sameReport = m_caseId == event.caseId && m_reportId == event.reportId;
    clearAll(sameReport);
    m_caseId = event.caseId;
    m_reportId = event.reportId;
    const auto report = co_await loadReportDetail(false);
    if (m_caseId != event.caseId || m_reportId != event.reportId)
        co_return;
    m_report = report;
    if (!m_sections.isEmpty())
        m_selectedIndex = 0;
    emitLoaded();
    if (!sameReport) {
        co_await loadReportConversation(event.caseId, event.reportId);
        if (m_caseId != event.caseId || m_reportId != event.reportId)
            co_return;
    }
    auto files = co_await m_repository->getUserAndCaseFiles(event.caseId);
    if (m_caseId != event.caseId || m_reportId != event.reportId)
        co_return;
    m_mentionFiles = std::move(files);
    m_isLoading = false;
    emitLoaded();
}

QCoro::Task<> ReportDetailBloc::on(SelectSectionEvent event)
{
    if (m_selectedIndex == event.index || event.index < 0 || event.index >= m_sections.size())
        co_return;
    emitLoaded({.markdownSectionBusy = true});
    co_await m_clock->sleep(kSelectPause);
    if (event.index >= m_sections.size())
        co_return;
    m_selectedIndex = event.index;
    m_isEditing = false;
    emitLoaded();
}

QCoro::Task<> ReportDetailBloc::on(AddMarkdownSectionEvent event)
{
    if (!m_reportId || !m_caseId)
        co_return;
    emitLoaded({.addingMarkdownSection = true});
    const QString text =
        u"# "_s + event.header + u"\n\n"_s + (event.content ? *event.content : newSectionContent());
    // A write under a header replaces the section of that header: the headers the page shows may be older
    // than the service's. The report shown takes the stored copy too, so the refusal names what is there.
    const QString caseId = *m_caseId;
    const QString reportId = *m_reportId;
    const auto report = co_await loadReportDetail(true);
    if (m_caseId != caseId || m_reportId != reportId)
        co_return;
    if (report && stale_copy::judge<QString>(std::nullopt, text, storedSection(report, event.header)) ==
                      stale_copy::Verdict::taken) {
        emitLoaded({.sectionHeaderTaken = SectionHeaderTaken{event.header, event.content}});
        co_return;
    }
    co_await m_repository->upsertMarkdownSection(caseId, text, reportId, event.header);
    co_await loadReportDetail(true);
    emitLoaded({.addedMarkdownSection = true});
}

QCoro::Task<> ReportDetailBloc::on(EditMarkdownSectionEvent)
{
    m_isEditing = true;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(FinishEditingMarkdownSectionEvent event)
{
    if (!m_reportId || !m_caseId)
        co_return;
    emitLoaded({.updatingHeader = event.header});
    if (event.expectedMarkdown || event.expectGone) {
        // The stored section as it is now; the report shown takes it too, so that what the user is asked
        // about is what the page behind shows.
        const auto report = co_await loadReportDetail(true);
        if (report) {
            const auto stored = storedSection(report, event.header);
            const auto base = event.expectGone ? std::nullopt : event.expectedMarkdown;
            if (stale_copy::judge<QString>(base, event.markdown, stored) != stale_copy::Verdict::write) {
                emitLoaded({.sectionChangedElsewhere = SectionChangedElsewhere{event.header, stored}});
                co_return;
            }
        }
    }
    co_await m_repository->upsertMarkdownSection(*m_caseId, event.markdown, *m_reportId, event.header);
    co_await loadReportDetail(true);
    m_isEditing = false;
    emitLoaded({.finishedMarkdownUpdate = true});
}

QCoro::Task<> ReportDetailBloc::on(CancelEditMarkdownSectionEvent)
{
    m_isEditing = false;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(DeleteMarkdownSectionEvent event)
{
    if (!m_reportId || !m_caseId || !m_selectedIndex || m_sections.isEmpty())
        co_return;
    emitLoaded({.deletingHeader = event.header});
    const auto before = std::find_if(m_sections.cbegin(), m_sections.cend(),
                                     [&](const auto &section) { return section.header == event.header; });
    const int deletedIndex = before == m_sections.cend() ? 0 : int(before - m_sections.cbegin());
    // What the user saw and chose to delete; the stored section is judged against it, so that a text
    // another person saved meanwhile is not deleted unseen.
    const std::optional<QString> base =
        event.expectedMarkdown
            ? event.expectedMarkdown
            : (before == m_sections.cend() ? std::nullopt : std::optional(before->markdown));
    const QString caseId = *m_caseId;
    const QString reportId = *m_reportId;
    const auto report = co_await loadReportDetail(true);
    if (m_caseId != caseId || m_reportId != reportId)
        co_return;
    const auto stored = storedSection(report, event.header);
    const auto verdict =
        report ? stale_copy::judge<QString>(base, std::nullopt, stored) : stale_copy::Verdict::write;
    if (verdict == stale_copy::Verdict::changed) {
        emitLoaded({.deleteChangedElsewhere = DeleteChangedElsewhere{event.header, *stored}});
        co_return;
    }
    // Already gone (another person deleted it): what the user asked for holds, and there is nothing to send.
    if (!report || stored) {
        co_await m_repository->deleteMarkdownSection(caseId, reportId, event.header);
        co_await loadReportDetail(true);
    }
    m_selectedIndex = selectionAfterDelete(m_selectedIndex, deletedIndex, int(m_sections.size()));
    emitLoaded({.deletedMarkdownSection = true});
}

QCoro::Task<> ReportDetailBloc::on(StartReorderEvent)
{
    m_isReordering = true;
    m_reorderList = sectionHeaders();
    m_reorderBase = m_reorderList;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(ChangeOrderEvent event)
{
    reorder(event.oldIndex, event.newIndex, m_reorderList);
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(FinishReorderEvent event)
{
    // Only an order made in reorder mode over the sections as they are now is saved: anything else
    // (a stray Finish after a load left the list empty, or sections that changed meanwhile) would
    // drop or invent sections on the service.
    if (!m_isReordering || !stale_copy::sameItems(m_reorderList, sectionHeaders())) {
        co_await on(CancelReorderEvent{});
        co_return;
    }
    if (!m_reportId || !m_caseId)
        co_return;
    emitLoaded({.savingSectionOrder = true});
    const QList<QString> mine = m_reorderList;
    const QList<QString> base = event.expectedOrder.value_or(m_reorderBase);
    // The order names every stored section: one list older than the service's is refused by it, and the
    // order the user made would be lost unexplained. Read directly, so the list being ordered stays.
    const QString caseId = *m_caseId;
    const QString reportId = *m_reportId;
    const auto report = co_await m_repository->getReportDetail(caseId, reportId);
    if (m_caseId != caseId || m_reportId != reportId || !m_isReordering)
        co_return;
    if (report) {
        QList<QString> stored;
        for (const auto &section : report->markdown)
            stored.append(section.header);
        const bool sameSections = stale_copy::sameItems(base, stored);
        if (!sameSections ||
            stale_copy::judge<QList<QString>>(base, mine, stored) == stale_copy::Verdict::changed) {
            // The page shows the stored report, the same section still selected where it is kept.
            const QString selected = m_selectedIndex && *m_selectedIndex < m_sections.size()
                                         ? m_sections.at(*m_selectedIndex).header
                                         : QString();
            m_report = report;
            m_sections = report->markdown;
            const auto kept = stored.indexOf(selected);
            m_selectedIndex = kept >= 0              ? std::optional<int>(int(kept))
                              : m_sections.isEmpty() ? std::nullopt
                                                     : std::optional<int>(0);
            const auto why =
                sameSections ? OrderNotSaved::Why::orderChanged : OrderNotSaved::Why::sectionsChanged;
            // Sections added or removed: the order made is of other sections, and reordering ends. An order
            // saved meanwhile: reordering goes on while the user is asked.
            if (!sameSections) {
                m_isReordering = false;
                m_reorderList = sectionHeaders();
            }
            emitLoaded({.orderNotSaved = OrderNotSaved{why, stored}});
            co_return;
        }
    }
    m_isReordering = false;
    co_await m_repository->updateMarkdownSectionOrder(caseId, mine, reportId);
    co_await loadReportDetail(true);
    emitLoaded({.finishedSectionReorder = true});
}

QCoro::Task<> ReportDetailBloc::on(CancelReorderEvent)
{
    m_isReordering = false;
    m_reorderList = sectionHeaders();
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(SelectSourceFileEvent event)
{
    m_sourceFile.reset();
    m_sourceFilePage.reset();
    emitLoaded({.loadingSourceFile = true});
    const quint64 asked = ++m_sourceFileRequest;
    std::optional<FileEntity> file;
    std::exception_ptr failure;
    try {
        file = co_await m_repository->getSourceFile(event.fileId);
    } catch (...) {
        failure = std::current_exception();
    }
    // A later citation was followed meanwhile: its file is the one to show, and this one's failure is
    // no longer news.
    if (asked != m_sourceFileRequest)
        co_return;
    // A file that could not be fetched concerns its panel alone: the report stays as it is.
    m_sourceFile = std::move(file);
    m_sourceFilePage = failure ? std::nullopt : std::optional<int>(event.page);
    emitLoaded({.sourceFileFailure = failure});
}

QCoro::Task<> ReportDetailBloc::on(CloseSourceFileEvent)
{
    ++m_sourceFileRequest;
    m_sourceFile.reset();
    m_sourceFilePage.reset();
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(StartTallixEvent)
{
    m_showTallix = true;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(ExitTallixEvent)
{
    m_showTallix = false;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(SaveChatInputStateEvent event)
{
    m_chatInputText = std::move(event.text);
    m_chatInputMentions = std::move(event.mentions);
    m_chatInputOffset = event.cursorOffset;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::loadReportConversation(QString caseId, QString reportId)
{
    const auto conversations = co_await m_repository->getConversations(caseId);
    if (m_caseId != caseId || m_reportId != reportId)
        co_return;
    const auto found = std::find_if(conversations.cbegin(), conversations.cend(),
                                    [&](const Conversation &c) { return c.reportId == reportId; });
    if (found == conversations.cend())
        co_return;
    m_conversationId = found->conversationId;
    co_await loadMessages(caseId, found->conversationId);
}

QCoro::Task<> ReportDetailBloc::loadMessages(QString caseId, QString conversationId)
{
    auto messages = co_await m_repository->getChatMessages(caseId, conversationId);
    // Another report was opened meanwhile: its chat is not this history's.
    if (m_caseId != caseId)
        co_return;
    const bool empty = messages.isEmpty();
    m_chat.setMessages(conversationId, std::move(messages));
    if (empty)
        co_return;
    // An overdue question is marked unanswered and not waited for: the view would poll it for ever.
    const bool open = m_chat.awaitsLastQuestion(conversationId, m_clock->now());
    m_isAnswering = open;
    m_isAwaitingAnswer = open;
}

QCoro::Task<> ReportDetailBloc::on(AskQuestionEvent event)
{
    if (!m_reportId || !m_caseId)
        co_return;
    const QString caseId = *m_caseId;
    const QString reportId = *m_reportId;
    const QString questionId = chat::newQuestionId();
    // Until its frame is on its way nothing of the question has been sent: a failure up to there gives
    // its text back to the chat's input.
    std::optional<QString> existing;
    QString conversationId;
    std::exception_ptr refused;
    try {
        if (chat::isTooLarge(questionSizeCheck(caseId, reportId, event.message, questionId)))
            throw MessageError(QString::fromLatin1(chat::kMessageTooLarge));
        emitLoaded({.connecting = true});

        co_await m_chat.ensureConnected();

        existing = m_conversationId;
        if (existing) {
            conversationId = *existing;
        } else {
            const auto created = co_await m_repository->createConversation(
                caseId, chat::conversationName(event.message, false), reportId);
            if (!created || created->isEmpty())
                throw MessageError(u"The conversation could not be created."_s);
            conversationId = *created;
        }
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        m_isAnswering = false;
        emit(ReportDetailErrorState{refused, true, event.message});
        emitLoaded();
        co_return;
    }
    if (m_caseId != caseId || m_reportId != reportId)
        co_return;

    m_isAwaitingAnswer = false;
    m_currentQuestionId = questionId;
    // Started before the local question is shown and awaited after: a question that never left must not
    // be shown as being answered.
    auto sending = m_repository->sendWSMessage(caseId, conversationId, event.message, questionId, reportId);
    if (const auto question =
            m_repository->newQuestionMessage(caseId, conversationId, event.message, questionId, reportId))
        m_chat.append(conversationId, std::make_shared<QuestionMessage>(*question));
    m_conversationId = conversationId;
    m_isAnswering = true;
    emitLoaded();
    // Named before the test: GCC 12 corrupts the resume of `if (!co_await …)`.
    const bool sent = co_await std::move(sending);
    if (!sent)
        throw MessageError(u"The question could not be sent. Please sign in again and retry."_s);
    // Once its frame is out the question is the service's: nothing of it is kept for the chat's input.
    emitLoaded({.acceptedQuestion = event.message});

    if (existing)
        co_await m_repository->updateConversation(caseId, conversationId,
                                                  chat::conversationName(event.message, false), reportId);
    m_chatInputText.clear();
    m_chatInputMentions.clear();
    m_chatInputOffset = 0;
    emitLoaded();
}

QCoro::Task<> ReportDetailBloc::on(StopQuestionEvent event)
{
    if (event.questionId)
        m_chat.stop(*event.questionId);
    m_chat.letGoAll();
    m_isAnswering = false;
    m_isAwaitingAnswer = false;
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(RestartConversationEvent)
{
    m_conversationId.reset();
    m_chat.letGoAll();
    emitLoaded();
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(RefreshEvent event)
{
    m_isAnswering = event.isAnswering;
    emitLoaded({.conversationUpdated = !event.reason.has_value()});
    co_return;
}

QCoro::Task<> ReportDetailBloc::on(PollMessagesEvent)
{
    if (m_conversationId && m_caseId)
        co_await loadMessages(*m_caseId, *m_conversationId);
    emitLoaded();
}

QCoro::Task<> ReportDetailBloc::on(ChannelEndedEvent)
{
    // An answer cannot arrive over a connection that is gone: the question sent over it stops being
    // answered, with an error, and what came of its answer stays, marked as incomplete (a question no
    // answer had begun for is marked as unanswered). A question only
    // known from the history is left to the polling.
    if (!m_isAnswering || !m_currentQuestionId)
        co_return;
    if (m_conversationId)
        m_chat.interrupt(*m_conversationId);
    m_chat.interruptAll();
    std::rethrow_exception(ChatEngine::connectionLost());
}

} // namespace vesparo
