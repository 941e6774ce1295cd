/*
 * Builds the column of buttons beside a documents tree from the tree's loaded state, the access to
 * its folder and the window's width. The tree's signals and a crossing of the narrow width both
 * end in `rebuild`, which discards the old buttons, lists the entries that fit the place in the
 * tree, then drops or disables those the access does not allow. A press goes the other way: a
 * handler turns it into an upload, a download, a dialog or an event sent to the tree. The tree is
 * held weakly, so it can go away before the column does.
 */
#include "presentation/home/content_area/documents/control_area.h"

#include "bloc/user_event/user_event_names.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/document_upload.h"
#include "presentation/home/content_area/documents/documents_screen_body.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "utils/my_light_theme.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

ControlArea::ControlArea(DocumentsTree *tree, QWidget *parent)
    : QWidget(parent)
    , m_tree(tree)
{
    setObjectName(u"ControlArea"_s);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 4, 0);
    auto *scroll = m_scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_column->setObjectName(u"ControlColumn"_s);
    m_column->setAttribute(Qt::WA_StyledBackground);
    // The id in the selector keeps the background on the column itself; a bare rule would cascade
    // to the buttons inside.
    m_column->setStyleSheet(
        u"#ControlColumn { background: %1; }"_s.arg(kMyLightTheme.color(kMyLightTheme.surfaceTint).name()));
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 6, 0, 6);
    m_columnLayout->setSpacing(0);
    scroll->setWidget(m_column);
    outer->addWidget(scroll);
    connect(tree, &DocumentsTree::stateChanged, this, &ControlArea::rebuild);
    connect(tree, &DocumentsTree::accessChanged, this, &ControlArea::rebuild);
    // The column's width is fixed, so it gets no resize of its own when only the window's width changes.
    new WindowWidthWatcher(this, [this] { followWindowWidth(); });
    // The signals report later changes only, so the first set of buttons has to be built here.
    rebuild();
}

ControlArea::~ControlArea() = default;

QList<ControlButton *> ControlArea::buttons() const { return m_column->findChildren<ControlButton *>(); }

void ControlArea::followWindowWidth()
{
    // `m_narrow` is what the last build used, so a resize that stays on one side of the limit
    // leaves the buttons as they are.
    if (m_narrow != (documentsWindowWidth(this) < kDocumentsNarrowWidth))
        rebuild();
}

void ControlArea::rebuild()
{
    // The items taken out belong to this loop. Deleting the widgets at once, not later, keeps
    // `buttons()` from finding old ones beside the new. The closing stretch has no widget, and
    // deleting null is harmless.
    while (auto *item = m_columnLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_narrow = documentsWindowWidth(this) < kDocumentsNarrowWidth;
    const int columnWidth = m_narrow ? 60 : 80;
    m_scroll->setFixedWidth(columnWidth);
    // The extra 4 is the right margin of the outer layout: a column of 80 makes the area 84 wide,
    // one of 60 makes it 64.
    setFixedWidth(columnWidth + 4);

    struct ControlEntry {
        QString label;
        QString icon;
        void (ControlArea::*action)();
        bool gated;
    };
    QList<ControlEntry> entries;
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    // Stays at none in the branches that list only ungated entries, where it is not consulted.
    AccessType access = AccessType::none;
    if (state && m_tree->isCaseTree()) {
        access = m_tree->folderAccess();
        if (!state->selectedSourceFile) {
            entries << ControlEntry{u"Upload File"_s, u"file_upload"_s, &ControlArea::uploadFile, true}
                    << ControlEntry{u"New Folder"_s, u"create_new_folder"_s, &ControlArea::newFolder, true};
            // With no current folder in a case tree there is nothing to delete, while upload and
            // new folder are still offered.
            if (state->currentFolder)
                entries << ControlEntry{u"Delete Folder"_s, u"folder_off"_s, &ControlArea::deleteFolder,
                                        true};
        } else {
            entries << ControlEntry{u"Download File"_s, u"download"_s, &ControlArea::downloadFile, false}
                    << ControlEntry{u"Delete File"_s, u"delete"_s, &ControlArea::deleteFile, true};
        }
    } else if (state && state->currentFolder && !m_tree->isAtCasesFolder()) {
        if (state->selectedSourceFile) {
            entries << ControlEntry{u"Download File"_s, u"download"_s, &ControlArea::downloadFile, false};
        } else if (m_tree->isAtUserFolder()) {
            // The user's own folder counts as writable without asking the tree for its access.
            access = AccessType::write;
            entries << ControlEntry{u"New Folder"_s, u"create_new_folder"_s, &ControlArea::newFolder, true};
        } else if (m_tree->isAtValidRegularFolder()) {
            access = m_tree->folderAccess();
            entries << ControlEntry{u"Upload File"_s, u"file_upload"_s, &ControlArea::uploadFile, true}
                    << ControlEntry{u"New Folder"_s, u"create_new_folder"_s, &ControlArea::newFolder, true};
            // A case's own top folder is deleted with its case, never from here.
            if (!m_tree->isAtCaseFolderRootLevel())
                entries << ControlEntry{u"Delete Folder"_s, u"folder_off"_s, &ControlArea::deleteFolder,
                                        true};
        }
    }

    int shown = 0;
    for (const auto &entry : entries) {
        // Gated entries vanish without access, are shown but inert with read access, and work with
        // write access. For an open file in a case tree, none leaves just Download, read adds a
        // grey Delete, and write makes both work.
        if (entry.gated && access == AccessType::none)
            continue;
        const bool works = !entry.gated || access == AccessType::write;
        std::function<void()> action;
        // Left empty otherwise, which is how `ControlButton` knows to draw itself grey. The member
        // pointer is copied because `entries` ends with this call, while the button lives on.
        if (works)
            action = [this, fn = entry.action] { (this->*fn)(); };
        auto *button = new ControlButton(entry.label, entry.icon, std::move(action), !m_narrow);
        if (!works)
            makeReadOnly(button);
        m_columnLayout->addWidget(button);
        ++shown;
    }
    m_columnLayout->addStretch(1);
    // A hidden area still receives the tree's signals, so a later rebuild can bring it back.
    setVisible(shown > 0);
}

void ControlArea::uploadFile()
{
    if (!m_tree)
        return;
    m_tree->track(user_event_names::kCaseDocumentsSidebarUploadButtonClicked,
                  user_event_names::kGlobalDocumentsSidebarUploadButtonClicked);
    // The target is decided by the state at the press, not after the dialog.
    const auto *state = m_tree->loaded();
    // A case tree accepts an upload without a current folder; other trees need one.
    if (!state || (!m_tree->isCaseTree() && !state->currentFolder))
        return;
    uploadDocuments(this, *m_tree, m_tree->folderKey());
}

void ControlArea::newFolder() { openCreateFolderWindow(this, m_tree); }

void ControlArea::deleteFolder()
{
    // The answer may come after the tree is gone, so the lambda holds its own weak pointer and
    // checks it then.
    askToConfirm(this, u"Are you sure you want to delete this folder?"_s, [tree = m_tree] {
        if (tree)
            tree->send(documents::DeleteFolderEvent{});
    });
}

void ControlArea::downloadFile()
{
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    if (state && state->selectedSourceFile)
        openDownloadAddress(this, state->selectedSourceFile->sourceFile, kFileNotOpened);
}

void ControlArea::deleteFile()
{
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    if (!state || !state->selectedSourceFile)
        return;
    // The id is copied at the press, so selecting another file while the question is open does not
    // change which one is deleted.
    askToConfirm(this, u"Are you sure you want to delete this file?"_s,
                 [tree = m_tree, id = state->selectedSourceFile->id] {
                     if (tree)
                         tree->send(documents::DeleteFileEvent{.fileId = id});
                 });
}

} // namespace vesparo
