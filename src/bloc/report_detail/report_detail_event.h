#pragma once

#include "domain/entities/conversation/user_message.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The research chat and the referral holder have events of the same names.
namespace vesparo::report_detail {

// A mention placed in the saved chat input: its place in the text in UTF-16 units and the data it carries.
struct ChatInputMention {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    QJsonObject data;
    bool operator==(const ChatInputMention &) const = default;
};

// Sent by the report route each time its page is built.
struct LoadReportDetailEvent {
    QString caseId;
    QString reportId;
    bool operator==(const LoadReportDetailEvent &) const = default;
};

struct SelectSectionEvent {
    int index = 0;
    bool operator==(const SelectSectionEvent &) const = default;
};

// Without content the section gets a placeholder text under its heading. The stored headers are read
// first: a section another person added under the same header meanwhile is not written over.
struct AddMarkdownSectionEvent {
    QString header;
    std::optional<QString> content;
    bool operator==(const AddMarkdownSectionEvent &) const = default;
};

struct EditMarkdownSectionEvent {
    bool operator==(const EditMarkdownSectionEvent &) const = default;
};

// `header` is the section's header before the edit; the section is saved under it whatever the new text's
// heading says. With `expectedMarkdown` (the text the editor opened with) the stored section is read first
// and the save goes ahead only while it still holds that text: another person's save in between is not
// overwritten unasked (the service keeps no versions to check against). `expectGone` says the user chose to
// add again a section that another person deleted: it is written while the service still holds none.
struct FinishEditingMarkdownSectionEvent {
    QString header;
    QString markdown;
    std::optional<QString> expectedMarkdown{};
    bool expectGone = false;
    bool operator==(const FinishEditingMarkdownSectionEvent &) const = default;
};

struct CancelEditMarkdownSectionEvent {
    bool operator==(const CancelEditMarkdownSectionEvent &) const = default;
};

// The stored section is read first and deleted only while it holds the text the page showed (or
// `expectedMarkdown`, the text the user agreed to delete after being told it changed); one already gone
// counts as deleted.
struct DeleteMarkdownSectionEvent {
    QString header;
    std::optional<QString> expectedMarkdown{};
    bool operator==(const DeleteMarkdownSectionEvent &) const = default;
};

struct StartReorderEvent {
    bool operator==(const StartReorderEvent &) const = default;
};

// `newIndex` is counted before the entry is taken out.
struct ChangeOrderEvent {
    int oldIndex = 0;
    int newIndex = 0;
    bool operator==(const ChangeOrderEvent &) const = default;
};

// The stored order is read first. Sections added or removed since reordering began end reorder mode with
// the report reloaded; an order another person saved meanwhile is replaced only as `expectedOrder`, the
// stored order the user agreed to replace.
struct FinishReorderEvent {
    std::optional<QList<QString>> expectedOrder{};
    bool operator==(const FinishReorderEvent &) const = default;
};

struct CancelReorderEvent {
    bool operator==(const CancelReorderEvent &) const = default;
};

// A citation was followed.
struct SelectSourceFileEvent {
    QString fileId;
    int page = 0;
    bool operator==(const SelectSourceFileEvent &) const = default;
};

struct CloseSourceFileEvent {
    bool operator==(const CloseSourceFileEvent &) const = default;
};

struct StartTallixEvent {
    bool operator==(const StartTallixEvent &) const = default;
};

struct ExitTallixEvent {
    bool operator==(const ExitTallixEvent &) const = default;
};

// The chat input as the user left it, kept while the same report is shown.
struct SaveChatInputStateEvent {
    QString text;
    QList<ChatInputMention> mentions;
    int cursorOffset = 0;
    bool operator==(const SaveChatInputStateEvent &) const = default;
};

// The chat input's text, its mention comments included.
struct AskQuestionEvent {
    QString message;
    bool operator==(const AskQuestionEvent &) const = default;
};

// Later chunks of the stopped question are dropped; nothing is sent to the service.
struct StopQuestionEvent {
    std::optional<QString> questionId;
    bool operator==(const StopQuestionEvent &) const = default;
};

// The next question starts a new conversation; the old one stays on the service.
struct RestartConversationEvent {
    bool operator==(const RestartConversationEvent &) const = default;
};

// Sent by the holder itself for each chunk or failure read from the socket.
struct RefreshEvent {
    QString conversationId;
    bool isAnswering = false;
    std::optional<QString> reason;
    bool operator==(const RefreshEvent &) const = default;
};

// The view's timer while the stored history ends with an unanswered question.
struct PollMessagesEvent {
    bool operator==(const PollMessagesEvent &) const = default;
};

// Sent by the holder itself when the socket ended (`error` empty on a clean close).
struct ChannelEndedEvent {
    QString error;
    bool operator==(const ChannelEndedEvent &) const = default;
};

using ReportDetailEvent =
    std::variant<LoadReportDetailEvent, SelectSectionEvent, AddMarkdownSectionEvent, EditMarkdownSectionEvent,
                 FinishEditingMarkdownSectionEvent, CancelEditMarkdownSectionEvent,
                 DeleteMarkdownSectionEvent, StartReorderEvent, ChangeOrderEvent, FinishReorderEvent,
                 CancelReorderEvent, SelectSourceFileEvent, CloseSourceFileEvent, StartTallixEvent,
                 ExitTallixEvent, SaveChatInputStateEvent, AskQuestionEvent, StopQuestionEvent,
                 RestartConversationEvent, RefreshEvent, PollMessagesEvent, ChannelEndedEvent>;

} // namespace vesparo::report_detail
