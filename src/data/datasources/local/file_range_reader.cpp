#include "data/datasources/local/file_range_reader.h"

#include "core/message_error.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

// Touched by one read at a time: the next read starts only after the last one has come back.
struct FileRangeReader::State {
    QString path;
    QString name;
    qint64 expectedSize = 0;
    QDateTime expectedModified;
    qint64 offset = 0;
    QFile file;
    bool opened = false;

    bool sameVersion() const
    {
        if (!expectedModified.isValid())
            return true;
        // Read afresh from the file system: a cached answer would hide the rewrite.
        return QFileInfo(path).lastModified() == expectedModified;
    }

    // Fills `into` (allocated by the caller, so that the bytes live in the caller's heap rather than in a
    // worker thread's) with the next range; sets its size to the range's.
    QString readNext(QByteArray &into)
    {
        if (!opened) {
            file.setFileName(path);
            if (!file.open(QIODevice::ReadOnly))
                return u"Cannot read "_s + name + u": "_s + file.errorString();
            opened = true;
            if (file.size() != expectedSize || !sameVersion())
                return changedText(name);
        }
        if (offset >= expectedSize) {
            // The end as picked; a file that grew or was rewritten meanwhile is not what the user picked
            // either.
            if (file.size() != expectedSize || !sameVersion())
                return changedText(name);
            file.close();
            into.clear();
            return {};
        }
        const qint64 length = std::min(kRangeBytes, expectedSize - offset);
        if (into.size() < length)
            return u"Cannot read "_s + name;
        qint64 got = 0;
        while (got < length) {
            const qint64 n = file.read(into.data() + got, length - got);
            if (n < 0)
                return u"Cannot read "_s + name + u": "_s + file.errorString();
            if (n == 0)
                return changedText(name);
            got += n;
        }
        offset += length;
        into.truncate(length);
        return {};
    }
};

FileRangeReader::FileRangeReader(QString path, qint64 expectedSize, QDateTime expectedModified)
    : m_state(std::make_shared<State>())
{
    m_state->expectedModified = std::move(expectedModified);
    m_state->name = QFileInfo(path).fileName();
    m_state->path = std::move(path);
    m_state->expectedSize = std::max<qint64>(0, expectedSize);
}

FileRangeReader::~FileRangeReader() = default;

QString FileRangeReader::changedText(const QString &name)
{
    return name + u" changed while it was being uploaded. Please upload it again."_s;
}

QCoro::Task<QByteArray> FileRangeReader::next()
{
    // The state stays alive with the read even when the reader is cancelled or dropped meanwhile.
    std::shared_ptr<State> state = m_state;
    if (!state)
        co_return QByteArray();
    auto bytes = std::make_shared<QByteArray>(
        std::max<qint64>(0, std::min(kRangeBytes, state->expectedSize - state->offset)), Qt::Uninitialized);
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, state, bytes] {
        promise->addResult(state->readNext(*bytes));
        promise->finish();
    });
    const QString error = co_await future;
    if (!error.isEmpty())
        throw MessageError(error);
    QByteArray chunk = std::move(*bytes);
    co_return chunk;
}

void FileRangeReader::cancel() { m_state.reset(); }

PickedFile FileRangeReader::pickedFile(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists())
        throw MessageError(u"The file "_s + name + u" does not exist"_s);
    if (!info.isFile())
        throw MessageError(name + u" is not a file"_s);
    if (!info.isReadable())
        throw MessageError(u"The file "_s + name + u" cannot be read"_s);
    const qint64 size = info.size();
    return PickedFile{name, size, std::make_shared<FileRangeReader>(path, size, info.lastModified())};
}

} // namespace vesparo
