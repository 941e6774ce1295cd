/*
 * Offers the "More" menu of the file list and turns the chosen entry into events for the documents
 * tree. The menu's builder reads the tree's state for its texts and enabled entries, and choose()
 * reads it again before acting. Deleting asks for confirmation first, downloading only when the
 * selection calls for a question, and editing labels opens a window for the selected files.
 */
#include "presentation/home/content_area/documents/file_operation_button.h"

#include "domain/enums/file_operation_type.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/multi_organize_label_window.h"
#include "utils/material_icons.h"

#include <QAbstractButton>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

FileOperationButton::FileOperationButton(DocumentsTree *tree, QColor iconColor, QWidget *parent)
    : QWidget(parent)
    , m_tree(tree)
{
    setObjectName(u"FileOperationButton"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SafePopupMenuButton::Config config;
    config.icon = icon(u"more_vert"_s, iconColor);
    config.tooltip = u"More"_s;
    // Works from the state at the moment it runs, not from the one at construction. The three
    // entries that act on a selection need both multi-select mode and at least one selected id.
    config.itemBuilder = [this] {
        QList<PopupMenuEntry> items;
        const auto *state = m_tree ? m_tree->loaded() : nullptr;
        const bool multi = state && state->multiSelectMode;
        const bool some = multi && !state->selectedDocumentIds.isEmpty();
        items << PopupMenuItem{.value = int(FileOperationType::selectMultiple),
                               .text = multi ? u"Cancel Selections"_s : u"Select Multiple"_s,
                               .iconName = u"checklist"_s}
              << PopupMenuItem{.value = int(FileOperationType::editLabels),
                               .text = u"Edit Labels"_s,
                               .iconName = u"new_label"_s,
                               .enabled = some}
              << PopupMenuItem{.value = int(FileOperationType::deleteSelected),
                               .text = u"Delete Selected"_s,
                               .iconName = u"delete"_s,
                               .enabled = some}
              << PopupMenuItem{.value = int(FileOperationType::downloadSelected),
                               .text = u"Download Selected"_s,
                               .iconName = u"download"_s,
                               .enabled = some};
        return items;
    };
    config.onSelected = [this](const QVariant &value) {
        // An invalid value must not get through, as toInt() would make it 0 and choose() would
        // read that as an operation.
        if (value.isValid())
            choose(value.toInt());
    };
    m_button = new SafePopupMenuButton(std::move(config));
    layout->addWidget(m_button);
    connect(tree, &DocumentsTree::stateChanged, this, &FileOperationButton::refresh);
    refresh();
}

FileOperationButton::~FileOperationButton() = default;

// Hides the inner button only; this widget stays in the layout with its minimum of 40 by 40 px.
void FileOperationButton::refresh()
{
    // Keeps its place while hidden, so the header does not jump.
    const bool loaded = m_tree && m_tree->loaded();
    m_button->button()->setVisible(loaded);
    setMinimumSize(40, 40);
}

// Takes a FileOperationType as the int that the menu entries carry. Without a loaded state nothing
// happens.
void FileOperationButton::choose(int operation)
{
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    if (!state)
        return;
    // Checked again although the menu disables these entries, because the selection may have
    // changed since the menu was built.
    const bool some = state->multiSelectMode && !state->selectedDocumentIds.isEmpty();
    switch (FileOperationType(operation)) {
    case FileOperationType::selectMultiple:
        m_tree->send(documents::ToggleMultiSelectMode{});
        break;
    case FileOperationType::editLabels: {
        if (!some)
            break;
        // Only files go to the label window: a selection of two files and one folder passes on the
        // two files.
        QList<FileEntity> files;
        for (const auto &entry : state->selectedDocuments)
            if (const auto *file = entry.file())
                files << *file;
        m_tree->send(documents::LoadAllLabelsUnderUserEvent{});
        MultiOrganizeLabelWindow::open(this, files, m_tree);
        break;
    }
    case FileOperationType::deleteSelected:
        if (!some)
            break;
        // Hidden entries are chosen on purpose (select all takes them), so the question counts them.
        askToConfirm(this,
                     unseenSelectionQuestion(*state, u"Delete"_s)
                         .value_or(u"Are you sure you want to delete the selected files/folders?"_s),
                     [tree = m_tree] {
                         // The answer comes later, when the tree may be gone, so the guarded
                         // pointer is captured instead of this. The event names no documents, so
                         // what is deleted is up to the tree's selection.
                         if (tree)
                             tree->send(documents::DeleteSelectedFilesEvent{});
                     });
        break;
    case FileOperationType::downloadSelected:
        if (!some)
            break;
        // A question is asked only if unseenSelectionQuestion() returns one; otherwise the
        // download starts at once. Deleting differs, as it falls back to a general question and so
        // always asks.
        if (const auto question = unseenSelectionQuestion(*state, u"Download"_s)) {
            askToConfirm(this, *question, [tree = m_tree] {
                if (tree)
                    tree->send(documents::DownloadSelectedFilesEvent{});
            });
            break;
        }
        m_tree->send(documents::DownloadSelectedFilesEvent{});
        break;
    }
}

} // namespace vesparo
