#pragma once

#include <QByteArray>
#include <QResource>
#include <QString>

namespace vesparo {

// The bytes of an embedded resource, where they lie when stored uncompressed (the fonts are): no copy.
inline QByteArray resourceBytes(const QString &path)
{
    const QResource resource(path);
    return resource.compressionAlgorithm() == QResource::NoCompression
               ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
               : resource.uncompressedData();
}

} // namespace vesparo
