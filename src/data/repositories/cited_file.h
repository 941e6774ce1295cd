#pragma once

#include "data/models/response/get_file_response/get_file_response.h"
#include "domain/entities/documents/file_entity.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace vesparo {

// What a person is told when a citation points at a file the service no longer has (deleted, or no
// longer shared, since the text cited it), in place of the bare "404 Not Found".
QString citedFileGoneText();

// The file a citation points at, from the service's answer to `fetch`: none when the service holds it
// without its text. A file the service does not find throws a `MessageError` with `citedFileGoneText()`;
// any other failure is thrown as it came.
QCoro::Task<std::optional<FileEntity>> citedFile(QCoro::Task<GetFileResponse> fetch);

} // namespace vesparo
