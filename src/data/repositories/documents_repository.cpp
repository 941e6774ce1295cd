/*
 * Runs the document features' requests: each method reads the signed-in user's id, calls the
 * document API and turns the answer into entities. Label changes take a longer path, where the
 * file is read again through `storedFile`, the user's edit is merged over the stored labels, and
 * only then is the update sent. That order keeps a stale local copy from overwriting newer names
 * or folders. Several methods use members again after a wait, so the repository has to outlive the
 * tasks it has started.
 */
#include "data/repositories/documents_repository.h"

#include "core/message_error.h"
#include "core/stale_copy.h"
#include "data/datasources/remote/api/api_path.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/request/batch_update_files_request/batch_update_files_request.h"
#include "data/models/request/create_folder_request/create_folder_request.h"
#include "data/models/request/delete_files_folders_request/delete_files_folders_request.h"
#include "data/models/request/download_files_folders_request/download_files_folders_request.h"
#include "data/models/request/update_file_request/update_file_request.h"
#include "data/models/response/download_files_folders_response/download_files_folders_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/models/response/get_labels_response/get_labels_response.h"
#include "data/repositories/signed_in_user.h"
#include "data/services/dio_exception.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Shared by both tree listings. The service can report a failure inside an otherwise normal
// answer, so the status is checked before anything is read; without that a failed listing would
// look like an empty folder.
QList<DocumentEntity> entriesOf(const GetFoldersAndFilesResponse &answer)
{
    if (answer.status == u"failed")
        throw MessageError(u"Failed to load files"_s);
    QList<DocumentEntity> entries;
    // Either list may be absent and then counts as zero: three files and no folder list reserve
    // three places.
    entries.reserve((answer.files ? answer.files->size() : 0) +
                    (answer.folders ? answer.folders->size() : 0));
    if (answer.files) {
        for (const auto &file : *answer.files)
            entries.append(FileEntity::fromResponse(file));
    }
    if (answer.folders) {
        for (const auto &folder : *answer.folders)
            entries.append(FolderEntity::fromResponse(folder));
    }
    return entries;
}

// An answer without a file list gives an empty result here, not an error.
QList<FileEntity> filesOf(const GetFilesByIdsResponse &answer)
{
    QList<FileEntity> files;
    if (!answer.files)
        return files;
    files.reserve(answer.files->size());
    for (const auto &file : *answer.files)
        files.append(FileEntity::fromResponse(file));
    return files;
}

// Works on its own copy of the list and keeps the order of the ids that remain: "a", "", "b"
// becomes "a", "b".
QList<QString> withoutEmpty(QList<QString> ids)
{
    ids.removeIf([](const QString &id) { return id.isEmpty(); });
    return ids;
}

// Everything but the labels comes from `file`, so callers pass the freshly stored file and not the
// user's older copy. The fields are positional and must follow the order of `UpdateFileRequest`.
UpdateFileRequest updateOf(const FileEntity &file, QList<QString> labels)
{
    return {file.id, std::move(labels), file.name, file.ownerId, file.parentId, file.sourceFile, file.status};
}

} // namespace

DocumentsRepository::DocumentsRepository(std::shared_ptr<DocumentApi> api,
                                         std::shared_ptr<FirebaseProvider> firebase, QString contentUrl)
    : m_api(std::move(api))
    , m_firebase(std::move(firebase))
    , m_contentUrl(std::move(contentUrl))
{}

std::optional<QString> DocumentsRepository::userId() const { return signedInUserId(*m_firebase); }

QCoro::Task<QList<DocumentEntity>> DocumentsRepository::getCaseFoldersAndFiles(QString parentId)
{
    const auto user = userId();
    if (!user)
        co_return QList<DocumentEntity>();
    const auto answer = co_await m_api->getCaseFoldersAndFiles(std::move(parentId), *user);
    co_return entriesOf(answer);
}

QCoro::Task<QList<DocumentEntity>>
DocumentsRepository::getUserFoldersAndFiles(std::optional<QString> parentId)
{
    const auto user = userId();
    if (!user)
        co_return QList<DocumentEntity>();
    const auto answer = co_await m_api->getUserFoldersAndFiles(std::move(parentId), *user);
    co_return entriesOf(answer);
}

QCoro::Task<QList<QString>> DocumentsRepository::getLabelsUnderUser()
{
    const auto user = userId();
    if (!user)
        co_return QList<QString>();
    const auto answer = co_await m_api->getLabels(*user);
    co_return answer.filesLabels;
}

QCoro::Task<QList<FileEntity>> DocumentsRepository::getCaseFilesByIds(QString caseId, QList<QString> fileIds)
{
    const auto user = userId();
    // Filtered before the emptiness test, so a list holding nothing but empty ids also ends
    // without a request.
    auto ids = withoutEmpty(std::move(fileIds));
    if (!user || ids.isEmpty())
        co_return QList<FileEntity>();
    const auto answer = co_await m_api->getCaseFilesByIds(std::move(caseId), std::move(ids), *user);
    co_return filesOf(answer);
}

QCoro::Task<QList<FileEntity>> DocumentsRepository::getUserFilesByIds(QList<QString> fileIds)
{
    const auto user = userId();
    auto ids = withoutEmpty(std::move(fileIds));
    if (!user || ids.isEmpty())
        co_return QList<FileEntity>();
    const auto answer = co_await m_api->getUserFilesByIds(std::move(ids), *user);
    co_return filesOf(answer);
}

// A 404 from the service throws here like any other failed request; `storedFile` is the variant
// that reads it as absence.
QCoro::Task<std::optional<FileEntity>> DocumentsRepository::getSourceFile(QString fileId)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    const auto answer = co_await m_api->getFile(std::move(fileId), *user);
    if (!answer.file)
        co_return std::nullopt;
    co_return FileEntity::fromResponse(*answer.file);
}

QCoro::Task<std::optional<FileEntity>> DocumentsRepository::storedFile(QString fileId)
{
    // Starts absent and stays so when the 404 below is swallowed.
    std::optional<FileEntity> file;
    try {
        file = co_await getSourceFile(std::move(fileId));
    } catch (...) {
        // Only a 404 means the file is not there. Any other failure is rethrown as it was, since
        // treating a lost connection as a missing file would wrongly report the file as gone.
        if (dioStatusCode(std::current_exception()) != 404)
            throw;
    }
    co_return file;
}

QCoro::Task<DocumentsRepository::LabelsWritten> DocumentsRepository::updateFileLabels(FileEntity file,
                                                                                      QList<QString> labels)
{
    LabelsWritten written;
    const auto user = userId();
    if (!user)
        co_return written;
    const auto stored = co_await storedFile(file.id);
    if (!stored) {
        written.gone.append(file);
        co_return written;
    }
    // The three lists are the labels the user started from, the ones the user wants, and the ones
    // stored now. The first is needed to tell what the user changed from what somebody else
    // changed meanwhile.
    auto merged = stale_copy::mergeItems(file.labels, labels, stored->labels);
    // The merged list is copied into the request because it is also handed back to the caller
    // below.
    auto request = updateOf(*stored, merged);
    co_await m_api->updateFile(file.id, std::move(request), *user);
    // Recorded only after the update succeeded; a failed request throws past this line and the
    // caller gets no result.
    written.labelsById.insert(file.id, std::move(merged));
    co_return written;
}

QCoro::Task<DocumentsRepository::LabelsWritten>
DocumentsRepository::updateMultiFileLabels(QList<FileEntity> files,
                                           QHash<QString, QList<QString>> labelsByFileId)
{
    LabelsWritten written;
    const auto user = userId();
    if (!user)
        co_return written;
    BatchUpdateFilesRequest request;
    request.files.reserve(files.size());
    for (const auto &file : std::as_const(files)) {
        // The files are read one after another, each waiting for the one before, so the time
        // before the write grows with the number of files.
        const auto stored = co_await storedFile(file.id);
        if (!stored) {
            written.gone.append(file);
            // A missing file is noted and the rest go on: with three files and the second gone,
            // the request carries the first and third, and `gone` holds the second.
            continue;
        }
        auto merged = stale_copy::mergeItems(file.labels, labelsByFileId.value(file.id), stored->labels);
        request.files.append(updateOf(*stored, merged));
        // Filled before the request is sent, yet a caller sees it only if the write succeeds,
        // because a failure throws instead of returning `written`.
        written.labelsById.insert(file.id, std::move(merged));
    }
    // Every chosen file gone: nothing is left to write.
    if (request.files.isEmpty() && !files.isEmpty())
        co_return written;
    co_await m_api->batchUpdateFiles(std::move(request), *user);
    co_return written;
}

QCoro::Task<> DocumentsRepository::createFolders(QList<QString> names, QString parentId)
{
    const auto user = userId();
    if (!user)
        co_return;
    QList<CreateFolderRequest> folders;
    folders.reserve(names.size());
    // The fields are positional: the active flag, an empty string, the name, the user's id and the
    // parent. Each name becomes its own entry, duplicates included.
    for (const auto &name : std::as_const(names))
        folders.append({true, QString(), name, *user, parentId});
    co_await m_api->createFolders(std::move(folders), *user);
}

// The one-folder case of `deleteFilesFolders`, which also makes the check for a signed-in user.
QCoro::Task<> DocumentsRepository::deleteFolder(QString folderId)
{
    QList<QString> files;
    QList<QString> folders{std::move(folderId)};
    co_await deleteFilesFolders(std::move(files), std::move(folders));
}

QCoro::Task<> DocumentsRepository::deleteFilesFolders(QList<QString> fileIds, QList<QString> folderIds)
{
    const auto user = userId();
    if (!user)
        co_return;
    DeleteFilesFoldersRequest request{std::move(fileIds), std::move(folderIds)};
    co_await m_api->deleteFilesFolders(std::move(request), *user);
}

QCoro::Task<std::optional<QString>> DocumentsRepository::downloadFilesFolders(QList<QString> fileIds,
                                                                              QList<QString> folderIds)
{
    const auto user = userId();
    if (!user)
        co_return std::nullopt;
    DownloadFilesFoldersRequest request{std::move(fileIds), std::move(folderIds)};
    const auto answer = co_await m_api->downloadFilesFolders(std::move(request), *user);
    // A missing token and an empty one are treated alike.
    const QString token = answer.downloadToken.value_or(QString());
    if (token.isEmpty())
        throw MessageError(u"The download could not be started"_s);
    // The token and the user id each stay one segment, whatever they hold.
    QString base = m_contentUrl;
    // Trailing slashes go first so that the joined path has no double slash: "base//" with user
    // "u1" and token "t9" gives "base/users/u1/batch/download/t9".
    while (base.endsWith(u'/'))
        base.chop(1);
    co_return base + u"/users/"_s + ApiPath::segment(*user) + u"/batch/download/"_s + ApiPath::segment(token);
}

} // namespace vesparo
