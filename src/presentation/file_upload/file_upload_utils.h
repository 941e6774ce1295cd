#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDropEvent;
class QMimeData;
class QWidget;

namespace vesparo {

class FileUploadBloc;

// What a pick or drop of files may hold, and how a dropped file becomes an upload.
class FileUploadUtils {
public:
    // One pick or drop may hold this many bytes in all (2 × 10^9, not 2 GiB).
    static constexpr qint64 kMaxTotalBytes = 2'000'000'000;

    // The kinds the documents accept, lower-case; the first report takes them without "zip".
    static QStringList documentExtensions();
    static QStringList firstReportExtensions();
    // As the "Unsupported File Type" dialog lists them.
    static QString kindsText(const QStringList &extensions);

    // The part of `name` after its last ".", blanks around it removed, lower-cased; empty without a ".".
    static QString extensionOf(const QString &name);

    // The outcome of checking one pick or drop.
    struct DropCheck {
        enum class Outcome { accepted, unsupportedType, tooLarge };
        Outcome outcome = Outcome::accepted;
        // The accepted files, in the order given (empty unless accepted).
        QStringList kept;
        qint64 totalBytes = 0;
    };
    // Keeps the local files of an allowed kind (others are left out without a word); refuses the whole
    // set when none is left, or when the kept files hold more than `kMaxTotalBytes`. Sizes are read
    // with `sizeOf` (the file system by default), one file after the other, only for kept files.
    static DropCheck checkFiles(const QStringList &paths, const QStringList &allowedExtensions,
                                const std::function<qint64(const QString &)> &sizeOf = {});

    // The local files a drag carries, in its order; web links and other schemes are left out.
    static QStringList droppedLocalFiles(const QMimeData *mime);
    // Accepts a drag or drop of files as a copy, the only action that leaves the user's files where
    // they were; a source that does not offer copying is refused. Returns whether it was accepted.
    static bool acceptDropAsCopy(QDropEvent *event);

    // Shows the dialogs of a refused pick or drop over `context`'s window.
    static void showUnsupportedFileTypePopup(QWidget *context, const QStringList &allowedExtensions);
    static void showFileTooLargePopup(QWidget *context);

    // Turns the file at `path` into a picked file read in 1 MiB ranges and queues its upload into
    // `folderId`. A file that cannot be prepared is logged and told in a red snack bar over `context`;
    // the other files of the same drop go on.
    static void processDroppedFileAsync(QWidget *context, const QString &path, const QString &folderId,
                                        const std::shared_ptr<FileUploadBloc> &bloc);
};

} // namespace vesparo
