#pragma once

#include "domain/entities/conversation/user_message.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The research chat and the referral holder have events of the same names.
namespace vesparo::report_detail {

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

// Without content the section gets a placeholder text under its heading.
struct AddMarkdownSectionEvent {
    QString header;
    std::optional<QString> content;
    bool operator==(const AddMarkdownSectionEvent &) const = default;
};

struct EditMarkdownSectionEvent {
    bool operator==(const EditMarkdownSectionEvent &) const = default;
};

// `header` is the section's header before the edit; the section is saved under it whatever the new text's
// heading says.
struct FinishEditingMarkdownSectionEvent {
    QString header;
    QString markdown;
    bool operator==(const FinishEditingMarkdownSectionEvent &) const = default;
};

struct CancelEditMarkdownSectionEvent {
    bool operator==(const CancelEditMarkdownSectionEvent &) const = default;
};

struct DeleteMarkdownSectionEvent {
    QString header;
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

struct FinishReorderEvent {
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
    QList<MentionOption> mentions;
    int cursorOffset = 0;
    bool operator==(const SaveChatInputStateEvent &) const = default;
};

using ReportDetailEvent =
    std::variant<LoadReportDetailEvent, SelectSectionEvent, AddMarkdownSectionEvent, EditMarkdownSectionEvent,
                 FinishEditingMarkdownSectionEvent, CancelEditMarkdownSectionEvent,
                 DeleteMarkdownSectionEvent, StartReorderEvent, ChangeOrderEvent, FinishReorderEvent,
                 CancelReorderEvent, SelectSourceFileEvent, CloseSourceFileEvent, StartTallixEvent,
                 ExitTallixEvent, SaveChatInputStateEvent>;

} // namespace vesparo::report_detail
