#include "data/datasources/remote/api/api_provider_impl.h"

#include "core/app_config.h"
#include "core/iso8601.h"
#include "core/json.h"
#include "core/message_error.h"
#include "data/datasources/remote/api/api_path.h"
#include "data/models/response/standard_response/standard_response.h"
#include "data/services/dio_service.h"
#include "di/locator.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr auto kApi = DioClientType::apiDio;
constexpr auto kApiNoJwt = DioClientType::apiDioNoJwt;
constexpr auto kExternal = DioClientType::externalDioNoJwt;
constexpr auto kGoApi = DioClientType::goApiDio;

const QString kFileStatuses = u"status=queue,ready,failed,protected&size=1000"_s;

QString seg(const QString &value) { return ApiPath::segment(value); }

// "users/{user id}", the start of every user-scoped path.
QString users(const QString &userId) { return u"users/"_s + seg(userId); }

QCoro::Task<QJsonValue> httpGet(QString path, DioClientType client = kApi)
{
    auto dio = Locator::get<DioService>();
    co_return co_await dio->get(std::move(path), client);
}

QCoro::Task<QJsonValue> httpPost(QString path, JsonValue body, DioClientType client = kApi)
{
    auto dio = Locator::get<DioService>();
    co_return co_await dio->post(std::move(path), client, std::move(body));
}

QCoro::Task<QJsonValue> httpPut(QString path, JsonMap body)
{
    auto dio = Locator::get<DioService>();
    co_return co_await dio->put(std::move(path), kApi, std::move(body));
}

QCoro::Task<QJsonValue> httpDelete(QString path, std::optional<JsonMap> body = std::nullopt)
{
    auto dio = Locator::get<DioService>();
    co_return co_await dio->del(std::move(path), kApi, std::move(body));
}

// A reply that is read must be one JSON object; anything else is a type error named after the operation.
QJsonObject asObject(const QJsonValue &reply, const char *operation)
{
    if (!reply.isObject())
        throw JsonTypeError(QString::fromLatin1(operation), "an object", reply);
    return reply.toObject();
}

template <typename R> R parse(const QJsonValue &reply, const char *operation)
{
    return R::fromMap(asObject(reply, operation));
}

// The "failed" rule: the service reports some refusals with status 200 and "status": "failed".
void throwIfFailed(const QJsonObject &reply, const QString &text)
{
    if (json::optString(reply, u"status"_s) == u"failed"_s)
        throw MessageError(text);
}

template <typename R>
R parseUnlessFailed(const QJsonValue &reply, const char *operation, const QString &failedText)
{
    const QJsonObject map = asObject(reply, operation);
    throwIfFailed(map, failedText);
    return R::fromMap(map);
}

// The second interface wraps its answers in {ok, data, error}.
template <typename R> R parseEnvelope(const QJsonValue &reply, const char *operation)
{
    const auto envelope = StandardResponse::fromMap(asObject(reply, operation));
    if (envelope.ok == true)
        return R::fromMap(envelope.data);
    throw MessageError(envelope.error.value_or(u"Unknown Server Error"_s));
}

// Qt hands repeated headers over as one value joined with ", ", so a comma outside the quotes of an
// entity tag means the reply carried more than one.
bool holdsSeveralValues(const QByteArray &value)
{
    bool quoted = false;
    for (const char c : value) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            return true;
    }
    return false;
}

QString etagOf(const DioResponse &response, const QString &url)
{
    const QList<QByteArray> values = response.headerValues("etag");
    if (values.isEmpty())
        return {};
    if (values.size() > 1 || holdsSeveralValues(values.first())) {
        DioRequestOptions options;
        options.method = "PUT";
        options.path = url;
        throw DioException(DioExceptionType::unknown, std::move(options), std::nullopt, std::nullopt,
                           u"\"etag\" header has more than one value"_s);
    }
    return QString::fromLatin1(values.first()).remove(u'"');
}

} // namespace

ApiProviderImpl::ApiProviderImpl(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
{}

// Account

QCoro::Task<ImportUserProfileResponse> ApiProviderImpl::importUserProfile(QString profileId, QString userId)
{
    const auto reply = co_await httpPost(
        u"signup/"_s + users(userId) + u"/profile/"_s + seg(profileId) + u"/import"_s, JsonMap{});
    co_return parse<ImportUserProfileResponse>(reply, "importUserProfile");
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::createSignupProfile(SignupProfilePayload payload)
{
    const auto reply = co_await httpPost(u"signup/profile"_s, payload.toMap());
    co_return parse<GetSignupProfileResponse>(reply, "createSignupProfile");
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::updateSignupProfile(QString profileId,
                                                                           SignupProfilePayload payload)
{
    const auto reply = co_await httpPost(u"signup/profile/"_s + seg(profileId), payload.toMap());
    co_return parse<GetSignupProfileResponse>(reply, "updateSignupProfile");
}

QCoro::Task<CheckPhoneNumberValidResponse> ApiProviderImpl::checkPhoneNumberValid(QString phoneNumber)
{
    const auto reply = co_await httpGet(u"users/validate/"_s + seg(phoneNumber), kApiNoJwt);
    co_return parse<CheckPhoneNumberValidResponse>(reply, "checkPhoneNumberValid");
}

QCoro::Task<GeneralResponse> ApiProviderImpl::verifySignupEmail(QString profileId, VerifyEmailRequest request)
{
    const auto reply = co_await httpPost(
        u"signup/profile/"_s + seg(profileId) + u"/email/verification/confirm"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "verifySignupEmail", u"Verification failed"_s);
}

QCoro::Task<GeneralResponse>
ApiProviderImpl::sendSignupEmailVerificationCode(QString profileId, SendEmailVerificationCodeRequest request)
{
    const auto reply =
        co_await httpPost(u"signup/profile/"_s + seg(profileId) + u"/email/verification"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "sendSignupEmailVerificationCode",
                                                 u"The verification email cannot be sent"_s);
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::getSignupProfile(QString profileId)
{
    const auto reply = co_await httpGet(u"signup/profile/"_s + seg(profileId));
    co_return parse<GetSignupProfileResponse>(reply, "getSignupProfile");
}

QCoro::Task<> ApiProviderImpl::recordUserEvent(RecordUserEventRequest request)
{
    co_await httpPost(u"track/event"_s, request.toMap(), kGoApi);
}

QCoro::Task<> ApiProviderImpl::acquireEmail(AcquireEmailRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/invitations/acquire"_s, request.toMap());
    // Only the status is read: any other 2xx body is a success.
    if (reply.isObject())
        throwIfFailed(reply.toObject(), u"Failed to acquire email"_s);
}

QCoro::Task<GetShareLinkInfoByTokenResponse> ApiProviderImpl::getShareLinkInfoByToken(QString token)
{
    const auto reply = co_await httpGet(u"invitation/token/"_s + seg(token), kApiNoJwt);
    co_return parse<GetShareLinkInfoByTokenResponse>(reply, "getShareLinkInfoByToken");
}

QCoro::Task<GeneralResponse> ApiProviderImpl::verifyEmail(QString userId, VerifyEmailRequest request)
{
    const auto reply = co_await httpPost(users(userId) + u"/email/verification/confirm"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "verifyEmail", u"Verification failed"_s);
}

QCoro::Task<GeneralResponse>
ApiProviderImpl::sendEmailVerificationCode(SendEmailVerificationCodeRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/email/verification"_s, request.toMap());
    co_return parseUnlessFailed<GeneralResponse>(reply, "sendEmailVerificationCode",
                                                 u"The verification email cannot be sent"_s);
}

QCoro::Task<GetUserSettingsResponse> ApiProviderImpl::updateUserSettings(UpdateUserSettingsRequest request,
                                                                         QString userId)
{
    // Written at "settings", read at "setting".
    const auto reply = co_await httpPost(users(userId) + u"/settings"_s, request.toMap());
    co_return parseUnlessFailed<GetUserSettingsResponse>(reply, "updateUserSettings",
                                                         u"Failed to update user settings"_s);
}

QCoro::Task<GetUserModulesResponse> ApiProviderImpl::getUserModules(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/modules"_s);
    co_return parse<GetUserModulesResponse>(reply, "getUserModules");
}

QCoro::Task<GetSignupProfileResponse> ApiProviderImpl::getUserProfile(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/profile"_s);
    co_return parse<GetSignupProfileResponse>(reply, "getUserProfile");
}

QCoro::Task<GetUserSettingsResponse> ApiProviderImpl::getUserSettings(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/setting"_s);
    co_return parse<GetUserSettingsResponse>(reply, "getUserSettings");
}

// Cases

QCoro::Task<CreateCaseResponse> ApiProviderImpl::createCase(CreateCaseRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/case"_s, request.toMap());
    co_return parse<CreateCaseResponse>(reply, "createCase");
}

QCoro::Task<CreateCaseResponse> ApiProviderImpl::getCase(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId));
    co_return parse<CreateCaseResponse>(reply, "getCase");
}

QCoro::Task<> ApiProviderImpl::deleteCase(QString caseId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId));
}

QCoro::Task<QList<CaseListResponse>> ApiProviderImpl::getCaseList(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/cases"_s);
    co_return parse<GetCaseListResponse>(reply, "getCaseList").cases.value_or(QList<CaseListResponse>{});
}

QCoro::Task<GetCasePermissionsResponse> ApiProviderImpl::getCasePermissions(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions"_s);
    co_return parse<GetCasePermissionsResponse>(reply, "getCasePermissions");
}

QCoro::Task<> ApiProviderImpl::shareCase(QString caseId, ShareCaseRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions"_s, request.toMap());
}

QCoro::Task<> ApiProviderImpl::updateCasePermissionById(QString caseId, QString permissionId,
                                                        UpdateCasePermissionRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions/"_s + seg(permissionId),
                      request.toMap());
}

QCoro::Task<> ApiProviderImpl::deleteCasePermissionById(QString caseId, QString permissionId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions/"_s + seg(permissionId));
}

// Documents

QCoro::Task<AcquireUploadIdResponse> ApiProviderImpl::acquireUploadId(QString fileName, QString userId)
{
    JsonMap body;
    body.insert(u"filename"_s, fileName);
    const auto reply = co_await httpPost(users(userId) + u"/file/s3/multipart/upload_id"_s, std::move(body));
    co_return parse<AcquireUploadIdResponse>(reply, "acquireUploadId");
}

QCoro::Task<GetPresignedUrlResponse> ApiProviderImpl::getPresignedUrl(qint64 partNumber, QString uploadId,
                                                                      QString uploadPath, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/file/s3/multipart/presign_url/"_s + seg(uploadId) + u'/' +
                         QString::number(partNumber) + u'/' + ApiPath::issuedPath(uploadPath));
    co_return parse<GetPresignedUrlResponse>(reply, "getPresignedUrl");
}

QCoro::Task<PartRequest> ApiProviderImpl::putChunkToS3(QByteArray bytes, qint64 partNumber,
                                                       QString presignedUrl)
{
    auto dio = Locator::get<DioService>();
    // The address goes out exactly as the service signed it.
    const DioResponse response = co_await dio->uploadData(presignedUrl, std::move(bytes),
                                                          AppConfig::instance().uploadReceiveTimeout());
    co_return PartRequest{partNumber, etagOf(response, presignedUrl)};
}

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

QCoro::Task<GetFoldersAndFilesResponse>
ApiProviderImpl::getUserFoldersAndFiles(std::optional<QString> parentId, QString userId)
{
    const QString parent = parentId ? u"&parent_id="_s + ApiPath::queryValue(*parentId) : QString();
    const auto reply = co_await httpGet(users(userId) + u"/folders_and_files?"_s + kFileStatuses + parent +
                                        u"&file_token=false"_s);
    co_return parse<GetFoldersAndFilesResponse>(reply, "getUserFoldersAndFiles");
}

QCoro::Task<GetFilesByIdsResponse> ApiProviderImpl::getCaseFilesByIds(QString caseId, QList<QString> fileIds,
                                                                      QString userId)
{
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
    const auto reply = co_await httpGet(users(userId) + u"/case_files_labels?status=queue,ready&size=1000"_s);
    co_return parse<GetLabelsResponse>(reply, "getLabels");
}

QCoro::Task<GetFileResponse> ApiProviderImpl::getFile(QString fileId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/file/"_s + seg(fileId));
    co_return parse<GetFileResponse>(reply, "getFile");
}

QCoro::Task<> ApiProviderImpl::updateFile(QString fileId, UpdateFileRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/file/"_s + seg(fileId), request.toMap());
}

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

QCoro::Task<> ApiProviderImpl::deleteFilesFolders(DeleteFilesFoldersRequest request, QString userId)
{
    co_await httpDelete(users(userId) + u"/files"_s, request.toMap());
}

// Report creation

QCoro::Task<> ApiProviderImpl::createReport(QString caseId, CreateReportRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/report"_s, request.toMap());
}

QCoro::Task<GetReportsResponse> ApiProviderImpl::getReports(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/reports"_s);
    co_return parse<GetReportsResponse>(reply, "getReports");
}

QCoro::Task<> ApiProviderImpl::deleteReport(QString caseId, QString reportId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId));
}

QCoro::Task<GetReportTemplateListResponse> ApiProviderImpl::getReportTemplateList()
{
    const auto reply = co_await httpGet(u"report-template?status=active"_s, kGoApi);
    co_return parseEnvelope<GetReportTemplateListResponse>(reply, "getReportTemplateList");
}

QCoro::Task<GetReportTemplateResponse> ApiProviderImpl::getReportTemplate(bool withData, QString templateId)
{
    const auto reply = co_await httpGet(
        u"report-template/"_s + seg(templateId) + u"?data="_s + (withData ? u"true"_s : u"false"_s), kGoApi);
    co_return parseEnvelope<GetReportTemplateResponse>(reply, "getReportTemplate");
}

QCoro::Task<GetReportTemplateResponse>
ApiProviderImpl::createReportTemplate(CreateReportTemplateRequest request)
{
    const auto reply = co_await httpPost(u"report-template"_s, request.toMap(), kGoApi);
    co_return parseEnvelope<GetReportTemplateResponse>(reply, "createReportTemplate");
}

QCoro::Task<GetReportTemplateResponse>
ApiProviderImpl::regenerateReportTemplate(CreateReportTemplateRequest request, QString templateId)
{
    const auto reply = co_await httpPost(u"report-template/"_s + seg(templateId), request.toMap(), kGoApi);
    co_return parseEnvelope<GetReportTemplateResponse>(reply, "regenerateReportTemplate");
}

// Report list and detail

QCoro::Task<GetReportResponse> ApiProviderImpl::getReport(QString caseId, QString reportId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId));
    co_return parseUnlessFailed<GetReportResponse>(reply, "getReport", u"Failed to load report"_s);
}

QCoro::Task<GetReportStatusResponse> ApiProviderImpl::getReportStatus(QString caseId, QString reportId,
                                                                      QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s +
                                        seg(reportId) + u"/download/status"_s);
    co_return parse<GetReportStatusResponse>(reply, "getReportStatus");
}

QCoro::Task<> ApiProviderImpl::upsertReportMarkdownSection(QString caseId, QString reportId,
                                                           UpsertReportMarkdownSectionRequest request,
                                                           QString userId)
{
    co_await httpPut(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId) +
                         u"/section"_s,
                     request.toMap());
}

QCoro::Task<> ApiProviderImpl::deleteReportMarkdownSection(QString caseId,
                                                           DeleteReportMarkdownSectionRequest request,
                                                           QString reportId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId) +
                            u"/section"_s,
                        request.toMap());
}

QCoro::Task<> ApiProviderImpl::updateReportMarkdownSectionOrder(
    QString caseId, QString reportId, UpdateReportMarkdwonSectionOrderRequest request, QString userId)
{
    co_await httpPut(users(userId) + u"/case/"_s + seg(caseId) + u"/report/"_s + seg(reportId) + u"/order"_s,
                     request.toMap());
}

QCoro::Task<GetCaseFilesResponse> ApiProviderImpl::getCaseFiles(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/files?status=ready"_s);
    co_return parse<GetCaseFilesResponse>(reply, "getCaseFiles");
}

QCoro::Task<GetConversationsResponse> ApiProviderImpl::getReportConversations(QString caseId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/conversations?type=report"_s);
    co_return parse<GetConversationsResponse>(reply, "getReportConversations");
}

QCoro::Task<UpsertConversationResponse>
ApiProviderImpl::upsertReportConversation(QString caseId, UpsertReportConversationRequest request,
                                          QString userId)
{
    const auto reply =
        co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/conversations"_s, request.toMap());
    co_return parse<UpsertConversationResponse>(reply, "upsertReportConversation");
}

QCoro::Task<GetConversationMessagesResponse>
ApiProviderImpl::getReportConversationMessages(QString caseId, QString conversationId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/conversations/"_s +
                                        seg(conversationId) + u"/messages?size=100"_s);
    co_return parse<GetConversationMessagesResponse>(reply, "getReportConversationMessages");
}

// Research chat

QCoro::Task<GetCaseFilesResponse> ApiProviderImpl::getUserFiles(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/files?status=ready"_s);
    co_return parse<GetCaseFilesResponse>(reply, "getUserFiles");
}

QCoro::Task<GetCaseFilesResponse> ApiProviderImpl::getUserAllCaseFiles(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/cases/files?status=ready"_s);
    co_return parse<GetCaseFilesResponse>(reply, "getUserAllCaseFiles");
}

QCoro::Task<GetConversationsResponse> ApiProviderImpl::getUserConversations(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/conversations?type=file"_s);
    co_return parse<GetConversationsResponse>(reply, "getUserConversations");
}

QCoro::Task<UpsertConversationResponse>
ApiProviderImpl::upsertUserConversation(UpsertConversationRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/conversations"_s, request.toMap());
    co_return parse<UpsertConversationResponse>(reply, "upsertUserConversation");
}

QCoro::Task<> ApiProviderImpl::deleteUserConversation(QString conversationId, QString userId)
{
    co_await httpDelete(users(userId) + u"/conversations/"_s + seg(conversationId));
}

QCoro::Task<GetConversationMessagesResponse>
ApiProviderImpl::getUserConversationMessages(QString conversationId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/conversations/"_s + seg(conversationId) +
                                        u"/messages?size=100"_s);
    co_return parse<GetConversationMessagesResponse>(reply, "getUserConversationMessages");
}

// Organizations, groups, invitations and the app-meta file

QCoro::Task<GetUserOrganizationsResponse> ApiProviderImpl::getUserOrganizations(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/organizations"_s);
    co_return parse<GetUserOrganizationsResponse>(reply, "getUserOrganizations");
}

QCoro::Task<UpsertOrganizationResponse> ApiProviderImpl::upsertOrganization(UpsertOrganizationRequest request,
                                                                            QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/organizations"_s, request.toMap());
    co_return parse<UpsertOrganizationResponse>(reply, "upsertOrganization");
}

QCoro::Task<GetOrganizationMembersResponse> ApiProviderImpl::getOrganizationMembers(QString organizationId,
                                                                                    QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/members"_s);
    co_return parse<GetOrganizationMembersResponse>(reply, "getOrganizationMembers");
}

QCoro::Task<> ApiProviderImpl::inviteToOrganization(QString organizationId, InviteMembersRequest request,
                                                    QString userId)
{
    co_await httpPost(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/invite"_s,
                      request.toMap());
}

QCoro::Task<> ApiProviderImpl::removeFromOrganization(QString organizationId, QString memberId,
                                                      QString userId)
{
    co_await httpDelete(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/permissions/"_s +
                        seg(memberId));
}

QCoro::Task<GetUserGroupsResponse> ApiProviderImpl::getUserGroups(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/groups"_s);
    co_return parse<GetUserGroupsResponse>(reply, "getUserGroups");
}

QCoro::Task<UpsertGroupResponse> ApiProviderImpl::upsertGroup(UpsertGroupRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/groups"_s, request.toMap());
    co_return parse<UpsertGroupResponse>(reply, "upsertGroup");
}

QCoro::Task<> ApiProviderImpl::deleteGroup(QString groupId, QString userId)
{
    co_await httpDelete(users(userId) + u"/groups/"_s + seg(groupId));
}

QCoro::Task<GetGroupMembersResponse> ApiProviderImpl::getGroupMembers(QString groupId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/groups/"_s + seg(groupId) + u"/members"_s);
    co_return parse<GetGroupMembersResponse>(reply, "getGroupMembers");
}

QCoro::Task<> ApiProviderImpl::inviteToGroup(QString groupId, InviteMembersRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/groups/"_s + seg(groupId) + u"/invite"_s, request.toMap());
}

QCoro::Task<> ApiProviderImpl::removeFromGroup(QString groupId, QString memberId, QString userId)
{
    co_await httpDelete(users(userId) + u"/groups/"_s + seg(groupId) + u"/permissions/"_s + seg(memberId));
}

QCoro::Task<GetCasePermissionsResponse> ApiProviderImpl::getUserAllCasesPermissions(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/cases/permissions"_s);
    co_return parse<GetCasePermissionsResponse>(reply, "getUserAllCasesPermissions");
}

QCoro::Task<> ApiProviderImpl::shareAllCases(ShareCaseRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/cases/permissions"_s, request.toMap());
}

QCoro::Task<> ApiProviderImpl::updateAllCasesPermissionById(QString permissionId,
                                                            UpdateCasePermissionRequest request,
                                                            QString userId)
{
    co_await httpPost(users(userId) + u"/cases/permissions/"_s + seg(permissionId), request.toMap());
}

QCoro::Task<> ApiProviderImpl::deleteAllCasesPermissionById(QString permissionId, QString userId)
{
    co_await httpDelete(users(userId) + u"/cases/permissions/"_s + seg(permissionId));
}

QCoro::Task<GetInvitationsResponse> ApiProviderImpl::getInvitations(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/invitations"_s);
    co_return parse<GetInvitationsResponse>(reply, "getInvitations");
}

QCoro::Task<> ApiProviderImpl::respondToInvitation(QString invitationId, RespondToInvitationRequest request,
                                                   QString userId)
{
    co_await httpPost(users(userId) + u"/invitations/"_s + seg(invitationId) + u"/respond"_s,
                      request.toMap());
}

QCoro::Task<GetAppMetaInfoResponse> ApiProviderImpl::fetchLatestAppMeta()
{
    // The time keeps caches from answering with an old file.
    const QString url = AppConfig::instance().appMetaUrl() + u"?t="_s + QString::number(m_clock->nowMs());
    const auto reply = co_await httpGet(url, kExternal);
    co_return parse<GetAppMetaInfoResponse>(reply, "fetchLatestAppMeta");
}

// Subscription, usage and referral

QCoro::Task<GetOrganizationSubscriptionsResponse>
ApiProviderImpl::getOrganizationSubscriptions(QString organizationId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/subscriptions"_s);
    co_return parse<GetOrganizationSubscriptionsResponse>(reply, "getOrganizationSubscriptions");
}

QCoro::Task<> ApiProviderImpl::updateSubscription(QString organizationId, UpdateSubscriptionRequest request,
                                                  QString subscriptionId, QString userId)
{
    co_await httpPost(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/subscriptions/"_s +
                          seg(subscriptionId),
                      request.toMap());
}

QCoro::Task<GetPricesResponse> ApiProviderImpl::getPrices(QString organizationId, QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/prices"_s);
    co_return parse<GetPricesResponse>(reply, "getPrices");
}

QCoro::Task<CreateCheckoutSessionResponse>
ApiProviderImpl::createCheckoutSession(QString organizationId, QString priceId,
                                       CreateCheckoutSessionRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/organizations/"_s + seg(organizationId) +
                                             u"/prices/"_s + seg(priceId) + u"/session"_s,
                                         request.toMap());
    co_return parse<CreateCheckoutSessionResponse>(reply, "createCheckoutSession");
}

QCoro::Task<GetCheckoutSessionResponse> ApiProviderImpl::getCheckoutSession(QString organizationId,
                                                                            QString sessionId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) +
                                        u"/sessions/"_s + seg(sessionId));
    co_return parse<GetCheckoutSessionResponse>(reply, "getCheckoutSession");
}

QCoro::Task<GetCreditsResponse> ApiProviderImpl::getOrganizationCredits(QString organizationId,
                                                                        QString userId)
{
    const auto reply =
        co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) + u"/credits"_s);
    co_return parse<GetCreditsResponse>(reply, "getOrganizationCredits");
}

QCoro::Task<GetCreditUsageByTimeframeResponse>
ApiProviderImpl::getCreditUsageByTimeframe(QDateTime end, QString organizationId, QDateTime start,
                                           QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/organizations/"_s + seg(organizationId) +
                                        u"/usage?start_date="_s + iso8601::toUtcString(start) +
                                        u"&end_date="_s + iso8601::toUtcString(end));
    co_return parse<GetCreditUsageByTimeframeResponse>(reply, "getCreditUsageByTimeframe");
}

QCoro::Task<GetReferralCodesResponse> ApiProviderImpl::getReferralCodes(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/referral/codes"_s);
    co_return parse<GetReferralCodesResponse>(reply, "getReferralCodes");
}

QCoro::Task<GetReferralHistoryResponse> ApiProviderImpl::getReferralHistory(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/referral/history"_s);
    co_return parse<GetReferralHistoryResponse>(reply, "getReferralHistory");
}

} // namespace vesparo
