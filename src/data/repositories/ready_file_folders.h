#pragma once

#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "domain/entities/documents/file_entity.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <utility>

namespace vesparo {

// The two file lists a chat offers as mentions, in the order given. Both requests are awaited even when
// the first fails, so that none outlives the call; then the first failure is rethrown.
QCoro::Task<std::pair<GetCaseFilesResponse, GetCaseFilesResponse>>
awaitBothFileLists(QCoro::Task<GetCaseFilesResponse> first, QCoro::Task<GetCaseFilesResponse> second);

// The folders of an answer that hold files: each folder's path with its files.
QList<std::pair<QString, QList<FileEntity>>> foldersWithFiles(const GetCaseFilesResponse &answer);

} // namespace vesparo
