#pragma once

#include "data/models/payload/signup_profile_payload/signup_profile_payload.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "data/models/response/acquire_upload_id_response/acquire_upload_id_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"
#include "domain/entities/case_list/case_entity.h"
#include "domain/entities/documents/folder_entity.h"
#include "domain/entities/file_upload/picked_file.h"
#include "domain/entities/file_upload/upload_progress_channel.h"
#include "domain/entities/report/report_template_data.h"
#include "domain/entities/report/report_templates_map.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vesparo {

class AccountApi;
class CaseApi;
class Clock;
class DocumentApi;
class LogService;
class MultipartUploader;
class ReportApi;
class SharedPreferencesProvider;
class SignupApi;
class UploadDelay;

// The sign-up wizard's access to the service and to the profile id kept on this machine. Holds nothing
// of its own. The calls run before or during the sign-in, so they take their ids from the caller rather
// than from the session.
class SignupRepository {
public:
    // What the calls of the first report after sign-up go through. The upload runs on the program's one
    // uploader, set up for this flow: no zip rule, and the done row carries the stored file's id.
    struct FirstReportApis {
        std::shared_ptr<CaseApi> cases;
        std::shared_ptr<DocumentApi> documents;
        std::shared_ptr<ReportApi> reports;
        std::shared_ptr<LogService> log;
        std::shared_ptr<Clock> clock;
        // Real waits on `clock` when unset.
        std::shared_ptr<UploadDelay> delay;
    };

    // `accounts` answers the phone number check. Without `firstReport` the first-report calls fail.
    SignupRepository(std::shared_ptr<SignupApi> signup, std::shared_ptr<AccountApi> accounts,
                     std::shared_ptr<SharedPreferencesProvider> preferences,
                     FirstReportApis firstReport = {});
    virtual ~SignupRepository();

    // The profile this machine is filling in; absent when none was started (or the last one was imported).
    virtual std::optional<QString> getLocalProfileId() const;
    virtual QCoro::Task<> storeLocalProfileId(QString profileId);
    virtual QCoro::Task<> removeLocalProfileId();

    // The profile of the service's answer; absent when the answer holds none.
    virtual QCoro::Task<std::optional<SignupProfilePayload>> getSignupProfile(QString profileId);
    // Creates the profile when the payload has no id, updates that profile otherwise.
    virtual QCoro::Task<std::optional<SignupProfilePayload>>
    upsertSignupProfile(SignupProfilePayload payload);

    // A refusal fails with "The verification email cannot be sent".
    virtual QCoro::Task<> sendSignupEmailVerificationCode(QString email, QString profileId);
    // A refusal fails with "Verification failed".
    virtual QCoro::Task<> verifySignupEmail(QString code, QString email, QString profileId);

    // Whether the number already belongs to an account. Asked fresh every time: no cache, no rate limit.
    virtual QCoro::Task<bool> isPhoneNumberRegistered(QString phoneNumber);
    virtual QCoro::Task<ImportUserProfileResponse> importUserProfile(QString profileId, QString userId);

    // The first report of a new user. Each call takes the signed-in user's id from its caller.

    // A case named "first last" whose client carries the two names as given; absent when the answer
    // holds no case (or one without an id, which could never be opened or given a folder).
    virtual QCoro::Task<std::optional<CaseEntity>> createCase(QString firstName, QString lastName,
                                                              QString organizationId, QString userId);
    // "My Folder" inside the case; absent when the answer lists none. A refusal fails with "Failed to
    // create folder".
    virtual QCoro::Task<std::optional<FolderEntity>> createCaseFolder(QString caseId, QString userId);
    virtual QCoro::Task<AcquireUploadIdResponse> acquireSignupUploadId(QString fileName, QString userId);
    // Streams the file into the opened upload and reports every row on `channel`; never fails itself
    // (a failure is an error row). A closed channel stops the upload at its next step.
    virtual QCoro::Task<> signupMultipartUpload(QDateTime createdTime, PickedFile file,
                                                std::shared_ptr<UploadProgressChannel> channel,
                                                QString folderId, QString uploadId, QString uploadPath,
                                                QString userId);
    // The active public read-only templates by type, the five main types first (also when empty).
    // Unlike the reports' list, a failed request or envelope reaches the caller.
    virtual QCoro::Task<ReportTemplatesMap> getPublicSignupReportTemplates();
    // Absent when the answer carries no body.
    virtual QCoro::Task<std::optional<ReportTemplateData>> getReportTemplateDataById(QString templateId);
    virtual QCoro::Task<> createReport(QString caseId, CreateReportRequest request, QString userId);

    // The uploader of the first-report calls; none without them.
    const std::shared_ptr<MultipartUploader> &uploader() const { return m_uploader; }

private:
    const FirstReportApis &firstReport() const;

    std::shared_ptr<SignupApi> m_signup;
    std::shared_ptr<AccountApi> m_accounts;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
    FirstReportApis m_firstReport;
    std::shared_ptr<MultipartUploader> m_uploader;
};

} // namespace vesparo
