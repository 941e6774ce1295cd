/*
 * Declares the concrete gateway, which overrides the operations of every feature interface joined
 * in `ApiProvider`. An operation sends its request through one of the private HTTP helpers, and
 * these go to the shared `DioService`. Arguments are taken by value because a coroutine may still
 * need them after its caller's own variables are gone. Many operations take several plain strings
 * in a row, so a swapped pair compiles without complaint and callers must watch the order.
 */
#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "data/datasources/remote/api/api_provider.h"

#include <QJsonValue>

#include <chrono>
#include <memory>
#include <optional>

namespace vesparo {

// Declarations are enough here: the config is passed by reference and the service is held by
// shared_ptr.
class AppConfig;
class DioService;
// Declared without its values. A scoped enum has `int` as its underlying type unless told
// otherwise, so it can be passed by value here, and its definition must keep that type.
enum class DioClientType;

// The gateway's own settings: the app-meta file's address and how long one upload part may take.
struct ApiSettings {
    // `fromConfig` fills these members by position, so reordering them means changing it too.
    QString appMetaUrl;
    // Zero seconds in a default-constructed object.
    std::chrono::seconds uploadReceiveTimeout{};

    // Copies the two values once; a later change in the config does not reach settings already
    // made.
    static ApiSettings fromConfig(const AppConfig &config);
};

// The gateway: forms each endpoint's path, serialises the request record, sends it through its
// `DioService` on the client the endpoint needs and reads the reply into the response record. It keeps no
// state and catches no errors. The operations are defined one feature per file, each of which includes
// only its own records.
class ApiProviderImpl final : public ApiProvider {
public:
    // `clock` stamps the app-meta request, so that no cache answers it.
    ApiProviderImpl(std::shared_ptr<DioService> dio, ApiSettings settings,
                    std::shared_ptr<Clock> clock = Clock::system());
    // A helper's request under way holds its own share of `m_dio` and outlives the gateway. An
    // operation that needs another member after an await must likewise copy it first if the
    // gateway may be gone by then.
    ~ApiProviderImpl() override;

    // Sign-up (api_provider_impl_signup.cpp)
    QCoro::Task<ImportUserProfileResponse> importUserProfile(QString profileId, QString userId) override;
    // Takes no profile id, unlike the other sign-up calls, because the profile is only being
    // created.
    QCoro::Task<GetSignupProfileResponse> createSignupProfile(SignupProfilePayload payload) override;
    // Uses the same payload and response records as `createSignupProfile`; the profile id alone
    // says which profile to change.
    QCoro::Task<GetSignupProfileResponse> updateSignupProfile(QString profileId,
                                                              SignupProfilePayload payload) override;
    // Addressed by profile id, while the account's `verifyEmail` takes a user id with the same
    // request record. Both ids are strings, so the compiler does not catch one passed for the
    // other.
    QCoro::Task<GeneralResponse> verifySignupEmail(QString profileId, VerifyEmailRequest request) override;
    QCoro::Task<GeneralResponse>
    sendSignupEmailVerificationCode(QString profileId, SendEmailVerificationCodeRequest request) override;
    // Answers with the same record type as `getUserProfile`, so a reader of one can handle the
    // other.
    QCoro::Task<GetSignupProfileResponse> getSignupProfile(QString profileId) override;

    // Account (api_provider_impl_account.cpp)
    QCoro::Task<CheckPhoneNumberValidResponse> checkPhoneNumberValid(QString phoneNumber) override;
    // No value comes back, so a caller that does not await the task does not learn of a failure.
    QCoro::Task<> recordUserEvent(RecordUserEventRequest request) override;
    QCoro::Task<> acquireEmail(AcquireEmailRequest request, QString userId) override;
    QCoro::Task<GetShareLinkInfoByTokenResponse> getShareLinkInfoByToken(QString token) override;
    QCoro::Task<GeneralResponse> verifyEmail(QString userId, VerifyEmailRequest request) override;
    QCoro::Task<GeneralResponse> sendEmailVerificationCode(SendEmailVerificationCodeRequest request,
                                                           QString userId) override;
    // The reply has the same type as that of `getUserSettings`, so one reader serves both.
    QCoro::Task<GetUserSettingsResponse> updateUserSettings(UpdateUserSettingsRequest request,
                                                            QString userId) override;
    QCoro::Task<GetUserModulesResponse> getUserModules(QString userId) override;
    QCoro::Task<GetSignupProfileResponse> getUserProfile(QString userId) override;
    QCoro::Task<GetUserSettingsResponse> getUserSettings(QString userId) override;

    // Cases (api_provider_impl_cases.cpp)
    QCoro::Task<CreateCaseResponse> createCase(CreateCaseRequest request, QString userId) override;
    // Reuses the record of `createCase`, so a change to that record affects both calls.
    QCoro::Task<CreateCaseResponse> getCase(QString caseId, QString userId) override;
    QCoro::Task<> deleteCase(QString caseId, QString userId) override;
    // Gives a list of records directly, where the other reads of this group return one response
    // record.
    QCoro::Task<QList<CaseListResponse>> getCaseList(QString userId) override;
    QCoro::Task<GetCasePermissionsResponse> getCasePermissions(QString caseId, QString userId) override;
    QCoro::Task<> shareCase(QString caseId, ShareCaseRequest request, QString userId) override;
    // The case id comes before the permission id, and `userId` is the user making the call, not
    // the one whose permission changes.
    QCoro::Task<> updateCasePermissionById(QString caseId, QString permissionId,
                                           UpdateCasePermissionRequest request, QString userId) override;
    QCoro::Task<> deleteCasePermissionById(QString caseId, QString permissionId, QString userId) override;

    // Documents (api_provider_impl_documents.cpp)
    QCoro::Task<AcquireUploadIdResponse> acquireUploadId(QString fileName, QString userId) override;
    // An upload runs in order: the upload id comes from `acquireUploadId`, each part number gets
    // its own URL here, `putChunkToS3` sends the bytes to it, and `completeUpload` closes the
    // upload under the same id.
    QCoro::Task<GetPresignedUrlResponse> getPresignedUrl(qint64 partNumber, QString uploadId,
                                                         QString uploadPath, QString userId) override;
    // Takes no user id, as the presigned URL alone says where the bytes go. QByteArray is
    // implicitly shared, so passing a large chunk by value does not copy its bytes.
    QCoro::Task<PartRequest> putChunkToS3(QByteArray bytes, qint64 partNumber, QString presignedUrl) override;
    // Four strings follow the request in alphabetical order, not in order of use, so check each
    // one at the call.
    QCoro::Task<CompleteUploadResponse> completeUpload(CompleteUploadRequest request, QString folderId,
                                                       QString lastSegment, QString uploadId,
                                                       QString userId) override;
    // Takes a list, so several folders can go out in one call with a single reply.
    QCoro::Task<GetFoldersAndFilesResponse> createFolders(QList<CreateFolderRequest> requests,
                                                          QString userId) override;
    QCoro::Task<GetFoldersAndFilesResponse> getCaseFoldersAndFiles(QString parentId, QString userId) override;
    // The parent is optional here but required in `getCaseFoldersAndFiles`. Pass nullopt for no
    // parent: an empty string is a present value and not the same thing.
    QCoro::Task<GetFoldersAndFilesResponse> getUserFoldersAndFiles(std::optional<QString> parentId,
                                                                   QString userId) override;
    QCoro::Task<GetFilesByIdsResponse> getCaseFilesByIds(QString caseId, QList<QString> fileIds,
                                                         QString userId) override;
    QCoro::Task<GetFilesByIdsResponse> getUserFilesByIds(QList<QString> fileIds, QString userId) override;
    QCoro::Task<GetLabelsResponse> getLabels(QString userId) override;
    QCoro::Task<GetFileResponse> getFile(QString fileId, QString userId) override;
    QCoro::Task<> updateFile(QString fileId, UpdateFileRequest request, QString userId) override;
    // Carries no file id of its own, unlike `updateFile`, so the files concerned have to be named
    // by the request.
    QCoro::Task<> batchUpdateFiles(BatchUpdateFilesRequest request, QString userId) override;
    QCoro::Task<DownloadFilesFoldersResponse> downloadFilesFolders(DownloadFilesFoldersRequest request,
                                                                   QString userId) override;
    QCoro::Task<> deleteFilesFolders(DeleteFilesFoldersRequest request, QString userId) override;

    // Reports (api_provider_impl_reports.cpp)
    QCoro::Task<> createReport(QString caseId, CreateReportRequest request, QString userId) override;
    QCoro::Task<GetReportsResponse> getReports(QString caseId, QString userId) override;
    QCoro::Task<> deleteReport(QString caseId, QString reportId, QString userId) override;
    // The four template operations take neither a case nor a user id, unlike the other report
    // operations.
    QCoro::Task<GetReportTemplateListResponse> getReportTemplateList() override;
    QCoro::Task<GetReportTemplateResponse> getReportTemplate(bool withData, QString templateId) override;
    QCoro::Task<GetReportTemplateResponse> createReportTemplate(CreateReportTemplateRequest request) override;
    // Takes the same request record as `createReportTemplate`; the template id points it at an
    // existing template.
    QCoro::Task<GetReportTemplateResponse> regenerateReportTemplate(CreateReportTemplateRequest request,
                                                                    QString templateId) override;

    QCoro::Task<GetReportResponse> getReport(QString caseId, QString reportId, QString userId) override;
    // Takes the same ids as `getReport` but answers with its own, separate status record.
    QCoro::Task<GetReportStatusResponse> getReportStatus(QString caseId, QString reportId,
                                                         QString userId) override;
    QCoro::Task<> upsertReportMarkdownSection(QString caseId, QString reportId,
                                              UpsertReportMarkdownSectionRequest request,
                                              QString userId) override;
    // The request stands before the report id here, and after it in `upsertReportMarkdownSection`
    // and `updateReportMarkdownSectionOrder`.
    QCoro::Task<> deleteReportMarkdownSection(QString caseId, DeleteReportMarkdownSectionRequest request,
                                              QString reportId, QString userId) override;
    QCoro::Task<> updateReportMarkdownSectionOrder(QString caseId, QString reportId,
                                                   UpdateReportMarkdwonSectionOrderRequest request,
                                                   QString userId) override;
    QCoro::Task<GetCaseFilesResponse> getCaseFiles(QString caseId, QString userId) override;
    // Report conversations belong to a case, so these calls need a case id that the research
    // chat's calls do not. Both kinds share their response records.
    QCoro::Task<GetConversationsResponse> getReportConversations(QString caseId, QString userId) override;
    QCoro::Task<UpsertConversationResponse> upsertReportConversation(QString caseId,
                                                                     UpsertReportConversationRequest request,
                                                                     QString userId) override;
    QCoro::Task<GetConversationMessagesResponse>
    getReportConversationMessages(QString caseId, QString conversationId, QString userId) override;

    // Research chat (api_provider_impl_chat.cpp)
    QCoro::Task<GetCaseFilesResponse> getUserFiles(QString userId) override;
    // Shares its response type with `getUserFiles` and `getCaseFiles`; the three differ in whose
    // files they ask for, so the type does not show which call a reply came from.
    QCoro::Task<GetCaseFilesResponse> getUserAllCaseFiles(QString userId) override;
    QCoro::Task<GetConversationsResponse> getUserConversations(QString userId) override;
    // Its request type differs from that of `upsertReportConversation`, although the response type
    // is the same.
    QCoro::Task<UpsertConversationResponse> upsertUserConversation(UpsertConversationRequest request,
                                                                   QString userId) override;
    QCoro::Task<> deleteUserConversation(QString conversationId, QString userId) override;
    QCoro::Task<GetConversationMessagesResponse> getUserConversationMessages(QString conversationId,
                                                                             QString userId) override;

    // Organizations, groups and invitations (api_provider_impl_teams.cpp)
    QCoro::Task<GetUserOrganizationsResponse> getUserOrganizations(QString userId) override;
    QCoro::Task<UpsertOrganizationResponse> upsertOrganization(UpsertOrganizationRequest request,
                                                               QString userId) override;
    QCoro::Task<GetOrganizationMembersResponse> getOrganizationMembers(QString organizationId,
                                                                       QString userId) override;
    QCoro::Task<> inviteToOrganization(QString organizationId, InviteMembersRequest request,
                                       QString userId) override;
    // `memberId` is the one to be removed and `userId` the one asking, both plain strings;
    // `removeFromGroup` follows the same order.
    QCoro::Task<> removeFromOrganization(QString organizationId, QString memberId, QString userId) override;
    QCoro::Task<GetUserGroupsResponse> getUserGroups(QString userId) override;
    QCoro::Task<UpsertGroupResponse> upsertGroup(UpsertGroupRequest request, QString userId) override;
    QCoro::Task<> deleteGroup(QString groupId, QString userId) override;
    QCoro::Task<GetGroupMembersResponse> getGroupMembers(QString groupId, QString userId) override;
    // Shares `InviteMembersRequest` with `inviteToOrganization`, so a change to that record
    // touches both.
    QCoro::Task<> inviteToGroup(QString groupId, InviteMembersRequest request, QString userId) override;
    QCoro::Task<> removeFromGroup(QString groupId, QString memberId, QString userId) override;
    QCoro::Task<GetCasePermissionsResponse> getUserAllCasesPermissions(QString userId) override;
    // The all-cases calls mirror `shareCase` and its permission calls with the same request
    // records, but take no case id. A permission id from one set is indistinguishable by type from
    // one of the other.
    QCoro::Task<> shareAllCases(ShareCaseRequest request, QString userId) override;
    QCoro::Task<> updateAllCasesPermissionById(QString permissionId, UpdateCasePermissionRequest request,
                                               QString userId) override;
    QCoro::Task<> deleteAllCasesPermissionById(QString permissionId, QString userId) override;
    QCoro::Task<GetInvitationsResponse> getInvitations(QString userId) override;
    QCoro::Task<> respondToInvitation(QString invitationId, RespondToInvitationRequest request,
                                      QString userId) override;

    // The app-meta file (api_provider_impl_app_meta.cpp)
    QCoro::Task<GetAppMetaInfoResponse> fetchLatestAppMeta() override;

    // Subscription, usage and referral (api_provider_impl_billing.cpp)
    QCoro::Task<GetOrganizationSubscriptionsResponse> getOrganizationSubscriptions(QString organizationId,
                                                                                   QString userId) override;
    // The request sits between the organization id and the subscription id.
    QCoro::Task<> updateSubscription(QString organizationId, UpdateSubscriptionRequest request,
                                     QString subscriptionId, QString userId) override;
    QCoro::Task<GetPricesResponse> getPrices(QString organizationId, QString userId) override;
    QCoro::Task<CreateCheckoutSessionResponse> createCheckoutSession(QString organizationId, QString priceId,
                                                                     CreateCheckoutSessionRequest request,
                                                                     QString userId) override;
    // `sessionId` names the checkout session, not the user's sign-in session.
    QCoro::Task<GetCheckoutSessionResponse> getCheckoutSession(QString organizationId, QString sessionId,
                                                               QString userId) override;
    QCoro::Task<GetCreditsResponse> getOrganizationCredits(QString organizationId, QString userId) override;
    // The end comes before the start. Both are QDateTime, so passing them in the usual order
    // compiles and turns the range round.
    QCoro::Task<GetCreditUsageByTimeframeResponse> getCreditUsageByTimeframe(QDateTime end,
                                                                             QString organizationId,
                                                                             QDateTime start,
                                                                             QString userId) override;
    QCoro::Task<GetReferralCodesResponse> getReferralCodes(QString userId) override;
    QCoro::Task<GetReferralHistoryResponse> getReferralHistory(QString userId) override;

private:
    // The main interface with the session's token unless told otherwise.
    QCoro::Task<QJsonValue> httpGet(QString path);
    // For requests that need a client other than `apiDio`, such as one without the session's
    // token.
    QCoro::Task<QJsonValue> httpGet(QString path, DioClientType client);
    // Takes any JSON value as the body, whereas `httpPut` and `httpDelete` take only a map.
    QCoro::Task<QJsonValue> httpPost(QString path, JsonValue body);
    QCoro::Task<QJsonValue> httpPost(QString path, JsonValue body, DioClientType client);
    QCoro::Task<QJsonValue> httpPut(QString path, JsonMap body);
    // There is no overload with a client, so a DELETE goes out through `apiDio`; the same holds
    // for `httpPut`.
    QCoro::Task<QJsonValue> httpDelete(QString path, std::optional<JsonMap> body = std::nullopt);

    // Not null once the constructor has returned, so the helpers use it without checking.
    std::shared_ptr<DioService> m_dio;
    ApiSettings m_settings;
    // The system clock unless the constructor is given another, which lets a test fix the time.
    std::shared_ptr<Clock> m_clock;
};

} // namespace vesparo
