// Each record's reading, writing and text form, from the field list in its header. A record with rules
// of its own keeps them in its own .cpp.

#include "core/record_fields.h"

#include "data/models/response/access_response/access_response.h"
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/models/response/complete_upload_response/complete_upload_response.h"
#include "data/models/response/conversation_response/conversation_response.h"
#include "data/models/response/create_case_response/case_response.h"
#include "data/models/response/create_case_response/contact_response.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/create_checkout_session_response/create_checkout_session_response.h"
#include "data/models/response/download_files_folders_response/download_files_folders_response.h"
#include "data/models/response/file_response/file_response.h"
#include "data/models/response/firebase_sign_in_response/firebase_sign_in_response.h"
#include "data/models/response/folder_response/folder_response.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"
#include "data/models/response/get_case_files_response/get_case_files_response.h"
#include "data/models/response/get_case_list_response/case_list_response.h"
#include "data/models/response/get_case_list_response/case_permission_response.h"
#include "data/models/response/get_case_list_response/get_case_list_response.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"
#include "data/models/response/get_case_permissions_response/group_permission_response.h"
#include "data/models/response/get_case_permissions_response/user_permission_response.h"
#include "data/models/response/get_checkout_session_response/get_checkout_session_response.h"
#include "data/models/response/get_conversation_messages_response/get_conversation_messages_response.h"
#include "data/models/response/get_conversations_response/get_conversations_response.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/get_credit_usage_by_timeframe_response.h"
#include "data/models/response/get_credit_usage_by_timeframe_response/usage_history_entry_response.h"
#include "data/models/response/get_credits_response/get_credits_response.h"
#include "data/models/response/get_file_response/get_file_response.h"
#include "data/models/response/get_files_by_ids_response/get_files_by_ids_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/models/response/get_group_members_response/get_group_members_response.h"
#include "data/models/response/get_group_members_response/group_member_response.h"
#include "data/models/response/get_invitations_response/get_invitations_response.h"
#include "data/models/response/get_invitations_response/invitation_response.h"
#include "data/models/response/get_labels_response/get_labels_response.h"
#include "data/models/response/get_organization_members_response/get_organization_members_response.h"
#include "data/models/response/get_organization_members_response/organization_member_response.h"
#include "data/models/response/get_organization_subscriptions_response/get_organization_subscriptions_response.h"
#include "data/models/response/get_organization_subscriptions_response/subscription_response.h"
#include "data/models/response/get_presigned_url_response/get_presigned_url_response.h"
#include "data/models/response/get_prices_response/get_prices_response.h"
#include "data/models/response/get_prices_response/price_response.h"
#include "data/models/response/get_referral_codes_response/get_referral_codes_response.h"
#include "data/models/response/get_referral_codes_response/referral_code_response.h"
#include "data/models/response/get_referral_history_response/get_referral_history_response.h"
#include "data/models/response/get_referral_history_response/referral_history_response.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "data/models/response/get_report_status_response/get_report_status_response.h"
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/get_reports_response/get_reports_response.h"
#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/get_user_groups_response/get_user_groups_response.h"
#include "data/models/response/get_user_modules_response/get_user_modules_response.h"
#include "data/models/response/get_user_modules_response/modules_response.h"
#include "data/models/response/get_user_organizations_response/get_user_organizations_response.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"
#include "data/models/response/get_user_settings_response/user_settings_response.h"
#include "data/models/response/group_response/group_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"
#include "data/models/response/markdown_section_response/markdown_section_response.h"
#include "data/models/response/organization_response/organization_response.h"
#include "data/models/response/report_response/report_response.h"
#include "data/models/response/standard_response/standard_response.h"
#include "data/models/response/tallix_ai_response/tallix_ai_response.h"
#include "data/models/response/upsert_conversation_response/upsert_conversation_response.h"
#include "data/models/response/upsert_group_response/upsert_group_response.h"
#include "data/models/response/upsert_organization_response/upsert_organization_response.h"

namespace vesparo {

// Each line names one record by its bare type name, so it has to stand inside this namespace and
// after the include that declares the type. A new record handled this way needs both its include
// and its line; functions that are declared but defined nowhere fail at link time once they are
// used.
VESPARO_DEFINE_RECORD(AccessResponse);
VESPARO_DEFINE_RECORD(AcquireUploadIdResponse);
VESPARO_DEFINE_RECORD(CheckPhoneNumberValidResponse);
VESPARO_DEFINE_RECORD(CompleteUploadResponse);
VESPARO_DEFINE_RECORD(ConversationResponse);
// The three types from the `create_case_response` folder each have a line, since a line covers
// only the type it names and not the records nested in it.
VESPARO_DEFINE_RECORD(CaseResponse);
VESPARO_DEFINE_RECORD(ContactResponse);
VESPARO_DEFINE_RECORD(CreateCaseResponse);
VESPARO_DEFINE_RECORD(CreateCheckoutSessionResponse);
VESPARO_DEFINE_RECORD(DownloadFilesFoldersResponse);
VESPARO_DEFINE_RECORD(FileResponse);
VESPARO_DEFINE_RECORD(FirebaseSignInResponse);
VESPARO_DEFINE_RECORD(FolderResponse);
VESPARO_DEFINE_RECORD(GeneralResponse);
VESPARO_DEFINE_RECORD(GetAppMetaInfoResponse);
// No include above is named after this type, so its declaration arrives through a header with
// another name. Look for such types before dropping an include that seems to have no line.
VESPARO_DEFINE_RECORD(CaseFilesResponse);
VESPARO_DEFINE_RECORD(GetCaseFilesResponse);
// `CaseListResponse` and `GetCaseListResponse` are separate types with separate headers, and both
// need a line; the prefix is the only difference in the names.
VESPARO_DEFINE_RECORD(CaseListResponse);
VESPARO_DEFINE_RECORD(CasePermissionResponse);
VESPARO_DEFINE_RECORD(GetCaseListResponse);
VESPARO_DEFINE_RECORD(GetCasePermissionsResponse);
VESPARO_DEFINE_RECORD(GroupPermissionResponse);
VESPARO_DEFINE_RECORD(UserPermissionResponse);
VESPARO_DEFINE_RECORD(GetCheckoutSessionResponse);
VESPARO_DEFINE_RECORD(GetConversationMessagesResponse);
VESPARO_DEFINE_RECORD(GetConversationsResponse);
VESPARO_DEFINE_RECORD(GetCreditUsageByTimeframeResponse);
VESPARO_DEFINE_RECORD(UsageHistoryEntryResponse);
VESPARO_DEFINE_RECORD(GetCreditsResponse);
VESPARO_DEFINE_RECORD(GetFileResponse);
VESPARO_DEFINE_RECORD(GetFilesByIdsResponse);
VESPARO_DEFINE_RECORD(GetFoldersAndFilesResponse);
VESPARO_DEFINE_RECORD(GetGroupMembersResponse);
VESPARO_DEFINE_RECORD(GroupMemberResponse);
VESPARO_DEFINE_RECORD(GetInvitationsResponse);
VESPARO_DEFINE_RECORD(InvitationResponse);
// This variant leaves the reading out, so `fromMap` stays with the record, which can insist on its
// list. Keep the variant when lines are moved or regrouped, because the plain form reads from the
// field list.
VESPARO_DEFINE_RECORD_WRITE(GetLabelsResponse); // its list is required: it reads itself
VESPARO_DEFINE_RECORD(GetOrganizationMembersResponse);
VESPARO_DEFINE_RECORD(OrganizationMemberResponse);
VESPARO_DEFINE_RECORD(GetOrganizationSubscriptionsResponse);
VESPARO_DEFINE_RECORD(SubscriptionResponse);
VESPARO_DEFINE_RECORD(GetPresignedUrlResponse);
VESPARO_DEFINE_RECORD(GetPricesResponse);
VESPARO_DEFINE_RECORD(PriceResponse);
VESPARO_DEFINE_RECORD(GetReferralCodesResponse);
VESPARO_DEFINE_RECORD(ReferralCodeResponse);
VESPARO_DEFINE_RECORD(GetReferralHistoryResponse);
VESPARO_DEFINE_RECORD(ReferralHistoryResponse);
VESPARO_DEFINE_RECORD(GetReportResponse);
VESPARO_DEFINE_RECORD(GetReportStatusResponse);
VESPARO_DEFINE_RECORD(GetReportTemplateListResponse);
// Another type without an include of its own name; it too relies on a header named after something
// else.
VESPARO_DEFINE_RECORD(ReportTemplateDataResponse);
VESPARO_DEFINE_RECORD(GetReportTemplateResponse);
VESPARO_DEFINE_RECORD(GetReportsResponse);
VESPARO_DEFINE_RECORD(GetShareLinkInfoByTokenResponse);
// Its nested `SignupProfilePayload` has no line here, as it is a payload and not a response; its
// declaration comes in through this record's header.
VESPARO_DEFINE_RECORD(GetSignupProfileResponse);
// The list elements are `GroupResponse` records, which have their own line further down.
VESPARO_DEFINE_RECORD(GetUserGroupsResponse);
// This wrapper stands before `ModulesResponse`, the record it contains. That works because the
// headers already declare the functions of both, so the lines need no dependency order.
VESPARO_DEFINE_RECORD(GetUserModulesResponse);
// The field list holds seven optional booleans, and the keys given there are the wire names.
VESPARO_DEFINE_RECORD(ModulesResponse);
VESPARO_DEFINE_RECORD(GetUserOrganizationsResponse);
// The wrapper contributes only the key `setting`; the twelve account fields belong to the next
// record and change in that header alone.
VESPARO_DEFINE_RECORD(GetUserSettingsResponse);
VESPARO_DEFINE_RECORD(UserSettingsResponse);
// Serves as the element type of `GetUserGroupsResponse`, so a change to its field list also
// changes that answer.
VESPARO_DEFINE_RECORD(GroupResponse);
VESPARO_DEFINE_RECORD(ImportUserProfileResponse);
// Serves as the element type of the `markdown` list in `ReportResponse`, so its keys appear inside
// every report section.
VESPARO_DEFINE_RECORD(MarkdownSectionResponse);
// Has the same three keys as `GroupResponse` but is a type of its own, so a change to one field
// list does not reach the other.
VESPARO_DEFINE_RECORD(OrganizationResponse);
// Its field list mixes texts, whole and fractional numbers, booleans and a list of records, and
// marks three fields with `link`. Whatever walks that list has to accept all of these member types
// and both calls.
VESPARO_DEFINE_RECORD(ReportResponse);
VESPARO_DEFINE_RECORD(StandardResponse);
VESPARO_DEFINE_RECORD(TallixAiResponse);
VESPARO_DEFINE_RECORD(UpsertConversationResponse);
VESPARO_DEFINE_RECORD(UpsertGroupResponse);
// The lines follow the order of the includes above, which makes a forgotten record easier to spot;
// keep new entries in the same place in both lists.
VESPARO_DEFINE_RECORD(UpsertOrganizationResponse);

} // namespace vesparo
