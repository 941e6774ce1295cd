#pragma once

#include "domain/entities/case_list/case_entity.h"
#include "domain/entities/documents/folder_entity.h"
#include "domain/entities/file_upload/file_upload_entity.h"
#include "domain/entities/organization/organization.h"
#include "domain/entities/report/report_template.h"
#include "domain/entities/report/report_template_data.h"
#include "domain/entities/report/report_templates_map.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <variant>

namespace vesparo::first_report {

// A step's own check failed ("User not authenticated", "Failed to create case", ...). Its text is for
// the log: the error dialog says "Unknown Error" for it.
class CreateReportFlowError : public std::runtime_error {
public:
    explicit CreateReportFlowError(const QString &text)
        : std::runtime_error(text.toStdString())
    {}
};

// The pages of the flow, in order.
enum class CreateReportPage { caseInfo, reportSelection, uploadFiles };

// "CreateReportPage." and the value's name.
QString toString(CreateReportPage page);

struct CreateReportInitialState {
    bool operator==(const CreateReportInitialState &) const = default;
};

struct CreateReportCheckingConditionsState {
    bool operator==(const CreateReportCheckingConditionsState &) const = default;
};

// The user may not use the flow; the message says why.
struct CreateReportConditionsNotMetState {
    QString message;
    bool operator==(const CreateReportConditionsNotMetState &) const = default;
};

// The flow is open on one of its pages.
struct CreateReportPageState {
    CreateReportPage currentPage = CreateReportPage::caseInfo;
    // Templates or a template's body are being loaded.
    bool loading = false;
    ReportTemplatesMap reportTemplatesMap;
    std::optional<ReportTemplate> selectedReportTemplate;
    std::optional<ReportTemplateData> selectedReportTemplateData;
    // One row per upload of this flow, in the order their uploads were opened.
    QList<FileUploadEntity> uploadedFiles;
    bool isUploading = false;
    std::optional<CaseEntity> createdCase;
    std::optional<FolderEntity> createdFolder;
    bool creatingCase = false;
    bool creatingReport = false;
    // True from the submission until the success dialog is closed.
    bool reportCreated = false;
    QList<Organization> organizations;

    bool operator==(const CreateReportPageState &) const = default;
};

// A step failed; the page state follows at once.
struct CreateReportErrorState {
    std::exception_ptr error;
    bool operator==(const CreateReportErrorState &) const = default;
};

using CreateReportState =
    std::variant<CreateReportInitialState, CreateReportCheckingConditionsState,
                 CreateReportConditionsNotMetState, CreateReportPageState, CreateReportErrorState>;

} // namespace vesparo::first_report
