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

namespace {

struct ReadResult {
    QByteArray bytes;
    QString error; // empty on success
};

} // namespace

// Touched by one read at a time: the next read starts only after the last one has come back.
struct FileRangeReader::State {
    QString path;
    QString name;
    qint64 expectedSize = 0;
    qint64 offset = 0;
    QFile file;
    bool opened = false;

    ReadResult readNext()
    {
        if (!opened) {
            file.setFileName(path);
            if (!file.open(QIODevice::ReadOnly))
                return {{}, u"Cannot read "_s + name + u": "_s + file.errorString()};
            opened = true;
            if (file.size() != expectedSize)
                return {{}, changedText(name)};
        }
        if (offset >= expectedSize) {
            // The end as picked; a file that grew meanwhile is not what the user picked either.
            if (file.size() != expectedSize)
                return {{}, changedText(name)};
            file.close();
            return {};
        }
        const qint64 length = std::min(kRangeBytes, expectedSize - offset);
        QByteArray bytes(length, Qt::Uninitialized);
        qint64 got = 0;
        while (got < length) {
            const qint64 n = file.read(bytes.data() + got, length - got);
            if (n < 0)
                return {{}, u"Cannot read "_s + name + u": "_s + file.errorString()};
            if (n == 0)
                return {{}, changedText(name)};
            got += n;
        }
        offset += length;
        return {std::move(bytes), {}};
    }
};

FileRangeReader::FileRangeReader(QString path, qint64 expectedSize)
    : m_state(std::make_shared<State>())
{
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
    auto promise = std::make_shared<QPromise<ReadResult>>();
    QFuture<ReadResult> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, state] {
        promise->addResult(state->readNext());
        promise->finish();
    });
    ReadResult result = co_await future;
    if (!result.error.isEmpty())
        throw MessageError(result.error);
    co_return std::move(result.bytes);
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
    return PickedFile{name, size, std::make_shared<FileRangeReader>(path, size)};
}

} // namespace vesparo
