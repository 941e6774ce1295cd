#pragma once

#include "bloc/report_detail/report_detail_event.h"
#include "data/repositories/report_detail_repository.h"
#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/user_message.h"
#include "domain/entities/documents/file_entity.h"
#include "domain/entities/report/report_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo::report_detail {

struct ReportDetailInitial {
    bool operator==(const ReportDetailInitial &) const = default;
};

// A handler failed; a loaded state follows at once. `chat` marks a failure of the report's chat (a
// question, a poll, a dropped socket), which concerns the chat alone, not the report or its editor.
// `unsentQuestion` is the text of a question refused before anything of it was sent, for the chat's input
// to take back.
struct ReportDetailErrorState {
    std::exception_ptr error;
    bool chat = false;
    std::optional<QString> unsentQuestion;
    // The new section that failed, when it was one: nothing of it was stored, and its window keeps it.
    std::optional<AddMarkdownSectionEvent> failedAdd{};
    bool operator==(const ReportDetailErrorState &) const = default;
};

// A save that found its section changed by someone else since the editor opened it, and so sent nothing.
// `storedMarkdown` is the section's text as stored now; absent when the section is gone.
struct SectionChangedElsewhere {
    QString header;
    std::optional<QString> storedMarkdown;
    bool operator==(const SectionChangedElsewhere &) const = default;
};

// An add that found a section of that header already stored (another person added it meanwhile), and so
// wrote nothing; `content` is the text the add carried, absent for the placeholder.
struct SectionHeaderTaken {
    QString header;
    std::optional<QString> content;
    bool operator==(const SectionHeaderTaken &) const = default;
};

// A delete that found the section changed by another person since the page showed it, and so deleted
// nothing.
struct DeleteChangedElsewhere {
    QString header;
    QString storedMarkdown;
    bool operator==(const DeleteChangedElsewhere &) const = default;
};

// Why a new order was not saved. `sectionsChanged`: sections were added or removed since reordering began;
// reorder mode has ended with the report reloaded. `orderChanged`: another person saved another order
// meanwhile (`storedOrder`); reorder mode goes on until the user answers.
struct OrderNotSaved {
    enum class Why { sectionsChanged, orderChanged };
    Why why = Why::sectionsChanged;
    QList<QString> storedOrder;
    bool operator==(const OrderNotSaved &) const = default;
};

// The whole picture of the opened report. The one-shot fields (`loadingReportDetail` to
// `orderNotSaved`, `connecting`, `conversationUpdated`, `acceptedQuestion`) hold only in the one emission
// that reports them; `serial` makes every emission differ from the one before, so none is dropped as a
// repeat.
struct ReportDetailLoadedState {
    MentionFiles mentionFiles;
    std::optional<ReportEntity> report;
    QList<MarkdownSection> markdownSections;
    // The reorder list while reordering, otherwise the sections' headers.
    QList<QString> displayedHeaders;
    std::optional<int> selectedSectionIndex;
    std::optional<FileEntity> sourceFile;
    bool isEditing = false;
    std::optional<int> sourceFilePage;
    bool isReordering = false;
    bool showTallix = false;
    QList<ChatMessagePtr> messages;
    ChatMessagePtr researchMessage;
    std::optional<QString> currentQuestionId;
    // The id of the report being loaded, only in the first emission of a load.
    std::optional<QString> loadingReportDetail;
    bool loadingSourceFile = false;
    // Why the cited file asked for could not be shown (one-shot). Unlike a failure of the report's own
    // work it is no `ReportDetailErrorState`: the user stays with the report.
    std::exception_ptr sourceFileFailure;
    bool finishedMarkdownUpdate = false;
    bool savingSectionOrder = false;
    bool finishedSectionReorder = false;
    bool deletedMarkdownSection = false;
    bool markdownSectionBusy = false;
    bool addingMarkdownSection = false;
    bool addedMarkdownSection = false;
    std::optional<QString> updatingHeader;
    std::optional<QString> deletingHeader;
    std::optional<SectionChangedElsewhere> sectionChangedElsewhere;
    std::optional<SectionHeaderTaken> sectionHeaderTaken;
    std::optional<DeleteChangedElsewhere> deleteChangedElsewhere;
    std::optional<OrderNotSaved> orderNotSaved;
    bool isAnswering = false;
    bool isAwaitingAnswer = false;
    bool isLoading = false;
    bool connecting = false;
    bool conversationUpdated = false;
    // The question whose frame went out, in the emission right after: the service has it.
    std::optional<QString> acceptedQuestion;
    QDateTime timestamp;
    quint64 serial = 0;
    QString chatInputText;
    QList<ChatInputMention> chatInputMentions;
    int chatInputOffset = 0;

    // The selected section, when the selection points at one.
    const MarkdownSection *selectedSection() const
    {
        if (!selectedSectionIndex || *selectedSectionIndex < 0 ||
            *selectedSectionIndex >= markdownSections.size())
            return nullptr;
        return &markdownSections.at(*selectedSectionIndex);
    }

    bool operator==(const ReportDetailLoadedState &) const = default;
};

using ReportDetailState = std::variant<ReportDetailInitial, ReportDetailLoadedState, ReportDetailErrorState>;

} // namespace vesparo::report_detail
