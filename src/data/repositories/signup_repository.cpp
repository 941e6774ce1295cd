/*
 * Carries the sign-up wizard's calls: the profile id in local preferences, the profile and its
 * checks on the service, and the steps that build a new user's first report. The constructor
 * prepares the uploader when a document API is given. The other first-report calls pass through
 * `firstReport()`, which throws unless the whole set is there, whereas the upload reports the lack
 * of an uploader as an error row. The case comes first, because its id goes into the folder and
 * the report; the upload in turn takes a folder id and an upload id.
 */
#include "data/repositories/signup_repository.h"

#include "core/clock.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/account_api.h"
#include "data/datasources/remote/api/case_api.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/datasources/remote/api/report_api.h"
#include "data/datasources/remote/api/signup_api.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/models/request/create_folder_request/create_folder_request.h"
#include "data/models/request/send_email_verification_code_request/send_email_verification_code_request.h"
#include "data/models/request/verify_email_request/verify_email_request.h"
#include "data/models/response/check_phone_number_valid_response/check_phone_number_valid_response.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/get_folders_and_files_response/get_folders_and_files_response.h"
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/get_signup_profile_response/get_signup_profile_response.h"
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"
#include "data/repositories/multipart_uploader.h"

using namespace Qt::StringLiterals;

namespace vesparo {

SignupRepository::SignupRepository(std::shared_ptr<SignupApi> signup, std::shared_ptr<AccountApi> accounts,
                                   std::shared_ptr<SharedPreferencesProvider> preferences,
                                   FirstReportApis firstReport)
    : m_signup(std::move(signup))
    , m_accounts(std::move(accounts))
    , m_preferences(std::move(preferences))
    , m_firstReport(std::move(firstReport))
{
    // Without the document API there is no uploader, and the clock and delay stay as they were
    // given. `firstReport()` then refuses, so code behind it can rely on both being set.
    if (!m_firstReport.documents)
        return;
    // The clock must be settled before the delay, because the default delay is built on it. A
    // caller that gives a clock but no delay gets waits on that same clock.
    if (!m_firstReport.clock)
        m_firstReport.clock = Clock::system();
    if (!m_firstReport.delay)
        m_firstReport.delay = UploadDelay::on(m_firstReport.clock);
    // The flow accepts no archives, and it builds its report from the stored files' ids.
    m_uploader = std::make_shared<MultipartUploader>(
        m_firstReport.documents, MultipartUploadOptions{.zipRule = false, .reportFileId = true},
        m_firstReport.delay, m_firstReport.clock, m_firstReport.log);
}

SignupRepository::~SignupRepository() = default;

std::optional<QString> SignupRepository::getLocalProfileId() const
{
    // An empty stored id is treated like a missing one, so callers never receive an id that names
    // no profile.
    auto id = m_preferences->getLocalProfileId();
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<> SignupRepository::storeLocalProfileId(QString profileId)
{
    // The local copy lives in the coroutine's frame and keeps the preferences alive while the call
    // is suspended, even if the repository is destroyed meanwhile. The coroutines below copy their
    // API pointers for the same reason; reading a member after a `co_await` would lose that
    // protection.
    auto preferences = m_preferences;
    co_await preferences->setLocalProfileId(std::move(profileId));
}

QCoro::Task<> SignupRepository::removeLocalProfileId()
{
    auto preferences = m_preferences;
    co_await preferences->removeLocalProfileId();
}

QCoro::Task<std::optional<SignupProfilePayload>> SignupRepository::getSignupProfile(QString profileId)
{
    auto api = m_signup;
    const auto answer = co_await api->getSignupProfile(std::move(profileId));
    co_return answer.profile;
}

QCoro::Task<std::optional<SignupProfilePayload>>
SignupRepository::upsertSignupProfile(SignupProfilePayload payload)
{
    auto api = m_signup;
    // Copied out before the payload is moved into either call. The update needs the id as a
    // separate argument next to the moved payload, and reading it from there could find it already
    // emptied.
    const std::optional<QString> id = payload.id;
    if (!id) {
        const auto created = co_await api->createSignupProfile(std::move(payload));
        co_return created.profile;
    }
    const auto updated = co_await api->updateSignupProfile(*id, std::move(payload));
    co_return updated.profile;
}

QCoro::Task<> SignupRepository::sendSignupEmailVerificationCode(QString email, QString profileId)
{
    auto api = m_signup;
    SendEmailVerificationCodeRequest request{std::move(email)};
    co_await api->sendSignupEmailVerificationCode(std::move(profileId), std::move(request));
}

QCoro::Task<> SignupRepository::verifySignupEmail(QString code, QString email, QString profileId)
{
    auto api = m_signup;
    // The request takes the email first, the method takes the code first. Both are QString, so a
    // swap would still compile.
    VerifyEmailRequest request{std::move(email), std::move(code)};
    co_await api->verifySignupEmail(std::move(profileId), std::move(request));
}

QCoro::Task<bool> SignupRepository::isPhoneNumberRegistered(QString phoneNumber)
{
    auto accounts = m_accounts;
    const auto answer = co_await accounts->checkPhoneNumberValid(std::move(phoneNumber));
    // An answer without `valid` counts as false, so the number is then reported as not registered.
    co_return answer.valid.value_or(false);
}

QCoro::Task<ImportUserProfileResponse> SignupRepository::importUserProfile(QString profileId, QString userId)
{
    auto api = m_signup;
    auto answer = co_await api->importUserProfile(std::move(profileId), std::move(userId));
    co_return answer;
}

const SignupRepository::FirstReportApis &SignupRepository::firstReport() const
{
    // The set is accepted or refused as a whole: with documents but no cases, even
    // `createCaseFolder` fails. Callers run this before their request, so a refusal sends nothing,
    // and it surfaces when their task is awaited.
    if (!m_firstReport.cases || !m_firstReport.documents || !m_firstReport.reports || !m_uploader)
        throw MessageError(u"The first report cannot be created here"_s);
    return m_firstReport;
}

QCoro::Task<std::optional<CaseEntity>> SignupRepository::createCase(QString firstName, QString lastName,
                                                                    QString organizationId, QString userId)
{
    const std::shared_ptr<CaseApi> api = firstReport().cases;
    // Read once, so that the created and updated dates are identical. The clock is set here
    // because `firstReport()` has just confirmed the uploader, which the constructor makes after
    // filling in the clock.
    const QString now = iso8601::toLocalString(m_firstReport.clock->now());
    CreateCaseRequest request;
    request.contact.id = QString();
    request.contact.ownerId = userId;
    request.contact.firstName = firstName;
    request.contact.lastName = lastName;
    request.contactSpouse.id = QString();
    // The user's id is copied into the contact, the spouse contact and the case, and is moved away
    // only in the call itself. Moving it earlier would leave the later owners without it.
    request.contactSpouse.ownerId = userId;
    request.contactSpouse.firstName = QString();
    request.contactSpouse.lastName = QString();
    request.dateCreated = now;
    request.dateUpdated = now;
    request.name = firstName + u' ' + lastName;
    request.ownerId = userId;
    request.organizationId = std::move(organizationId);
    const CreateCaseResponse answer = co_await api->createCase(std::move(request), std::move(userId));
    // `value_or` turns a missing id into an empty one, so a single test covers both. The missing
    // case has to be checked first, before it is dereferenced.
    if (!answer.case_ || answer.case_->id.value_or(QString()).isEmpty())
        co_return std::nullopt;
    co_return CaseEntity::fromResponse(*answer.case_);
}

QCoro::Task<std::optional<FolderEntity>> SignupRepository::createCaseFolder(QString caseId, QString userId)
{
    const std::shared_ptr<DocumentApi> api = firstReport().documents;
    // The fields are filled by position, so their order must follow CreateFolderRequest. `userId`
    // is copied here because the call below still needs it, while `caseId` has its last use and is
    // moved.
    QList<CreateFolderRequest> folders{{true, QString(), u"My Folder"_s, userId, std::move(caseId)}};
    const GetFoldersAndFilesResponse answer =
        co_await api->createFolders(std::move(folders), std::move(userId));
    // Checked before the folders are looked at, so a refused request throws even if the answer
    // lists some, instead of passing for an answer without folders.
    if (answer.status == u"failed")
        throw MessageError(u"Failed to create folder"_s);
    if (!answer.folders || answer.folders->isEmpty())
        co_return std::nullopt;
    // One folder was asked for, so the first is taken. The emptiness test above must stay ahead of
    // it, as `first()` needs a non-empty list.
    co_return FolderEntity::fromResponse(answer.folders->first());
}

QCoro::Task<AcquireUploadIdResponse> SignupRepository::acquireSignupUploadId(QString fileName, QString userId)
{
    const std::shared_ptr<DocumentApi> api = firstReport().documents;
    AcquireUploadIdResponse answer = co_await api->acquireUploadId(std::move(fileName), std::move(userId));
    co_return answer;
}

QCoro::Task<> SignupRepository::signupMultipartUpload(QDateTime createdTime, PickedFile file,
                                                      std::shared_ptr<UploadProgressChannel> channel,
                                                      QString folderId, QString uploadId, QString uploadPath,
                                                      QString userId)
{
    // Reads the member directly rather than through `firstReport()`, whose throw would break the
    // promise that failures arrive as rows. It follows that an upload needs just the document API,
    // not the cases or reports.
    std::shared_ptr<MultipartUploader> uploader = m_uploader;
    if (!uploader) {
        // Never fails to its caller: the row says what went wrong.
        if (file.stream)
            file.stream->cancel();
        if (channel) {
            // Built by hand because no uploader exists to do it. It carries the caller's upload id
            // and folder id, so the failure can be matched to its file. Both times come from
            // `createdTime`, since the clock may be unset in this state.
            FileUploadEntity row;
            row.uploadId = uploadId;
            row.filename = file.name;
            row.extension = FileUploadEntity::extensionOf(file.name);
            row.folderId = folderId;
            row.size = file.size;
            row.status = FileUploadStatus::error;
            row.createdTime = createdTime;
            row.updateTime = createdTime;
            row.error = std::make_exception_ptr(MessageError(u"The first report cannot be created here"_s));
            channel->add(row);
        }
        co_return;
    }
    std::optional<QString> user;
    // An empty id becomes an absent user, so the job never carries an empty string as if it named
    // someone.
    if (!userId.isEmpty())
        user = std::move(userId);
    // Filled by position, with three neighbouring QString-based values (folder id, upload id,
    // upload path) that the compiler would not notice being swapped.
    MultipartUploadJob job{std::move(createdTime), std::move(file),       std::move(folderId),
                           std::move(uploadId),    std::move(uploadPath), std::move(user)};
    QCoro::Task<> running = uploader->upload(std::move(job), std::move(channel));
    co_await std::move(running);
}

QCoro::Task<ReportTemplatesMap> SignupRepository::getPublicSignupReportTemplates()
{
    const std::shared_ptr<ReportApi> api = firstReport().reports;
    const GetReportTemplateListResponse answer = co_await api->getReportTemplateList();
    ReportTemplatesMap map = ReportTemplatesMap::withMainTypes();
    if (answer.list) {
        for (const auto &element : *answer.list) {
            // Not guarded per element: one template that cannot be converted fails the whole call,
            // unlike `ReportsRepository::getReportTemplates`, which logs it and goes on.
            const ReportTemplate reportTemplate = ReportTemplate::fromResponse(element);
            // Only what every new user may build: the service's own read-only templates.
            if (reportTemplate.accessType == u"public" && reportTemplate.readOnly)
                map.append(reportTemplate);
        }
    }
    co_return map;
}

QCoro::Task<std::optional<ReportTemplateData>> SignupRepository::getReportTemplateDataById(QString templateId)
{
    const std::shared_ptr<ReportApi> api = firstReport().reports;
    const GetReportTemplateResponse answer = co_await api->getReportTemplate(true, std::move(templateId));
    // Tested before the dereference below; a missing body is an ordinary absent result, while a
    // failed request throws.
    if (!answer.data)
        co_return std::nullopt;
    co_return ReportTemplateData::fromResponse(*answer.data);
}

QCoro::Task<> SignupRepository::createReport(QString caseId, CreateReportRequest request, QString userId)
{
    // The user id is passed on as given, with no look at the session, so the caller must supply
    // the right one. The API's answer is dropped: finishing without an exception is the sole sign
    // of success.
    const std::shared_ptr<ReportApi> api = firstReport().reports;
    co_await api->createReport(std::move(caseId), std::move(request), std::move(userId));
}

} // namespace vesparo
