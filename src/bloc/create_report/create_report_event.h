#pragma once

#include "domain/entities/file_upload/file_upload_entity.h"
#include "domain/entities/file_upload/picked_file.h"
#include "domain/entities/report/report_template.h"

#include <QString>

#include <variant>

// The reports holder and the sign-up wizard have events of the same names.
namespace vesparo::first_report {

// The screen sends it right after creating the holder.
struct StartCreateReportFlowEvent {
    bool operator==(const StartCreateReportFlowEvent &) const = default;
};

// The user's practice ("legal", "medical", "others"), or "unknown" while the settings are not loaded.
struct CheckCreateReportConditionsEvent {
    QString userType;
    bool operator==(const CheckCreateReportConditionsEvent &) const = default;
};

// The names as typed, blanks kept.
struct CreateCaseAndNavigateEvent {
    QString firstName;
    QString lastName;
    bool operator==(const CreateCaseAndNavigateEvent &) const = default;
};

struct GetReportTemplatesEvent {
    bool operator==(const GetReportTemplatesEvent &) const = default;
};

struct UpdateSelectedReportTemplateEvent {
    ReportTemplate reportTemplate;
    bool operator==(const UpdateSelectedReportTemplateEvent &) const = default;
};

struct NavigateToUploadFilesPageEvent {
    bool operator==(const NavigateToUploadFilesPageEvent &) const = default;
};

struct NavigateToPreviousPageEvent {
    bool operator==(const NavigateToPreviousPageEvent &) const = default;
};

// One picked or dropped file; several run at once.
struct UploadCreateReportFileEvent {
    PickedFile file;
    bool operator==(const UploadCreateReportFileEvent &) const = default;
};

// Sent by the holder itself for every row its uploads report.
struct CreateReportFileUploadProgressEvent {
    QString uploadId;
    double progress = 0;
    FileUploadEntity upload;
    bool operator==(const CreateReportFileUploadProgressEvent &) const = default;
};

// The row leaves the report; the stored file stays in the case's folder.
struct RemoveCreateReportUploadedFileEvent {
    QString uploadId;
    bool operator==(const RemoveCreateReportUploadedFileEvent &) const = default;
};

struct CreateReportRequestEvent {
    bool operator==(const CreateReportRequestEvent &) const = default;
};

// The success dialog was closed.
struct ResetReportCreatedFlagEvent {
    bool operator==(const ResetReportCreatedFlagEvent &) const = default;
};

using CreateReportEvent =
    std::variant<StartCreateReportFlowEvent, CheckCreateReportConditionsEvent, CreateCaseAndNavigateEvent,
                 GetReportTemplatesEvent, UpdateSelectedReportTemplateEvent, NavigateToUploadFilesPageEvent,
                 NavigateToPreviousPageEvent, UploadCreateReportFileEvent,
                 CreateReportFileUploadProgressEvent, RemoveCreateReportUploadedFileEvent,
                 CreateReportRequestEvent, ResetReportCreatedFlagEvent>;

} // namespace vesparo::first_report
