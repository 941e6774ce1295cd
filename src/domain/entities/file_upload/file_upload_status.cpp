/*
 * Gives an upload status its text: the bare name, and the same name behind a prefix.
 */
#include "domain/entities/file_upload/file_upload_status.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString nameOf(FileUploadStatus status)
{
    switch (status) {
    case FileUploadStatus::uploading:
        return u"uploading"_s;
    case FileUploadStatus::done:
        return u"done"_s;
    // Shares the return below with any value outside the enum.
    case FileUploadStatus::error:
        break;
    }
    return u"error"_s;
}

QString toString(FileUploadStatus status) { return u"FileUploadStatus."_s + nameOf(status); }

} // namespace vesparo
