/*
 * Works out the derived values of an upload row, its extension and its share of progress, and
 * writes the row out as a map or as readable text. Both outputs use `errorText`, which turns the
 * stored exception into words. The hash is built from the same three fields that equality
 * compares.
 */
#include "domain/entities/file_upload/file_upload_entity.h"

#include "core/text_form.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Errors of this program describe themselves without credentials (an HTTP error names its address
// without the query).
QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return u"null"_s;
    // A stored exception can be looked into only by throwing it again. One not derived from
    // std::exception ends at the text below instead of escaping.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"unknown error"_s;
}

} // namespace

QString FileUploadEntity::extensionOf(const QString &filename)
{
    const auto dot = filename.lastIndexOf(u'.');
    // "a.tar.gz" gives "gz", ".env" gives "env", and "notes." gives an empty text.
    return dot < 0 ? filename : filename.mid(dot + 1);
}

double FileUploadEntity::progressOf(qint64 sent, qint64 size)
{
    // Also keeps a zero out of the division below.
    if (size <= 0)
        return 1.0;
    // 50 of 200 bytes gives 0.25; 250 of 200 gives 1.25, which is clamped to 1.
    const double share = double(sent) / double(size);
    // NaN cannot arise here (size > 0), but a negative count or one past the size can.
    return std::clamp(share, 0.0, 1.0);
}

JsonMap FileUploadEntity::toMap() const
{
    JsonMap map;
    map.insert(u"upload_id"_s, uploadId);
    map.insert(u"filename"_s, filename);
    map.insert(u"extension"_s, extension);
    map.insert(u"folder_id"_s, folderId);
    map.insert(u"size"_s, size);
    map.insert(u"status"_s, nameOf(status));
    map.insert(u"progress"_s, progress);
    map.insert(u"created_time"_s, createdTime.toMSecsSinceEpoch());
    map.insert(u"update_time"_s, updateTime.toMSecsSinceEpoch());
    map.insert(u"need_reload_folder"_s, needReloadFolder);
    map.insert(u"delayed_sec"_s, qint64(delayedSec));
    // JSON null without an error, whereas the text form writes the word "null".
    map.insert(u"error"_s, error ? JsonValue(errorText(error)) : JsonValue());
    map.insert(u"file_id"_s, fileId ? JsonValue(*fileId) : JsonValue());
    return map;
}

QString FileUploadEntity::toString() const
{
    // The status needs `vesparo::` because the member `toString` hides the free function of that
    // name.
    return textForm(u"FileUploadEntity", {{u"uploadId", uploadId},
                                          {u"filename", filename},
                                          {u"extension", extension},
                                          {u"folderId", folderId},
                                          {u"size", textOf(size)},
                                          {u"status", vesparo::toString(status)},
                                          {u"progress", textOf(progress)},
                                          {u"createdTime", createdTime.toString(Qt::ISODateWithMs)},
                                          {u"updateTime", updateTime.toString(Qt::ISODateWithMs)},
                                          {u"needReloadFolder", textOf(needReloadFolder)},
                                          {u"delayedSec", textOf(delayedSec)},
                                          {u"error", errorText(error)},
                                          {u"fileId", textOf(fileId)}});
}

size_t qHash(const FileUploadEntity &row, size_t seed) noexcept
{
    // Must take in no field that `operator==` ignores, or equal rows could hash apart.
    return qHashMulti(seed, row.uploadId, int(row.status), row.progress);
}

} // namespace vesparo
