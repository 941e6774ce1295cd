// Each record's reading, writing and text form, from the field list in its header. A record with rules
// of its own keeps them in its own .cpp.

#include "core/record_fields.h"

#include "data/models/request/access_request/access_request.h"
#include "data/models/request/acquire_email_request/acquire_email_request.h"
#include "data/models/request/batch_update_files_request/batch_update_files_request.h"
#include "data/models/request/complete_upload_request/complete_upload_request.h"
#include "data/models/request/contact_request/contact_request.h"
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
#include "data/models/request/share_case_request/group_permission_request.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/share_case_request/user_permission_request.h"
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

namespace vesparo {

// This macro suits records whose header declares fromMap beside toMap and toString. A new record
// needs its include above and a line here, with the macro chosen by what its header declares. The
// order of the lines does not matter, because the includes have already declared the types.
VESPARO_DEFINE_RECORD(AccessRequest);
VESPARO_DEFINE_RECORD(AcquireEmailRequest);
// The WRITE form suits records that declare no fromMap and so are only sent. Defining a member
// that the class does not declare would not compile.
VESPARO_DEFINE_RECORD_WRITE(BatchUpdateFilesRequest);
VESPARO_DEFINE_RECORD_WRITE(CompleteUploadRequest);
VESPARO_DEFINE_RECORD(ContactRequest);
// Holds two ContactRequest members, so a change to that record's field list also changes what a
// case carries.
VESPARO_DEFINE_RECORD(CreateCaseRequest);
VESPARO_DEFINE_RECORD(CreateCheckoutSessionRequest);
VESPARO_DEFINE_RECORD_WRITE(CreateFolderRequest);
VESPARO_DEFINE_RECORD_WRITE(CreateReportRequest);
VESPARO_DEFINE_RECORD_WRITE(CreateReportTemplateRequest);
// Its header passes the label fileIds by hand, because the key files_ids does not match the member
// name the way folder_ids matches folderIds.
VESPARO_DEFINE_RECORD_WRITE(DeleteFilesFoldersRequest);
VESPARO_DEFINE_RECORD_WRITE(DeleteReportMarkdownSectionRequest);
VESPARO_DEFINE_RECORD_WRITE(DownloadFilesFoldersRequest);
// Its one field is listed with email, not field, and its addresses go out in lower case.
VESPARO_DEFINE_RECORD(InviteMembersRequest);
VESPARO_DEFINE_RECORD_WRITE(PartRequest);
// Equality is not part of this line: the header declares operator== without a default, and the
// record's own .cpp compares data through toQJson, so that key order does not count.
VESPARO_DEFINE_RECORD(RecordUserEventRequest);
VESPARO_DEFINE_RECORD(RespondToInvitationRequest);
VESPARO_DEFINE_RECORD(SendEmailVerificationCodeRequest);
// Nests an AccessRequest under "access", so its JSON depends on that record's field list as well.
VESPARO_DEFINE_RECORD(GroupPermissionRequest);
// Carries a list of group grants and a list of user grants, each entry being a record defined on a
// line next to this one.
VESPARO_DEFINE_RECORD(ShareCaseRequest);
VESPARO_DEFINE_RECORD(UserPermissionRequest);
VESPARO_DEFINE_RECORD(UpdateCasePermissionRequest);
VESPARO_DEFINE_RECORD_WRITE(UpdateFileRequest);
// No include above bears this name, so the type has to come in through one of the other records'
// headers.
VESPARO_DEFINE_RECORD_WRITE(MarkdownSectionOrderRequest);
VESPARO_DEFINE_RECORD_WRITE(UpdateReportMarkdwonSectionOrderRequest);
VESPARO_DEFINE_RECORD(UpdateSubscriptionRequest);
VESPARO_DEFINE_RECORD(UpdateUserSettingsRequest);
VESPARO_DEFINE_RECORD_WRITE(UpsertConversationRequest);
VESPARO_DEFINE_RECORD(UpsertGroupRequest);
VESPARO_DEFINE_RECORD(UpsertOrganizationRequest);
VESPARO_DEFINE_RECORD_WRITE(UpsertReportConversationRequest);
VESPARO_DEFINE_RECORD_WRITE(UpsertReportMarkdownSectionRequest);
// Declares fromMap or not in its header like the rest; if that changes, the macro used here has to
// change with it.
VESPARO_DEFINE_RECORD(VerifyEmailRequest);

} // namespace vesparo
