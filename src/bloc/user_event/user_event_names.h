/*
 * Holds the fixed names under which usage events are recorded, and one function that builds such a
 * name from a wizard step. The constants are views of string literals, so they cost no allocation;
 * code that needs a `QString` calls `toString()`, as `UserEventBloc` does for page changes. The
 * entries stand in the character order of their texts, where "-" comes before "_" and "_" before
 * letters; keeping to it makes a duplicate easy to spot.
 */
#pragma once

#include <QString>
#include <QStringView>

// The names of the usage events, exactly as the service's reports know them (odd spellings included):
// "vs_user_", the place and object joined by "-", then "_" and what happened.
namespace vesparo::user_event_names {

// No place or object here, so the prefix's own "_" meets the one before "registered". The double
// underscore is part of the name.
inline constexpr QStringView kRegistered = u"vs_user__registered";
// `UserEventBloc` puts this name on every `TrackRouteChangeEvent`; a page change brings only its
// url.
inline constexpr QStringView kAppPageViewed = u"vs_user_app-page_viewed";
// The six names of this group that end in "_viewed" have the form that
// `buildReportWindowStepViewed` builds, here for the step key "custom-instructions". A change to
// one side has to be made on the other.
inline constexpr QStringView kBuildReportWindowCustomInstructionsViewed =
    u"vs_user_build-report-window-custom-instructions_viewed";
// Ends in "_clicked", so it cannot come from `buildReportWindowStepViewed`, which appends
// "_viewed" whatever the key.
inline constexpr QStringView kBuildReportWindowHomeVideoClicked =
    u"vs_user_build-report-window-home-video_clicked";
inline constexpr QStringView kBuildReportWindowHomeViewed = u"vs_user_build-report-window-home_viewed";
inline constexpr QStringView kBuildReportWindowPreviewViewed = u"vs_user_build-report-window-preview_viewed";
inline constexpr QStringView kBuildReportWindowReviewViewed = u"vs_user_build-report-window-review_viewed";
inline constexpr QStringView kBuildReportWindowSelectTemplatesViewed =
    u"vs_user_build-report-window-select-templates_viewed";
// "selecte-files" is spelled this way in both the constant and the text. Correcting the text would
// start a new event name, and counts under the old one would stop.
inline constexpr QStringView kBuildReportWindowSelecteFilesViewed =
    u"vs_user_build-report-window-selecte-files_viewed";
inline constexpr QStringView kCaseAccessRemoved = u"vs_user_case-access_removed";
inline constexpr QStringView kCaseAccessUpdated = u"vs_user_case-access_updated";
// Three ways to start an upload, each with its own name: dropping files ends in "_triggered", the
// two buttons in "_clicked". The same three exist for "global-documents" below.
inline constexpr QStringView kCaseDocumentsDragdropUploadTriggered =
    u"vs_user_case-documents-dragdrop-upload_triggered";
inline constexpr QStringView kCaseDocumentsPlaceholderUploadButtonClicked =
    u"vs_user_case-documents-placeholder-upload-button_clicked";
inline constexpr QStringView kCaseDocumentsSidebarUploadButtonClicked =
    u"vs_user_case-documents-sidebar-upload-button_clicked";
// The "case-list" names record button clicks; what became of the case has names of its own, such
// as `kCaseDeleted`. A click that is cancelled can thus be told from a deletion.
inline constexpr QStringView kCaseListCreateCaseButtonClicked =
    u"vs_user_case-list-create-case-button_clicked";
inline constexpr QStringView kCaseListDeleteButtonClicked = u"vs_user_case-list-delete-button_clicked";
inline constexpr QStringView kCaseListDisconnectButtonClicked =
    u"vs_user_case-list-disconnect-button_clicked";
inline constexpr QStringView kCaseListShareButtonClicked = u"vs_user_case-list-share-button_clicked";
// Here the object is the case itself, so no "-" part follows: "vs_user_" + "case" + "_created".
inline constexpr QStringView kCaseCreated = u"vs_user_case_created";
inline constexpr QStringView kCaseDeleted = u"vs_user_case_deleted";
inline constexpr QStringView kCaseDisconnected = u"vs_user_case_disconnected";
inline constexpr QStringView kCaseShared = u"vs_user_case_shared";
// Differs from the "case-documents" name only in the place, so the two are easily swapped: both
// are views, and the compiler accepts either.
inline constexpr QStringView kGlobalDocumentsDragdropUploadTriggered =
    u"vs_user_global-documents-dragdrop-upload_triggered";
inline constexpr QStringView kGlobalDocumentsPlaceholderUploadButtonClicked =
    u"vs_user_global-documents-placeholder-upload-button_clicked";
inline constexpr QStringView kGlobalDocumentsSidebarUploadButtonClicked =
    u"vs_user_global-documents-sidebar-upload-button_clicked";
// Section names on the report page come in two forms: "...-section-button_clicked" for the click
// and "...-section_added", "...-section_deleted" or similar for the change itself.
inline constexpr QStringView kReportDetailAddSectionButtonClicked =
    u"vs_user_report-detail-add-section-button_clicked";
inline constexpr QStringView kReportDetailCopySectionButtonClicked =
    u"vs_user_report-detail-copy-section-button_clicked";
inline constexpr QStringView kReportDetailDeleteSectionButtonClicked =
    u"vs_user_report-detail-delete-section-button_clicked";
inline constexpr QStringView kReportDetailEditSectionButtonClicked =
    u"vs_user_report-detail-edit-section-button_clicked";
// Two export buttons on one page are told apart by "side" and "top", which here follow the word
// "button" instead of preceding it.
inline constexpr QStringView kReportDetailExportButtonSideClicked =
    u"vs_user_report-detail-export-button-side_clicked";
inline constexpr QStringView kReportDetailExportButtonTopClicked =
    u"vs_user_report-detail-export-button-top_clicked";
inline constexpr QStringView kReportDetailExportSectionButtonClicked =
    u"vs_user_report-detail-export-section-button_clicked";
inline constexpr QStringView kReportDetailReorderSectionButtonClicked =
    u"vs_user_report-detail-reorder-section-button_clicked";
inline constexpr QStringView kReportDetailReportTallixButtonClicked =
    u"vs_user_report-detail-report-tallix-button_clicked";
// Saving has separate names for an edited section and for a new order; the changes themselves are
// `kReportDetailSectionContentUpdated` and `kReportDetailSectionOrderUpdated`.
inline constexpr QStringView kReportDetailSaveEditedSectionButtonClicked =
    u"vs_user_report-detail-save-edited-section-button_clicked";
inline constexpr QStringView kReportDetailSaveReorderButtonClicked =
    u"vs_user_report-detail-save-reorder-button_clicked";
inline constexpr QStringView kReportDetailSectionContentUpdated =
    u"vs_user_report-detail-section-content_updated";
inline constexpr QStringView kReportDetailSectionOrderUpdated =
    u"vs_user_report-detail-section-order_updated";
inline constexpr QStringView kReportDetailSectionAdded = u"vs_user_report-detail-section_added";
// A click on the section itself, so the text has no "-button" part.
inline constexpr QStringView kReportDetailSectionClicked = u"vs_user_report-detail-section_clicked";
inline constexpr QStringView kReportDetailSectionDeleted = u"vs_user_report-detail-section_deleted";
inline constexpr QStringView kReportDetailViewed = u"vs_user_report-detail_viewed";
inline constexpr QStringView kReportListBuildReportButtonClicked =
    u"vs_user_report-list-build-report-button_clicked";
inline constexpr QStringView kReportListDeleteReportButtonClicked =
    u"vs_user_report-list-delete-report-button_clicked";
inline constexpr QStringView kReportListExportButtonClicked = u"vs_user_report-list-export-button_clicked";
inline constexpr QStringView kReportListRebuildReportButtonClicked =
    u"vs_user_report-list-rebuild-report-button_clicked";
// The place is "report-section", not "report-detail-section" as in the names above; a filter on
// the "report-detail" prefix does not find it.
inline constexpr QStringView kReportSectionDownloaded = u"vs_user_report-section_downloaded";
inline constexpr QStringView kReportTallixCloseButtonClicked = u"vs_user_report-tallix-close-button_clicked";
inline constexpr QStringView kReportTallixDockBackButtonClicked =
    u"vs_user_report-tallix-dock-back-button_clicked";
// The counterpart under "research" is worded differently, "mentioned-files" instead of "mentions",
// so one name cannot be derived from the other by swapping the place.
inline constexpr QStringView kReportTallixMentionsChanged = u"vs_user_report-tallix-mentions_changed";
inline constexpr QStringView kReportTallixMessageToNewSectionButtonClicked =
    u"vs_user_report-tallix-message-to-new-section-button_clicked";
// Copied, received, sent and stopped exist alike for "report-tallix" and for "research"; the place
// is what separates the two conversations in a count.
inline constexpr QStringView kReportTallixMessageCopied = u"vs_user_report-tallix-message_copied";
inline constexpr QStringView kReportTallixMessageReceived = u"vs_user_report-tallix-message_received";
inline constexpr QStringView kReportTallixMessageSent = u"vs_user_report-tallix-message_sent";
inline constexpr QStringView kReportTallixMessageStopped = u"vs_user_report-tallix-message_stopped";
inline constexpr QStringView kReportTallixNewConversationButtonClicked =
    u"vs_user_report-tallix-new-conversation-button_clicked";
inline constexpr QStringView kReportTallixPopOutButtonClicked =
    u"vs_user_report-tallix-pop-out-button_clicked";
// Names of the report as a whole. A rebuild has its own name and need not be counted as a
// creation.
inline constexpr QStringView kReportCreated = u"vs_user_report_created";
inline constexpr QStringView kReportDeleted = u"vs_user_report_deleted";
inline constexpr QStringView kReportDownloaded = u"vs_user_report_downloaded";
inline constexpr QStringView kReportRebuilt = u"vs_user_report_rebuilt";
inline constexpr QStringView kResearchConversationDeleted = u"vs_user_research-conversation_deleted";
inline constexpr QStringView kResearchMentionedFilesChanged = u"vs_user_research-mentioned-files_changed";
inline constexpr QStringView kResearchMessageCopied = u"vs_user_research-message_copied";
inline constexpr QStringView kResearchMessageReceived = u"vs_user_research-message_received";
inline constexpr QStringView kResearchMessageSent = u"vs_user_research-message_sent";
inline constexpr QStringView kResearchMessageStopped = u"vs_user_research-message_stopped";
inline constexpr QStringView kResearchNewConversationButtonClicked =
    u"vs_user_research-new-conversation-button_clicked";
// Selected and mentioned files are separate events with separate names.
inline constexpr QStringView kResearchSelectedFilesChanged = u"vs_user_research-selected-files_changed";
inline constexpr QStringView kResearchSourceFilesSearchButtonClicked =
    u"vs_user_research-source-files-search-button_clicked";
inline constexpr QStringView kSettingsUserEmailUpdated = u"vs_user_settings-user-email_updated";
inline constexpr QStringView kSettingsUserNameUpdated = u"vs_user_settings-user-name_updated";
// The signup group repeats the drag-and-drop and placeholder uploads of the document pages, but
// has no sidebar name.
inline constexpr QStringView kSignupCreateCaseButtonClicked = u"vs_user_signup-create-case-button_clicked";
inline constexpr QStringView kSignupDragdropUploadTriggered = u"vs_user_signup-dragdrop-upload_triggered";
inline constexpr QStringView kSignupPlaceholderUploadButtonClicked =
    u"vs_user_signup-placeholder-upload-button_clicked";
inline constexpr QStringView kSubscriptionPurchased = u"vs_user_subscription_purchased";

// The build-report wizard's step change: "vs_user_build-report-window-" + the step key + "_viewed".
inline QString buildReportWindowStepViewed(QStringView stepKey)
{
    // The key "home" gives "vs_user_build-report-window-home_viewed", the text of
    // `kBuildReportWindowHomeViewed`. The key is inserted unchecked: it has to be spelled as in
    // the constants, "selecte-files" included, and an empty one yields
    // "vs_user_build-report-window-_viewed".
    return QStringLiteral("vs_user_build-report-window-") + stepKey + QStringLiteral("_viewed");
}

} // namespace vesparo::user_event_names
