/*
 * Takes files from the user's choice to the tree's upload function, filtering them on the way.
 * uploadDocuments() opens a picker, whose callback passes the paths through
 * checkDocumentsForUpload() and queues what is left into the folder fixed at the start.
 */
#include "presentation/home/content_area/documents/document_upload.h"

#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/home/content_area/documents/documents_file_dialog.h"
#include "presentation/home/content_area/documents/documents_tree.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vesparo {

const QStringList &acceptedDocumentExtensions()
{
    static const QStringList extensions{u"txt"_s, u"pdf"_s, u"doc"_s, u"docx"_s,
                                        u"zip"_s, u"tif"_s, u"tiff"_s};
    return extensions;
}

bool isAcceptedDocument(const QString &path)
{
    // suffix() is the part after the last dot: "a.b.PDF" gives "PDF", accepted as "pdf", while a
    // name without a dot gives an empty suffix and is refused.
    return acceptedDocumentExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString documentsNameFilter()
{
    QStringList patterns;
    for (const auto &ext : acceptedDocumentExtensions())
        patterns << u"*."_s + ext << u"*."_s + ext.toUpper();
    return u"Documents ("_s + patterns.join(u' ') + u')';
}

void showFileTooLargePopup(QWidget *context) { FileUploadUtils::showFileTooLargePopup(context); }

QStringList checkDocumentsForUpload(QWidget *context, const QStringList &paths)
{
    QStringList accepted;
    qint64 total = 0;
    for (const auto &path : paths) {
        const QFileInfo info(path);
        // The dialog lets a user type any name: the extension is checked again here.
        if (!info.isFile() || !isAcceptedDocument(path))
            continue;
        accepted << info.absoluteFilePath();
        total += info.size();
    }
    // The limit covers the sum of the accepted files and is inclusive: exactly 2,000,000,000 bytes
    // pass, one more byte drops the whole choice.
    if (total > kMaxUploadTotalBytes) {
        showFileTooLargePopup(context);
        return {};
    }
    return accepted;
}

void uploadDocuments(QWidget *context, DocumentsTree &tree, const QString &folderId)
{
    // A copy, since the callback runs later and must not need the tree to exist by then.
    const auto upload = tree.uploads().uploadFiles;
    if (!upload)
        return;
    // The target was decided at the press; the dialog may outlive the screen that opened it.
    FilesChosen done = [guard = QPointer<QWidget>(context), upload, folderId](const QStringList &paths) {
        const auto files = checkDocumentsForUpload(guard, paths);
        if (!files.isEmpty())
            upload(files, folderId);
    };
    // A picker supplied by the tree takes precedence over the file dialog.
    if (const auto &pick = tree.uploads().pickFiles)
        pick(context, std::move(done));
    else
        openFilesDialog(context, documentsNameFilter(), std::move(done));
}

} // namespace vesparo
