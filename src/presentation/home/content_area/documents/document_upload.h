#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vesparo {

class DocumentsTree;

// The file kinds the documents accept, lower-case.
const QStringList &acceptedDocumentExtensions();
// Whether the file's extension (any letter case) is accepted.
bool isAcceptedDocument(const QString &path);
// The most that one pick or one drop may hold, in bytes.
inline constexpr qint64 kMaxUploadTotalBytes = 2'000'000'000;

// Keeps the local, accepted files of a pick or a drop and checks their total size. Returns the files to
// upload; an empty list when there is nothing to do. A total over the limit shows "File Upload Error"
// over `context` and uploads nothing.
QStringList checkDocumentsForUpload(QWidget *context, const QStringList &paths);

// The "File Upload Error" dialog.
void showFileTooLargePopup(QWidget *context);

// The upload procedure of the "Upload File" and "Choose Files" buttons: pick, check, then queue every
// file into `folderId` (decided by the caller from the state at the press).
void uploadDocuments(QWidget *context, DocumentsTree &tree, const QString &folderId);

// The name filter of the file dialog: both letter cases, since filters are case-sensitive on Linux.
QString documentsNameFilter();

} // namespace vesparo
