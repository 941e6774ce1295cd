#pragma once

#include "bloc/document_tree/label_set.h"
#include "bloc/documents/documents_event.h"
#include "domain/entities/documents/document_entity.h"
#include "domain/entities/documents/file_list_sorting.h"
#include "domain/enums/document_browsing_type.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vesparo {

// A write found what it would delete changed by someone else since the user's copy: the question that names
// it, and the event that goes on over those changes when the user says so.
struct ChangedElsewhere {
    QString question;
    documents::DocumentsEvent overChanges;
    bool operator==(const ChangedElsewhere &) const = default;
};

// What the loaded state of a browsing tree holder shows, the case's tree and the user's alike; the
// twin views read it through this one type.
struct DocumentsTreeFields {
    // The open folder's entries: folders, then the files that pass the label filter, sorted.
    QList<DocumentEntity> documents;
    // Absent at the root.
    std::optional<DocumentEntity> currentFolder;
    DocumentBrowsingType browsingType = DocumentBrowsingType::grid;
    // An absent first entry stands for the root, then the folders down to the open one.
    QList<std::optional<DocumentEntity>> fullPath;
    // The open file, when one is open.
    std::optional<FileEntity> selectedSourceFile;
    std::optional<int> selectedPage;
    FileListSorting fileListSorting;
    // The user's labels, or the folder's while the user has none.
    LabelSet allLabels;
    LabelSet folderLabels;
    LabelSet filterLabels;
    bool showNonLabeled = true;
    // One-shot results: each is set only in the one state right after its operation.
    bool createFolderSuccess = false;
    bool deleteFolderSuccess = false;
    bool deleteFileSuccess = false;
    bool deleteSelectedDocumentsSuccess = false;
    // The batch download's address, to open in the browser.
    std::optional<QString> downloadSelectedDocumentsUrl;
    bool updateFileLabelsSuccess = false;
    bool updateMultiFilesLabelsSuccess = false;
    // A request of the holder is running.
    bool loading = false;
    bool multiSelectMode = false;
    QSet<QString> selectedDocumentIds;
    // In the order of choosing; may span folders.
    QList<DocumentEntity> selectedDocuments;
    // Every entry of the open folder is chosen, hidden ones included; true for an empty folder.
    bool allCurrentDocumentsSelected = false;
    // Of the chosen entries, those the user cannot see: hidden by the label filter in the open folder, and
    // lying in other folders. The bulk actions say so before they act.
    int selectedHiddenByFilter = 0;
    int selectedInOtherFolders = 0;
    // One-shot: ask before the write goes on.
    std::optional<ChangedElsewhere> changedElsewhere;

    bool operator==(const DocumentsTreeFields &) const = default;
};

} // namespace vesparo
