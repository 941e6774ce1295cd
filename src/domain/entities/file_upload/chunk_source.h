#pragma once

#include <QByteArray>
#include <qcoro/qcorotask.h>

namespace vesparo {

// A file's bytes as a pulled stream: the next chunk is read only when the reader asks for it, so a
// reader that stops asking (while it sends a part) holds nothing ahead.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;

    // The next chunk, in order; an empty array at the end. Throws when the bytes cannot be read.
    virtual QCoro::Task<QByteArray> next() = 0;
    // `buffer` with the next chunk appended; as it was at the end. A source that reads from somewhere
    // writes straight into the buffer's spare room, so that a part is put together without copying each
    // chunk once more. Throws as `next`.
    virtual QCoro::Task<QByteArray> appendNext(QByteArray buffer);
    // Stops reading and lets go of what the source holds (an open file). Later calls give the end.
    virtual void cancel() = 0;
};

// Bytes held in memory, handed out in chunks of a chosen size (the last one may be shorter).
class MemoryChunkSource final : public ChunkSource {
public:
    MemoryChunkSource(QByteArray bytes, qsizetype chunkSize);

    QCoro::Task<QByteArray> next() override;
    void cancel() override;

    // Chunks handed out so far.
    int chunksRead() const { return m_chunks; }
    bool isCancelled() const { return m_cancelled; }

private:
    QByteArray m_bytes;
    qsizetype m_chunkSize;
    qsizetype m_offset = 0;
    int m_chunks = 0;
    bool m_cancelled = false;
};

} // namespace vesparo
