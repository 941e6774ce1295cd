#pragma once

#include "domain/enums/access_type.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vesparo {

class DocumentsTree;
struct DocumentsTreeFields;

// Width rules of the documents views, measured on the top-level window.
inline constexpr int kDocumentsNarrowWidth = 480;
inline constexpr int kFileListHeaderWidth = 600;
int documentsWindowWidth(const QWidget *widget);

// The shields' hint over a control that read access shows but does not let work.
inline const QString kReadAccessOnly = QStringLiteral("Read Access Only");

// A yes-or-no `WarningDialog` over `context`'s window: "Yes" runs `onYes` and closes it, "No" and a
// tap outside only close it.
void askToConfirm(QWidget *context, const QString &message, std::function<void()> onYes);

// A write that found someone else's changes asks (the state's one-shot question); "Yes" sends the write
// again over them, "No" leaves everything as it is.
void askAboutChangesElsewhere(QWidget *context, DocumentsTree &tree, const DocumentsTreeFields &state);

// What the bulk actions say before they act. Null when every chosen entry is in view: the user sees what
// the action takes. Otherwise the count it acts on and how many of them the label filter hides or other
// folders hold, e.g. "Delete 3 files? 1 is hidden by the label filter."
std::optional<QString> unseenSelectionQuestion(const DocumentsTreeFields &state, const QString &verb);

// Opens an address from the service in the browser, over http or https only. `failureMessage`: what the
// user is told if the browser fails it after it was handed on; `outcome`: told whether it opened (see
// `openExternalUrl`).
bool openServiceAddress(const QString &address, const QString &failureMessage = {},
                        std::function<void(bool opened)> outcome = {});

// Makes `widget` and its children deaf to the pointer and the keyboard, under the read-only hint.
void makeReadOnly(QWidget *widget);

} // namespace vesparo
