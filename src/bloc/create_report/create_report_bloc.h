#pragma once

#include "bloc/create_report/create_report_event.h"
#include "bloc/create_report/create_report_state.h"
#include "core/bloc.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class AuthRepository;
class Clock;
class SignupRepository;
class UploadProgressChannel;
class UserSettingsRepository;

// The first report of a new user: checks that the user may build reports, creates the case and its
// folder, offers the public templates, uploads the picked files into the folder and submits the report.
//
// Handlers start as their events arrive and may overlap (several uploads wait at once while their rows
// come in). Every emission is applied to the page state as it is at that moment, never to a copy taken
// before a wait, so no row or flag of another handler is lost. Requests that cost the user something are
// taken once: a case request while a case is being created or exists, and a report request while one is
// being submitted or was submitted, are ignored.
class CreateReportBloc final : public Bloc<first_report::CreateReportEvent, first_report::CreateReportState> {
public:
    CreateReportBloc(std::shared_ptr<SignupRepository> signup,
                     std::shared_ptr<UserSettingsRepository> settings, std::shared_ptr<AuthRepository> auth,
                     std::shared_ptr<Clock> clock = {});
    ~CreateReportBloc() override;

    // Closes the progress channel first: a running upload stops at its next step and its file is never
    // completed on the service. Then closes the holder.
    void close();

    // The page state as it is now, also while an error state is the current one.
    const std::optional<first_report::CreateReportPageState> &pageState() const { return m_page; }

    // "first last" trimmed, " - ", the template's name, " - " and the time as "yyyy-MM-dd HH:mm:ss".
    static QString reportName(const CaseEntity &createdCase, const ReportTemplate &reportTemplate,
                              const QDateTime &now);

    // The flow's own texts.
    static QString othersText();
    static QString settingsNotLoadedText();
    static QString noOrganizationText();
    static QString unverifiedText();
    static QString templateDataLoadFailedText();
    static QString templateDataMissingText();

protected:
    QCoro::Task<> onEvent(first_report::CreateReportEvent event) override;

private:
    using Change = std::function<void(first_report::CreateReportPageState &)>;

    QCoro::Task<> checkConditions(QString userType);
    QCoro::Task<> createCase(first_report::CreateCaseAndNavigateEvent event);
    QCoro::Task<> getReportTemplates();
    void selectTemplate(const ReportTemplate &reportTemplate);
    QCoro::Task<> navigateToUploadFiles();
    void navigateBack();
    QCoro::Task<> uploadFile(PickedFile file);
    void applyProgress(const FileUploadEntity &row);
    void removeRow(const QString &uploadId);
    QCoro::Task<> createReport();

    // Applies `change` to the latest page state, keeps `isUploading` true while an upload is being
    // opened or a row still uploads, and publishes it.
    void update(const Change &change);
    // An error state, then the latest page state with `restore` applied (published even when equal).
    void fail(std::exception_ptr error, const Change &restore);
    std::optional<QString> userId() const;
    std::shared_ptr<UploadProgressChannel> progressChannel();

    std::shared_ptr<SignupRepository> m_signup;
    std::shared_ptr<UserSettingsRepository> m_settings;
    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<Clock> m_clock;

    std::optional<first_report::CreateReportPageState> m_page;
    std::optional<ReportTemplatesMap> m_templates;
    QHash<QString, ReportTemplateData> m_templateData;
    std::shared_ptr<UploadProgressChannel> m_channel;
    bool m_templatesLoading = false;
    // Uploads between their event and the end of their upload.
    int m_openingUploads = 0;
    // Once submitted, the flow's report is never sent again.
    bool m_reportSubmitted = false;
};

} // namespace vesparo
