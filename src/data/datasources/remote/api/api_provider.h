#pragma once

#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/request/acquire_email_request/acquire_email_request.h"
#include "data/models/request/batch_update_files_request/batch_update_files_request.h"
#include "data/models/request/complete_upload_request/complete_upload_request.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/models/request/create_checkout_session_request/create_checkout_session_request.h"
#include "data/models/request/create_folder_request/create_folder_request.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "data/models/request/create_report_template_request/create_report_template_request.h"
#include "data/models/request/delete_files_folders_request/delete_files_folders_request.h"
#include "data/models/request/delete_report_markdown_section_request/delete_report_markdown_section_request.h"
#include "data/models/request/download_files_folders_request/download_files_folders_request.h"
#include "data/models/request/invite_members_request/invite_members_request.h"
#include "data/models/request/part_request/part_request.h"
#include "data/models/request/record_user_event_request/record_user_event_request.h"
#include "data/models/request/respond_to_invitation_request/respond_to_invitation_request.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/request/update_file_request/update_file_request.h"
#include "data/models/request/update_report_markdwon_section_order_request/update_report_markdwon_section_order_request.h"
#include "data/models/request/update_subscription_request/update_subscription_request.h"
#include "data/models/request/update_user_settings_request/update_user_settings_request.h"
#include "data/models/request/upsert_conversation_request/upsert_conversation_request.h"
#include "data/models/request/upsert_group_request/upsert_group_request.h"
#include "data/models/request/upsert_organization_request/upsert_organization_request.h"
#include "data/models/request/upsert_report_conversation_request/upsert_report_conversation_request.h"
#include "data/models/request/upsert_report_markdown_section_request/upsert_report_markdown_section_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/models/response/complete_upload_response/complete_upload_response.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/create_checkout_session_response/create_checkout_session_response.h"
#include "data/models/response/download_files_folders_response/download_files_folders_response.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_case_list_response/get_case_list_response.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"
#include "data/models/response/get_credits_response/get_credits_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/models/response/get_group_members_response/get_group_members_response.h"
#include "data/models/response/get_invitations_response/get_invitations_response.h"
#include "data/models/response/get_labels_response/get_labels_response.h"
#include "data/models/response/get_organization_members_response/get_organization_members_response.h"
#include "data/models/response/get_organization_subscriptions_response/get_organization_subscriptions_response.h"
#include "data/models/response/get_presigned_url_response/get_presigned_url_response.h"
#include "data/models/response/get_prices_response/get_prices_response.h"
#include "data/models/response/get_referral_codes_response/get_referral_codes_response.h"
#include "data/models/response/get_referral_history_response/get_referral_history_response.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "data/models/response/get_report_status_response/get_report_status_response.h"
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/get_reports_response/get_reports_response.h"
#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/get_user_groups_response/get_user_groups_response.h"
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"
#include "data/models/response/get_user_organizations_response/get_user_organizations_response.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"
#include "data/models/response/upsert_group_response/upsert_group_response.h"
#include "data/models/response/upsert_organization_response/upsert_organization_response.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace vesparo {

// One operation per endpoint of the service. The user id of a user-scoped path is always an argument:
// callers take it from the held session; the gateway never reads the session itself. Errors of the HTTP
// clients pass through unchanged; a reply of the wrong shape fails with `JsonTypeError`; the texts of
// the "failed" and envelope rules come as `MessageError`; an argument that would leave its endpoint
// fails with `UnsafePathError` before anything is sent.
class ApiProvider {
public:
    virtual ~ApiProvider() = default;

    // Account
    virtual QCoro::Task<ImportUserProfileResponse> importUserProfile(QString profileId, QString userId) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> createSignupProfile(SignupProfilePayload payload) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> updateSignupProfile(QString profileId,
                                                                      SignupProfilePayload payload) = 0;
    virtual QCoro::Task<CheckPhoneNumberValidResponse> checkPhoneNumberValid(QString phoneNumber) = 0;
    virtual QCoro::Task<GeneralResponse> verifySignupEmail(QString profileId, VerifyEmailRequest request) = 0;
    virtual QCoro::Task<GeneralResponse>
    sendSignupEmailVerificationCode(QString profileId, SendEmailVerificationCodeRequest request) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> getSignupProfile(QString profileId) = 0;
    virtual QCoro::Task<> recordUserEvent(RecordUserEventRequest request) = 0;
    virtual QCoro::Task<> acquireEmail(AcquireEmailRequest request, QString userId) = 0;
    virtual QCoro::Task<GetShareLinkInfoByTokenResponse> getShareLinkInfoByToken(QString token) = 0;
    virtual QCoro::Task<GeneralResponse> verifyEmail(QString userId, VerifyEmailRequest request) = 0;
    virtual QCoro::Task<GeneralResponse> sendEmailVerificationCode(SendEmailVerificationCodeRequest request,
                                                                   QString userId) = 0;
    virtual QCoro::Task<GetUserSettingsResponse> updateUserSettings(UpdateUserSettingsRequest request,
                                                                    QString userId) = 0;
    virtual QCoro::Task<GetUserModulesResponse> getUserModules(QString userId) = 0;
    virtual QCoro::Task<GetSignupProfileResponse> getUserProfile(QString userId) = 0;
    virtual QCoro::Task<GetUserSettingsResponse> getUserSettings(QString userId) = 0;

    // Cases
    virtual QCoro::Task<CreateCaseResponse> createCase(CreateCaseRequest request, QString userId) = 0;
    virtual QCoro::Task<CreateCaseResponse> getCase(QString caseId, QString userId) = 0;
    virtual QCoro::Task<> deleteCase(QString caseId, QString userId) = 0;
    // The reply's list; empty when it has none.
    virtual QCoro::Task<QList<CaseListResponse>> getCaseList(QString userId) = 0;
    virtual QCoro::Task<GetCasePermissionsResponse> getCasePermissions(QString caseId, QString userId) = 0;
    virtual QCoro::Task<> shareCase(QString caseId, ShareCaseRequest request, QString userId) = 0;
    virtual QCoro::Task<> updateCasePermissionById(QString caseId, QString permissionId,
                                                   UpdateCasePermissionRequest request, QString userId) = 0;
    virtual QCoro::Task<> deleteCasePermissionById(QString caseId, QString permissionId, QString userId) = 0;

    // Documents
    virtual QCoro::Task<AcquireUploadIdResponse> acquireUploadId(QString fileName, QString userId) = 0;
    // `uploadPath` is the one the service issued; it keeps its "/".
    virtual QCoro::Task<GetPresignedUrlResponse> getPresignedUrl(qint64 partNumber, QString uploadId,
                                                                 QString uploadPath, QString userId) = 0;
    // PUTs one part to its pre-signed address, sent byte for byte; gives the part with the reply's ETag.
    virtual QCoro::Task<PartRequest> putChunkToS3(QByteArray bytes, qint64 partNumber,
                                                  QString presignedUrl) = 0;
    virtual QCoro::Task<CompleteUploadResponse> completeUpload(CompleteUploadRequest request,
                                                               QString folderId, QString lastSegment,
                                                               QString uploadId, QString userId) = 0;
    virtual QCoro::Task<GetFoldersAndFilesResponse> createFolders(QList<CreateFolderRequest> requests,
                                                                  QString userId) = 0;
    virtual QCoro::Task<GetFoldersAndFilesResponse> getCaseFoldersAndFiles(QString parentId,
                                                                           QString userId) = 0;
    // Without a parent: the user's root.
    virtual QCoro::Task<GetFoldersAndFilesResponse> getUserFoldersAndFiles(std::optional<QString> parentId,
                                                                           QString userId) = 0;
    virtual QCoro::Task<GetFilesByIdsResponse> getCaseFilesByIds(QString caseId, QList<QString> fileIds,
                                                                 QString userId) = 0;
    virtual QCoro::Task<GetFilesByIdsResponse> getUserFilesByIds(QList<QString> fileIds, QString userId) = 0;
    virtual QCoro::Task<GetLabelsResponse> getLabels(QString userId) = 0;
    virtual QCoro::Task<GetFileResponse> getFile(QString fileId, QString userId) = 0;
    virtual QCoro::Task<> updateFile(QString fileId, UpdateFileRequest request, QString userId) = 0;
    virtual QCoro::Task<> batchUpdateFiles(BatchUpdateFilesRequest request, QString userId) = 0;
    virtual QCoro::Task<DownloadFilesFoldersResponse>
    downloadFilesFolders(DownloadFilesFoldersRequest request, QString userId) = 0;
    virtual QCoro::Task<> deleteFilesFolders(DeleteFilesFoldersRequest request, QString userId) = 0;

    // Report creation
    virtual QCoro::Task<> createReport(QString caseId, CreateReportRequest request, QString userId) = 0;
    virtual QCoro::Task<GetReportsResponse> getReports(QString caseId, QString userId) = 0;
    virtual QCoro::Task<> deleteReport(QString caseId, QString reportId, QString userId) = 0;
    virtual QCoro::Task<GetReportTemplateListResponse> getReportTemplateList() = 0;
    virtual QCoro::Task<GetReportTemplateResponse> getReportTemplate(bool withData, QString templateId) = 0;
    virtual QCoro::Task<GetReportTemplateResponse>
    createReportTemplate(CreateReportTemplateRequest request) = 0;
    virtual QCoro::Task<GetReportTemplateResponse>
    regenerateReportTemplate(CreateReportTemplateRequest request, QString templateId) = 0;

    // Report list and detail
    virtual QCoro::Task<GetReportResponse> getReport(QString caseId, QString reportId, QString userId) = 0;
    virtual QCoro::Task<GetReportStatusResponse> getReportStatus(QString caseId, QString reportId,
                                                                 QString userId) = 0;
    virtual QCoro::Task<> upsertReportMarkdownSection(QString caseId, QString reportId,
                                                      UpsertReportMarkdownSectionRequest request,
                                                      QString userId) = 0;
    virtual QCoro::Task<> deleteReportMarkdownSection(QString caseId,
                                                      DeleteReportMarkdownSectionRequest request,
                                                      QString reportId, QString userId) = 0;
    virtual QCoro::Task<> updateReportMarkdownSectionOrder(QString caseId, QString reportId,
                                                           UpdateReportMarkdwonSectionOrderRequest request,
                                                           QString userId) = 0;
    virtual QCoro::Task<GetCaseFilesResponse> getCaseFiles(QString caseId, QString userId) = 0;
    virtual QCoro::Task<GetConversationsResponse> getReportConversations(QString caseId, QString userId) = 0;
    virtual QCoro::Task<UpsertConversationResponse>
    upsertReportConversation(QString caseId, UpsertReportConversationRequest request, QString userId) = 0;
    virtual QCoro::Task<GetConversationMessagesResponse>
    getReportConversationMessages(QString caseId, QString conversationId, QString userId) = 0;

    // Research chat
    virtual QCoro::Task<GetCaseFilesResponse> getUserFiles(QString userId) = 0;
    virtual QCoro::Task<GetCaseFilesResponse> getUserAllCaseFiles(QString userId) = 0;
    virtual QCoro::Task<GetConversationsResponse> getUserConversations(QString userId) = 0;
    virtual QCoro::Task<UpsertConversationResponse> upsertUserConversation(UpsertConversationRequest request,
                                                                           QString userId) = 0;
    virtual QCoro::Task<> deleteUserConversation(QString conversationId, QString userId) = 0;
    virtual QCoro::Task<GetConversationMessagesResponse> getUserConversationMessages(QString conversationId,
                                                                                     QString userId) = 0;

    // Organizations, groups, invitations and the app-meta file
    virtual QCoro::Task<GetUserOrganizationsResponse> getUserOrganizations(QString userId) = 0;
    virtual QCoro::Task<UpsertOrganizationResponse> upsertOrganization(UpsertOrganizationRequest request,
                                                                       QString userId) = 0;
    virtual QCoro::Task<GetOrganizationMembersResponse> getOrganizationMembers(QString organizationId,
                                                                               QString userId) = 0;
    virtual QCoro::Task<> inviteToOrganization(QString organizationId, InviteMembersRequest request,
                                               QString userId) = 0;
    virtual QCoro::Task<> removeFromOrganization(QString organizationId, QString memberId,
                                                 QString userId) = 0;
    virtual QCoro::Task<GetUserGroupsResponse> getUserGroups(QString userId) = 0;
    virtual QCoro::Task<UpsertGroupResponse> upsertGroup(UpsertGroupRequest request, QString userId) = 0;
    virtual QCoro::Task<> deleteGroup(QString groupId, QString userId) = 0;
    virtual QCoro::Task<GetGroupMembersResponse> getGroupMembers(QString groupId, QString userId) = 0;
    virtual QCoro::Task<> inviteToGroup(QString groupId, InviteMembersRequest request, QString userId) = 0;
    virtual QCoro::Task<> removeFromGroup(QString groupId, QString memberId, QString userId) = 0;
    virtual QCoro::Task<GetCasePermissionsResponse> getUserAllCasesPermissions(QString userId) = 0;
    virtual QCoro::Task<> shareAllCases(ShareCaseRequest request, QString userId) = 0;
    virtual QCoro::Task<> updateAllCasesPermissionById(QString permissionId,
                                                       UpdateCasePermissionRequest request,
                                                       QString userId) = 0;
    virtual QCoro::Task<> deleteAllCasesPermissionById(QString permissionId, QString userId) = 0;
    virtual QCoro::Task<GetInvitationsResponse> getInvitations(QString userId) = 0;
    virtual QCoro::Task<> respondToInvitation(QString invitationId, RespondToInvitationRequest request,
                                              QString userId) = 0;
    virtual QCoro::Task<GetAppMetaInfoResponse> fetchLatestAppMeta() = 0;

    // Subscription, usage and referral
    virtual QCoro::Task<GetOrganizationSubscriptionsResponse>
    getOrganizationSubscriptions(QString organizationId, QString userId) = 0;
    virtual QCoro::Task<> updateSubscription(QString organizationId, UpdateSubscriptionRequest request,
                                             QString subscriptionId, QString userId) = 0;
    virtual QCoro::Task<GetPricesResponse> getPrices(QString organizationId, QString userId) = 0;
    virtual QCoro::Task<CreateCheckoutSessionResponse>
    createCheckoutSession(QString organizationId, QString priceId, CreateCheckoutSessionRequest request,
                          QString userId) = 0;
    virtual QCoro::Task<GetCheckoutSessionResponse> getCheckoutSession(QString organizationId,
                                                                       QString sessionId, QString userId) = 0;
    virtual QCoro::Task<GetCreditsResponse> getOrganizationCredits(QString organizationId,
                                                                   QString userId) = 0;
    // Both times go out in UTC.
    virtual QCoro::Task<GetCreditUsageByTimeframeResponse>
    getCreditUsageByTimeframe(QDateTime end, QString organizationId, QDateTime start, QString userId) = 0;
    virtual QCoro::Task<GetReferralCodesResponse> getReferralCodes(QString userId) = 0;
    virtual QCoro::Task<GetReferralHistoryResponse> getReferralHistory(QString userId) = 0;
};

} // namespace vesparo
