/*
 * Decides which picked or dropped files may be uploaded and passes accepted ones on. A drop is
 * first accepted as a copy and reduced to local paths, then checked for kind and total size; the
 * outcome tells the caller whether to show one of the two refusal dialogs or to queue each kept
 * path. The functions are static and share no state, so the caller carries the results from one
 * step to the next.
 */
#include "presentation/file_upload/file_upload_utils.h"

#include "bloc/file_upload/file_upload_bloc.h"
#include "core/message_error.h"
#include "data/datasources/local/file_range_reader.h"
#include "presentation/file_upload/upload_dialogs.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"

#include <QDebug>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

QStringList FileUploadUtils::droppedLocalFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

bool FileUploadUtils::acceptDropAsCopy(QDropEvent *event)
{
    // A move lets the program the files came from delete them once they are dropped.
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    // The action is set before a plain accept(). Using acceptProposedAction() instead would bring
    // back the action the source proposed, which may be a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

QStringList FileUploadUtils::documentExtensions()
{
    return {u"txt"_s, u"pdf"_s, u"doc"_s, u"docx"_s, u"zip"_s, u"tif"_s, u"tiff"_s};
}

QStringList FileUploadUtils::firstReportExtensions()
{
    QStringList extensions = documentExtensions();
    extensions.removeAll(u"zip"_s);
    return extensions;
}

// Walks the fixed order below instead of the argument, so the input order and duplicates do not
// matter, and a kind absent from that order is not shown. The first report's kinds give "PDF, DOC,
// DOCX, TXT, TIF, TIFF".
QString FileUploadUtils::kindsText(const QStringList &extensions)
{
    // The order users know: the document kinds first, the text and archive kinds after.
    const QStringList order{u"pdf"_s, u"doc"_s, u"docx"_s, u"txt"_s, u"zip"_s, u"tif"_s, u"tiff"_s};
    QStringList shown;
    for (const auto &kind : order) {
        if (extensions.contains(kind))
            shown << kind.toUpper();
    }
    return shown.join(u", "_s);
}

// "Scan.PDF" gives "pdf", "a.tar.zip" gives "zip", and a name ending in a dot gives an empty text.
QString FileUploadUtils::extensionOf(const QString &name)
{
    const auto dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot + 1).trimmed().toLower();
}

FileUploadUtils::DropCheck FileUploadUtils::checkFiles(const QStringList &paths,
                                                       const QStringList &allowedExtensions,
                                                       const std::function<qint64(const QString &)> &sizeOf)
{
    DropCheck check;
    for (const auto &path : paths) {
        // Extensions arrive here in lower case, so the allowed list must be lower-case too. The
        // file name is taken out of the path first, or a dot in a folder name could pass for the
        // start of an extension.
        if (allowedExtensions.contains(extensionOf(QFileInfo(path).fileName())))
            check.kept << path;
    }
    // An empty list of paths ends here as well, with the outcome unsupportedType.
    if (check.kept.isEmpty()) {
        check.outcome = DropCheck::Outcome::unsupportedType;
        return check;
    }
    for (const auto &path : std::as_const(check.kept)) {
        const qint64 size = sizeOf ? sizeOf(path) : QFileInfo(path).size();
        // A negative size counts as 0, so it cannot make room for other files. Sizes of 1.5 and
        // 0.6 billion add up to 2.1 billion and refuse the set, while exactly 2 billion still
        // passes. After a refusal totalBytes holds the sum up to the file that crossed the limit.
        check.totalBytes += std::max<qint64>(0, size);
        // Stop adding once over: a sum of many huge sizes must not overflow.
        if (check.totalBytes > kMaxTotalBytes)
            break;
    }
    if (check.totalBytes > kMaxTotalBytes) {
        check.outcome = DropCheck::Outcome::tooLarge;
        check.kept.clear();
    }
    return check;
}

void FileUploadUtils::showUnsupportedFileTypePopup(QWidget *context, const QStringList &allowedExtensions)
{
    // Without a context the primary host is used. The dialog is created only once a host is found;
    // with none, nothing is shown.
    if (auto *host = context ? OverlayHost::of(context) : OverlayHost::primary())
        host->showDialog(new UnsupportedFileTypeDialog(kindsText(allowedExtensions)));
}

void FileUploadUtils::showFileTooLargePopup(QWidget *context)
{
    if (auto *host = context ? OverlayHost::of(context) : OverlayHost::primary())
        host->showDialog(new FileTooLargeDialog);
}

void FileUploadUtils::processDroppedFileAsync(QWidget *context, const QString &path, const QString &folderId,
                                              const std::shared_ptr<FileUploadBloc> &bloc)
{
    const QString name = QFileInfo(path).fileName();
    QString failure;
    try {
        // A missing bloc is thrown as an error so that it takes the same path to the log and snack
        // bar as a file that cannot be prepared. The return after add() keeps successful files
        // away from that path.
        if (!bloc)
            throw MessageError(u"Uploads are not available"_s);
        PickedFile file = FileRangeReader::pickedFile(path);
        bloc->add(file_upload::UploadFileEvent{std::move(file), folderId});
        return;
    } catch (const MessageError &e) {
        failure = e.text();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    qDebug().noquote() << u"Error processing dropped file "_s + name + u": "_s + failure;
    if (context)
        showSnackBar(context, u"Failed to process file "_s + name + u": "_s + failure, SnackBarStyle::Error);
}

} // namespace vesparo
