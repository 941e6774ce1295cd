/*
 * Hands out bytes held in memory chunk by chunk, and gives sources a default append built on
 * `next`.
 */
#include "domain/entities/file_upload/chunk_source.h"

#include <algorithm>

namespace vesparo {

QCoro::Task<QByteArray> ChunkSource::appendNext(QByteArray buffer)
{
    QCoro::Task<QByteArray> reading = next();
    const QByteArray chunk = co_await std::move(reading);
    buffer.append(chunk);
    co_return buffer;
}

// A size below 1 becomes 1, since an empty chunk would read as the end.
MemoryChunkSource::MemoryChunkSource(QByteArray bytes, qsizetype chunkSize)
    : m_bytes(std::move(bytes))
    , m_chunkSize(std::max<qsizetype>(1, chunkSize))
{}

QCoro::Task<QByteArray> MemoryChunkSource::next()
{
    if (m_cancelled || m_offset >= m_bytes.size())
        co_return QByteArray();
    // 10 bytes in chunks of 4 come out as 4, 4 and 2.
    const qsizetype length = std::min(m_chunkSize, m_bytes.size() - m_offset);
    QByteArray chunk = m_bytes.mid(m_offset, length);
    m_offset += length;
    ++m_chunks;
    co_return chunk;
}

void MemoryChunkSource::cancel()
{
    m_cancelled = true;
    m_bytes = QByteArray();
}

} // namespace vesparo
