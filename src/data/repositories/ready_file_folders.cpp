/*
 * Prepares file lists for mentions in two independent steps that share no state: one waits for a
 * pair of requests, the other turns a single answer into folders with file entities.
 */
#include "data/repositories/ready_file_folders.h"

#include <exception>

namespace vesparo {

QCoro::Task<std::pair<GetCaseFilesResponse, GetCaseFilesResponse>>
awaitBothFileLists(QCoro::Task<GetCaseFilesResponse> first, QCoro::Task<GetCaseFilesResponse> second)
{
    std::pair<GetCaseFilesResponse, GetCaseFilesResponse> answers;
    std::exception_ptr firstFailure;
    try {
        answers.first = co_await std::move(first);
    } catch (...) {
        // The exception is only stored here, so control still goes on to await the second task.
        firstFailure = std::current_exception();
    }
    std::exception_ptr secondFailure;
    try {
        answers.second = co_await std::move(second);
    } catch (...) {
        secondFailure = std::current_exception();
    }
    // When both requests failed, this throw wins and the second failure is dropped.
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    if (secondFailure)
        std::rethrow_exception(secondFailure);
    co_return answers;
}

QList<std::pair<QString, QList<FileEntity>>> foldersWithFiles(const GetCaseFilesResponse &answer)
{
    QList<std::pair<QString, QList<FileEntity>>> out;
    for (const auto &folder : answer.folders.value_or(QList<CaseFilesResponse>())) {
        // The dereferences below rely on this check: a folder without a path or a file list never
        // reaches them.
        if (!folder.path || !folder.files || folder.files->isEmpty())
            continue;
        QList<FileEntity> files;
        files.reserve(folder.files->size());
        for (const auto &file : *folder.files)
            files << FileEntity::fromResponse(file);
        out.append({*folder.path, std::move(files)});
    }
    return out;
}

} // namespace vesparo
