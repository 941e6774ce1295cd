/*
 * Handles file and folder listing, editing, download and deletion, plus uploads in parts to S3. An
 * upload starts with acquireUploadId, then takes getPresignedUrl and putChunkToS3 for each part,
 * and ends with completeUpload. The upload id from the first step is needed in the later service
 * calls, and the part number and entity tag from each chunk are what S3 needs to join the parts.
 * The class keeps no upload progress here, so the caller holds these values and the order.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/request/batch_update_files_request/batch_update_files_request.h"
#include "data/models/request/complete_upload_request/complete_upload_request.h"
#include "data/models/request/create_folder_request/create_folder_request.h"
#include "data/models/request/delete_files_folders_request/delete_files_folders_request.h"
#include "data/models/request/download_files_folders_request/download_files_folders_request.h"
#include "data/models/request/part_request/part_request.h"
#include "data/models/request/update_file_request/update_file_request.h"
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"
#include "data/models/response/complete_upload_response/complete_upload_response.h"
#include "data/models/response/download_files_folders_response/download_files_folders_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/models/response/get_labels_response/get_labels_response.h"
#include "data/models/response/get_presigned_url_response/get_presigned_url_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

namespace {

// Shared by both folder listings. It has no leading or trailing separator: the caller writes the
// "?" before it and starts whatever follows with "&".
const QString kFileStatuses = u"status=queue,ready,failed,protected&size=1000"_s;

// Qt hands repeated headers over as one value joined with ", ", so a comma outside the quotes of an
// entity tag means the reply carried more than one.
bool holdsSeveralValues(const QByteArray &value)
{
    // Tracks whether the scan is inside quotes. In "a,b" with its quotes the comma is part of one
    // tag and is skipped; in "a", "b" the comma comes after the closing quote and counts as a
    // separator.
    bool quoted = false;
    for (const char c : value) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            return true;
    }
    // An empty value, or one with no comma outside quotes, counts as a single value.
    return false;
}

// Gives the entity tag without quotes, a null string if the header is absent, and an exception if
// there is more than one value, since picking one could attach the wrong tag to the part.
QString etagOf(const DioResponse &response, const QString &url)
{
    const QList<QByteArray> values = response.headerValues("etag");
    // Has to come first: values.first() below needs a list that is not empty.
    if (values.isEmpty())
        return {};
    // Two forms of repetition are caught: separate entries in the list, and one entry that holds
    // several joined values.
    if (values.size() > 1 || holdsSeveralValues(values.first())) {
        // The exception describes the upload it belongs to, so the method and address are filled
        // in by hand; the request's own options are not available here.
        DioRequestOptions options;
        options.method = "PUT";
        options.path = url;
        throw DioException(DioExceptionType::unknown, std::move(options), std::nullopt, std::nullopt,
                           u"\"etag\" header has more than one value"_s);
    }
    // Removes every quote, not just the outer pair: "9b2c" in quotes becomes 9b2c, and a weak tag
    // W/"9b2c" becomes W/9b2c.
    return QString::fromLatin1(values.first()).remove(u'"');
}

} // namespace

// Documents

QCoro::Task<AcquireUploadIdResponse> ApiProviderImpl::acquireUploadId(QString fileName, QString userId)
{
    // The body is built by hand since it has a single field; it is moved into the post and must
    // not be used after that.
    JsonMap body;
    body.insert(u"filename"_s, fileName);
    const auto reply = co_await httpPost(users(userId) + u"/file/s3/multipart/upload_id"_s, std::move(body));
    co_return parse<AcquireUploadIdResponse>(reply, "acquireUploadId");
}

QCoro::Task<GetPresignedUrlResponse> ApiProviderImpl::getPresignedUrl(qint64 partNumber, QString uploadId,
                                                                      QString uploadPath, QString userId)
{
    // uploadPath goes through issuedPath, not seg, and comes last in the address. partNumber is
    // written in decimal and not range checked; S3 numbers parts from 1 to 10000.
    const auto reply =
        co_await httpGet(users(userId) + u"/file/s3/multipart/presign_url/"_s + seg(uploadId) + u'/' +
                         QString::number(partNumber) + u'/' + ApiPath::issuedPath(uploadPath));
    co_return parse<GetPresignedUrlResponse>(reply, "getPresignedUrl");
}

QCoro::Task<PartRequest> ApiProviderImpl::putChunkToS3(QByteArray bytes, qint64 partNumber,
                                                       QString presignedUrl)
{
    // The client and the timeout are copied out of the members before the coroutine suspends, so
    // nothing after the co_await reads this object.
    auto dio = m_dio;
    const std::chrono::seconds receiveTimeout = m_settings.uploadReceiveTimeout;
    // The address goes out exactly as the service signed it.
    const DioResponse response = co_await dio->uploadData(presignedUrl, std::move(bytes), receiveTimeout);
    // The part number travels back with its tag, so chunks sent side by side can finish in any
    // order and still be matched. The address is passed along for the exception etagOf may throw.
    co_return PartRequest{partNumber, etagOf(response, presignedUrl)};
}

// Four neighbouring QString parameters follow the request, so their order is easy to mix up:
// folder, last segment, upload id, user. In the path the upload id comes before the last segment.
QCoro::Task<CompleteUploadResponse> ApiProviderImpl::completeUpload(CompleteUploadRequest request,
                                                                    QString folderId, QString lastSegment,
                                                                    QString uploadId, QString userId)
{
    const auto reply =
        co_await httpPost(users(userId) + u"/folders/"_s + seg(folderId) +
                              u"/file/s3/multipart/upload_id/"_s + seg(uploadId) + u'/' + seg(lastSegment),
                          request.toMap());
    co_return parse<CompleteUploadResponse>(reply, "completeUpload");
}

QCoro::Task<GetFoldersAndFilesResponse> ApiProviderImpl::createFolders(QList<CreateFolderRequest> requests,
                                                                       QString userId)
{
    // The body is a JSON array built from the list, so several folders go out in one request; the
    // other posts here send one object.
    const auto reply = co_await httpPost(users(userId) + u"/folders"_s, JsonValue(requests));
    co_return parse<GetFoldersAndFilesResponse>(reply, "createFolders");
}

QCoro::Task<GetFoldersAndFilesResponse> ApiProviderImpl::getCaseFoldersAndFiles(QString parentId,
                                                                                QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/case_folders_and_files?"_s + kFileStatuses + u"&parent_id="_s +
                         ApiPath::queryValue(parentId) + u"&file_token=false"_s);
    co_return parse<GetFoldersAndFilesResponse>(reply, "getCaseFoldersAndFiles");
}

// Unlike getCaseFoldersAndFiles, the parent is optional here, which allows a listing that names no
// parent.
QCoro::Task<GetFoldersAndFilesResponse>
ApiProviderImpl::getUserFoldersAndFiles(std::optional<QString> parentId, QString userId)
{
    // No value leaves parent_id out of the query altogether, while a present but empty string
    // still adds the parameter. The piece brings its own "&", so the address stays well formed in
    // both cases.
    const QString parent = parentId ? u"&parent_id="_s + ApiPath::queryValue(*parentId) : QString();
    const auto reply = co_await httpGet(users(userId) + u"/folders_and_files?"_s + kFileStatuses + parent +
                                        u"&file_token=false"_s);
    co_return parse<GetFoldersAndFilesResponse>(reply, "getUserFoldersAndFiles");
}

QCoro::Task<GetFilesByIdsResponse> ApiProviderImpl::getCaseFilesByIds(QString caseId, QList<QString> fileIds,
                                                                      QString userId)
{
    // All ids travel in one request through segmentList. The status=ready filter applies as well,
    // so a caller should not count on one file for each id.
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/files/"_s +
                                        ApiPath::segmentList(fileIds) + u"?status=ready&file_token=false"_s);
    co_return parse<GetFilesByIdsResponse>(reply, "getCaseFilesByIds");
}

QCoro::Task<GetFilesByIdsResponse> ApiProviderImpl::getUserFilesByIds(QList<QString> fileIds, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/files/"_s + ApiPath::segmentList(fileIds) +
                                        u"?status=ready&file_token=false"_s);
    co_return parse<GetFilesByIdsResponse>(reply, "getUserFilesByIds");
}

QCoro::Task<GetLabelsResponse> ApiProviderImpl::getLabels(QString userId)
{
    // Does not use kFileStatuses: labels are asked for with queue and ready, without failed or
    // protected.
    const auto reply = co_await httpGet(users(userId) + u"/case_files_labels?status=queue,ready&size=1000"_s);
    co_return parse<GetLabelsResponse>(reply, "getLabels");
}

QCoro::Task<GetFileResponse> ApiProviderImpl::getFile(QString fileId, QString userId)
{
    // Has no status filter, unlike the lookups by several ids.
    const auto reply = co_await httpGet(users(userId) + u"/file/"_s + seg(fileId));
    co_return parse<GetFileResponse>(reply, "getFile");
}

QCoro::Task<> ApiProviderImpl::updateFile(QString fileId, UpdateFileRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/file/"_s + seg(fileId), request.toMap());
}

// One request covers several files, where updateFile takes a single file id in its path.
QCoro::Task<> ApiProviderImpl::batchUpdateFiles(BatchUpdateFilesRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/batch/files"_s, request.toMap());
}

QCoro::Task<DownloadFilesFoldersResponse>
ApiProviderImpl::downloadFilesFolders(DownloadFilesFoldersRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/batch/download"_s, request.toMap());
    co_return parse<DownloadFilesFoldersResponse>(reply, "downloadFilesFolders");
}

// The items to delete are named in the body of the DELETE request, not in the path, which lets one
// call cover files and folders together.
QCoro::Task<> ApiProviderImpl::deleteFilesFolders(DeleteFilesFoldersRequest request, QString userId)
{
    co_await httpDelete(users(userId) + u"/files"_s, request.toMap());
}

} // namespace vesparo
