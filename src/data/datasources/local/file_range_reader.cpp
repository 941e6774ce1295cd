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

    // Fills `into` after its first `at` bytes (room allocated by the caller, so that the bytes live in the
    // caller's heap rather than in a worker thread's) with the next range; sets its size to `at` and the
    // range's.
    QString readNext(QByteArray &into, qsizetype at)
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
            into.truncate(at);
            return {};
        }
        const qint64 length = std::min(kRangeBytes, expectedSize - offset);
        if (into.size() < at + length)
            return u"Cannot read "_s + name;
        char *room = into.data() + at;
        qint64 got = 0;
        while (got < length) {
            const qint64 n = file.read(room + got, length - got);
            if (n < 0)
                return u"Cannot read "_s + name + u": "_s + file.errorString();
            if (n == 0)
                return changedText(name);
            got += n;
        }
        offset += length;
        into.truncate(at + length);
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
    QCoro::Task<QByteArray> reading = readAfter(m_state, QByteArray());
    QByteArray chunk = co_await std::move(reading);
    co_return chunk;
}

QCoro::Task<QByteArray> FileRangeReader::appendNext(QByteArray buffer)
{
    QCoro::Task<QByteArray> reading = readAfter(m_state, std::move(buffer));
    QByteArray appended = co_await std::move(reading);
    co_return appended;
}

QCoro::Task<QByteArray> FileRangeReader::readAfter(std::shared_ptr<State> state, QByteArray into)
{
    // The state stays alive with the read even when the reader is cancelled or dropped meanwhile.
    if (!state)
        co_return into;
    const qsizetype at = into.size();
    // Grown on this thread, within the room the caller reserved; the worker only writes into it.
    auto bytes = std::make_shared<QByteArray>(std::move(into));
    bytes->resize(at + std::max<qint64>(0, std::min(kRangeBytes, state->expectedSize - state->offset)));
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, state, bytes, at] {
        promise->addResult(state->readNext(*bytes, at));
        promise->finish();
    });
    const QString error = co_await future;
    if (!error.isEmpty())
        throw MessageError(error);
    QByteArray read = std::move(*bytes);
    co_return read;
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
