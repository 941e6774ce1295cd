#pragma once

#include "domain/entities/file_upload/chunk_source.h"
#include "domain/entities/file_upload/picked_file.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace vesparo {

// A file on disk read in ranges of 1 MiB, strictly in order, each read off the UI thread and only when
// the reader asks for it: a file is never loaded whole. The file is opened at the first read.
//
// The size the file had when it was picked is the size the upload reports and bills by. A file that
// has another size when reading starts, comes up short on a range, or has grown by the end fails the
// read, so that a file changed while it uploads is never stored with a wrong size. A file rewritten in
// place at the same size shows in its modification time: one that differs from the picked one when
// reading starts or at the end fails the same way, so that a mix of two versions is never stored.
class FileRangeReader final : public ChunkSource {
public:
    static constexpr qint64 kRangeBytes = 1'048'576;

    // Without `expectedModified` only the size is checked.
    FileRangeReader(QString path, qint64 expectedSize, QDateTime expectedModified = {});
    ~FileRangeReader() override;

    QCoro::Task<QByteArray> next() override;
    // Reads the range straight into the buffer's room after its bytes.
    QCoro::Task<QByteArray> appendNext(QByteArray buffer) override;
    void cancel() override;

    // A picked file of the local file at `path`: its name (the file's own name, never the path, which
    // would tell the service the user's folder names), its size from the file system, and a reader of
    // its bytes. Throws `MessageError` when `path` is not a readable file.
    static PickedFile pickedFile(const QString &path);

    // The text of the failure for a file that changed while it was read.
    static QString changedText(const QString &name);

private:
    struct State;
    // Reads the next range into `into` after its first `at` bytes, off the UI thread.
    static QCoro::Task<QByteArray> readAfter(std::shared_ptr<State> state, QByteArray into);
    std::shared_ptr<State> m_state;
};

} // namespace vesparo
