/*
 * Carries a first report from the account check to its submission. `checkConditions` opens the
 * page state in `m_page`; a case with its folder, a template choice and file uploads then fill it,
 * and `createReport` sends the result. Once the page is open, its changes go through `update`,
 * which stores and emits a new copy, while failures go through `fail`. Handlers run concurrently
 * and can interleave wherever one waits, so busy flags are raised before the first `co_await` and
 * lowered on success and failure alike. Uploads need the created folder, and the submission needs
 * a case, a template with a cached body and at least one file id.
 */
#include "bloc/create_report/create_report_bloc.h"

#include "core/clock.h"
#include "core/handled.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/signup_repository.h"
#include "data/repositories/user_settings_repository.h"
#include "domain/entities/file_upload/upload_progress_channel.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace first_report;

// Gives the enumerator's name with its type in front. The switch has no default, so a value
// outside the three cases falls through to the null string at the end.
QString first_report::toString(CreateReportPage page)
{
    switch (page) {
    case CreateReportPage::caseInfo:
        return u"CreateReportPage.caseInfo"_s;
    case CreateReportPage::reportSelection:
        return u"CreateReportPage.reportSelection"_s;
    case CreateReportPage::uploadFiles:
        return u"CreateReportPage.uploadFiles"_s;
    }
    return {};
}

// Concurrent order matters because `uploadFile` waits for a whole upload while that upload's
// progress arrives as further events; handled one at a time, they would be held back until it
// ended. A null clock falls back to the system clock.
CreateReportBloc::CreateReportBloc(std::shared_ptr<SignupRepository> signup,
                                   std::shared_ptr<UserSettingsRepository> settings,
                                   std::shared_ptr<AuthRepository> auth, std::shared_ptr<Clock> clock)
    : Bloc(u"CreateReportBloc"_s, CreateReportInitialState{}, EventOrder::Concurrent)
    , m_signup(std::move(signup))
    , m_settings(std::move(settings))
    , m_auth(std::move(auth))
    , m_clock(clock ? std::move(clock) : Clock::system())
{}

CreateReportBloc::~CreateReportBloc()
{
    // Running uploads share ownership of the channel and can keep it alive longer than the bloc,
    // so it is closed explicitly instead of being left to the pointer's release. This also covers
    // a bloc destroyed without `close()`.
    if (m_channel)
        m_channel->close();
}

void CreateReportBloc::close()
{
    if (m_channel)
        m_channel->close();
    Bloc::close();
}

QString CreateReportBloc::othersText()
{
    return u"Report creation is only available for legal and medical practitioners. Please contact support "
           u"if you need assistance."_s;
}
QString CreateReportBloc::settingsNotLoadedText() { return u"User settings not loaded. Please try again."_s; }
QString CreateReportBloc::noOrganizationText()
{
    return u"You need to be part of an organization to create reports. Please set up your organization "
           u"first."_s;
}
QString CreateReportBloc::unverifiedText()
{
    return u"Unable to verify account requirements. Please try again later."_s;
}
QString CreateReportBloc::templateDataLoadFailedText()
{
    return u"Failed to load report template data. Please try again."_s;
}
QString CreateReportBloc::templateDataMissingText()
{
    return u"Report template data is missing. Please go back and select the report template again."_s;
}

// Joins client, template and time with " - ". Trimming covers a missing name part: "Ann" with an
// empty last name gives "Ann " and then "Ann", so the report name begins "Ann - Summary - " for a
// template called "Summary".
QString CreateReportBloc::reportName(const CaseEntity &createdCase, const ReportTemplate &reportTemplate,
                                     const QDateTime &now)
{
    const QString client =
        QString(createdCase.contact.firstName + u' ' + createdCase.contact.lastName).trimmed();
    return client + u" - "_s + reportTemplate.name + u" - "_s + now.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QCoro::Task<> CreateReportBloc::onEvent(CreateReportEvent event)
{
    // Everything but starting and the condition check acts on a page state only.
    const bool needsPage = !std::holds_alternative<StartCreateReportFlowEvent>(event) &&
                           !std::holds_alternative<CheckCreateReportConditionsEvent>(event);
    // The page handlers dereference `m_page` without testing it themselves, so this guard is their
    // precondition. An event that arrives before the conditions are met is dropped without any
    // state being emitted.
    if (needsPage && !m_page)
        co_return;
    // The synchronous handlers finish their work before returning `handled()`; the others return
    // the member coroutine's task. Those coroutines take their arguments by value, because the
    // lambda's own `e` is gone by the time they resume after a wait.
    const auto handlers = Overloaded{
        // Nothing to publish: the screen answers the initial state it finds when it subscribes.
        [](StartCreateReportFlowEvent) { return handled(); },
        [this](CheckCreateReportConditionsEvent e) { return checkConditions(std::move(e.userType)); },
        [this](CreateCaseAndNavigateEvent e) { return createCase(std::move(e)); },
        [this](GetReportTemplatesEvent) { return getReportTemplates(); },
        [this](UpdateSelectedReportTemplateEvent e) {
            selectTemplate(e.reportTemplate);
            return handled();
        },
        [this](NavigateToUploadFilesPageEvent) { return navigateToUploadFiles(); },
        [this](NavigateToPreviousPageEvent) {
            navigateBack();
            return handled();
        },
        [this](UploadCreateReportFileEvent e) { return uploadFile(std::move(e.file)); },
        [this](CreateReportFileUploadProgressEvent e) {
            applyProgress(e.upload);
            return handled();
        },
        [this](RemoveCreateReportUploadedFileEvent e) {
            removeRow(e.uploadId);
            return handled();
        },
        [this](CreateReportRequestEvent) { return createReport(); },
        [this](ResetReportCreatedFlagEvent) {
            // Lowers the flag in the page state and nothing else: `m_reportSubmitted` stays set,
            // so a later press still sends no second report.
            update([](CreateReportPageState &s) { s.reportCreated = false; });
            return handled();
        },
    };
    QCoro::Task<> handling = std::visit(handlers, std::move(event));
    co_await std::move(handling);
}

// A missing auth repository and an empty id both count as not signed in, so callers have one case
// to test.
std::optional<QString> CreateReportBloc::userId() const
{
    auto id = m_auth ? m_auth->getCurrentUserId() : std::nullopt;
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

// Applies the change to a copy, stores that copy and emits it. The change runs before this
// returns, so callers may capture locals by reference. Without an open page nothing is changed or
// emitted.
void CreateReportBloc::update(const Change &change)
{
    if (!m_page)
        return;
    CreateReportPageState next = *m_page;
    change(next);
    // `isUploading` is derived afresh on every change, so a value set by `change` is overwritten.
    // It is true while a file is inside `uploadFile` or a row has the uploading status: with a
    // count of 1 and no rows yet it is already true, and with a count of 0 and one uploading row
    // it still is.
    bool uploading = m_openingUploads > 0;
    for (const auto &row : std::as_const(next.uploadedFiles))
        uploading = uploading || row.status == FileUploadStatus::uploading;
    next.isUploading = uploading;
    // Stored before it is emitted, so code that reads `m_page` in reaction to the emission finds
    // the same state.
    m_page = next;
    emit(std::move(next));
}

// `restore` must lower the busy flag the caller raised; otherwise the guard at the top of that
// handler would turn away every later press. Without an open page the error is emitted alone.
void CreateReportBloc::fail(std::exception_ptr error, const Change &restore)
{
    emit(CreateReportErrorState{std::move(error)});
    // The page state follows at once, so the page stays in view.
    update(restore);
}

// Tests the user type first, which needs no request, then the organizations. A refusal leaves
// `m_page` empty, so page events stay ignored and the check can be asked for again.
QCoro::Task<> CreateReportBloc::checkConditions(QString userType)
{
    // The flow is open: asking again would throw away its case and uploads.
    if (m_page)
        co_return;
    emit(CreateReportCheckingConditionsState{});
    if (userType == u"others") {
        emit(CreateReportConditionsNotMetState{othersText()});
        co_return;
    }
    if (userType == u"unknown") {
        emit(CreateReportConditionsNotMetState{settingsNotLoadedText()});
        co_return;
    }
    QList<Organization> organizations;
    bool failed = false;
    try {
        std::shared_ptr<UserSettingsRepository> settings = m_settings;
        QCoro::Task<QList<Organization>> reading = settings->getUserOrganizations();
        organizations = co_await std::move(reading);
    } catch (...) {
        // A failed read is kept apart from an empty list: the first says the account could not be
        // verified, the second that an organization is needed.
        failed = true;
    }
    if (failed) {
        emit(CreateReportConditionsNotMetState{unverifiedText()});
        co_return;
    }
    if (organizations.isEmpty()) {
        emit(CreateReportConditionsNotMetState{noOrganizationText()});
        co_return;
    }
    // Tested again after the wait: two checks can both pass the first test and wait for the
    // organizations together. The first to arrive opens the page, and the second must not replace
    // it with an empty one.
    if (m_page)
        co_return;
    CreateReportPageState opened;
    opened.organizations = std::move(organizations);
    m_page = opened;
    emit(std::move(opened));
}

// Creates the case and then its folder, and moves to the template choice once both exist. The case
// is stored between the two requests, so an attempt that failed at the folder resumes there.
QCoro::Task<> CreateReportBloc::createCase(CreateCaseAndNavigateEvent event)
{
    // One case per flow: a second press while the case is being created, or once it exists, sends nothing.
    if (m_page->creatingCase)
        co_return;
    if (m_page->createdCase && m_page->createdFolder) {
        update([](CreateReportPageState &s) { s.currentPage = CreateReportPage::reportSelection; });
        co_return;
    }
    // Raised before the first `co_await`, so a second press handled during the wait meets the
    // guard above. Both the success change and `fail` lower it.
    update([](CreateReportPageState &s) { s.creatingCase = true; });
    std::exception_ptr failure;
    try {
        const std::optional<QString> user = userId();
        if (!user)
            throw CreateReportFlowError(u"User not authenticated"_s);
        // Holds a value when an earlier attempt made the case but not its folder. The names in the
        // new event are then not used, and the request goes straight to the folder for the
        // existing case id.
        std::optional<CaseEntity> created = m_page->createdCase;
        if (!created) {
            if (m_page->organizations.isEmpty())
                throw CreateReportFlowError(u"No organizations found for user"_s);
            const QString organizationId = m_page->organizations.first().id;
            std::shared_ptr<SignupRepository> signup = m_signup;
            QCoro::Task<std::optional<CaseEntity>> creating =
                signup->createCase(event.firstName, event.lastName, organizationId, *user);
            created = co_await std::move(creating);
            if (!created)
                throw CreateReportFlowError(u"Failed to create case"_s);
            // Kept at once: should the folder fail, a second press makes only the folder.
            const CaseEntity kept = *created;
            update([kept](CreateReportPageState &s) { s.createdCase = kept; });
        }
        std::shared_ptr<SignupRepository> signup = m_signup;
        QCoro::Task<std::optional<FolderEntity>> making = signup->createCaseFolder(created->id, *user);
        const std::optional<FolderEntity> folder = co_await std::move(making);
        if (!folder)
            throw CreateReportFlowError(u"Failed to create case folder"_s);
        // Folder, page and busy flag change in one emission, so no state shows the template page
        // without its folder.
        update([&](CreateReportPageState &s) {
            s.creatingCase = false;
            s.createdFolder = folder;
            s.currentPage = CreateReportPage::reportSelection;
        });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        fail(failure, [](CreateReportPageState &s) { s.creatingCase = false; });
}

QCoro::Task<> CreateReportBloc::getReportTemplates()
{
    // A load under way answers this request as well.
    if (m_templatesLoading)
        co_return;
    // The templates are fetched once and kept in `m_templates`. A failed load leaves it empty, so
    // the next request tries again.
    if (!m_templates) {
        // `navigateToUploadFiles` uses the same flag and returns at once while it is set, so the
        // page cannot move on to the uploads during this load either.
        update([](CreateReportPageState &s) { s.loading = true; });
        m_templatesLoading = true;
        std::exception_ptr failure;
        try {
            std::shared_ptr<SignupRepository> signup = m_signup;
            QCoro::Task<ReportTemplatesMap> loading = signup->getPublicSignupReportTemplates();
            ReportTemplatesMap loaded = co_await std::move(loading);
            m_templates = std::move(loaded);
        } catch (...) {
            failure = std::current_exception();
        }
        m_templatesLoading = false;
        if (failure) {
            fail(failure, [](CreateReportPageState &s) { s.loading = false; });
            co_return;
        }
    }
    const ReportTemplatesMap map = *m_templates;
    std::optional<ReportTemplate> preselected;
    // Read after the wait, so a choice made while the templates were loading is kept. Otherwise
    // the first template of the first entry is taken; if that entry's list is empty, nothing is
    // preselected.
    if (!m_page->selectedReportTemplate && !map.isEmpty()) {
        const auto &first = map.entries().first().second;
        if (!first.isEmpty())
            preselected = first.first();
    }
    update([&](CreateReportPageState &s) {
        s.loading = false;
        s.reportTemplatesMap = map;
        if (preselected)
            s.selectedReportTemplate = preselected;
    });
    // Sends the preselection through `selectTemplate` as well, which sets the template body that
    // belongs to it, or clears the body when none is cached.
    if (preselected)
        add(UpdateSelectedReportTemplateEvent{*preselected});
}

void CreateReportBloc::selectTemplate(const ReportTemplate &reportTemplate)
{
    // Another template's body never stays beside the new choice.
    const auto cached = m_templateData.constFind(reportTemplate.id);
    const std::optional<ReportTemplateData> data =
        cached != m_templateData.cend() ? std::optional(*cached) : std::nullopt;
    update([&](CreateReportPageState &s) {
        s.selectedReportTemplate = reportTemplate;
        s.selectedReportTemplateData = data;
    });
}

// Moves to the upload page once the chosen template's body has been looked for: in the state, then
// in the cache, then by request. Without a choice it moves on directly, and `createReport` refuses
// later.
QCoro::Task<> CreateReportBloc::navigateToUploadFiles()
{
    // The body of the choice is loading: that load moves on when it ends.
    if (m_page->loading)
        co_return;
    // A copy, because it is used again after the wait, when another handler may have changed the
    // selection in the page state.
    const std::optional<ReportTemplate> selected = m_page->selectedReportTemplate;
    const auto toUpload = [](CreateReportPageState &s) { s.currentPage = CreateReportPage::uploadFiles; };
    if (!selected) {
        update(toUpload);
        co_return;
    }
    const auto &current = m_page->selectedReportTemplateData;
    // The body in the state is not enough by itself: `createReport` reads the instruction from
    // `m_templateData`, so the cache must hold this id too.
    if (current && current->id == selected->id && m_templateData.contains(selected->id)) {
        update(toUpload);
        co_return;
    }
    if (const auto cached = m_templateData.constFind(selected->id); cached != m_templateData.cend()) {
        const ReportTemplateData &data = *cached;
        update([&](CreateReportPageState &s) {
            s.currentPage = CreateReportPage::uploadFiles;
            s.selectedReportTemplateData = data;
        });
        co_return;
    }
    update([](CreateReportPageState &s) { s.loading = true; });
    std::optional<ReportTemplateData> data;
    bool failed = false;
    try {
        std::shared_ptr<SignupRepository> signup = m_signup;
        QCoro::Task<std::optional<ReportTemplateData>> loading =
            signup->getReportTemplateDataById(selected->id);
        data = co_await std::move(loading);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        fail(std::make_exception_ptr(MessageError(templateDataLoadFailedText())),
             [](CreateReportPageState &s) { s.loading = false; });
        co_return;
    }
    // An answer without a body is not cached, so the next move to the upload page asks for it
    // again.
    if (data)
        m_templateData.insert(selected->id, *data);
    update([&](CreateReportPageState &s) {
        s.currentPage = CreateReportPage::uploadFiles;
        // No body: none is shown for this template, and the submission says so.
        s.selectedReportTemplateData = data;
        s.loading = false;
    });
}

// Steps back one page at a time and keeps what was made so far. From the first page, pressing
// forward again finds the case and folder and just returns to the template choice.
void CreateReportBloc::navigateBack()
{
    // The report is on its way: the flow stays where it is.
    if (m_page->creatingReport)
        return;
    switch (m_page->currentPage) {
    case CreateReportPage::uploadFiles:
        update([](CreateReportPageState &s) { s.currentPage = CreateReportPage::reportSelection; });
        break;
    case CreateReportPage::reportSelection:
        update([](CreateReportPageState &s) { s.currentPage = CreateReportPage::caseInfo; });
        break;
    case CreateReportPage::caseInfo:
        break;
    }
}

// The uploads share one channel, and a new one is made when there is none or the last was closed.
// The callback holds the bloc weakly: the bloc owns the channel, so a strong pointer would form a
// cycle and keep both alive. Progress enters as an event and is applied by `applyProgress`.
std::shared_ptr<UploadProgressChannel> CreateReportBloc::progressChannel()
{
    if (m_channel && !m_channel->isClosed())
        return m_channel;
    std::weak_ptr<Bloc> weak = weak_from_this();
    m_channel = std::make_shared<UploadProgressChannel>([weak](const FileUploadEntity &row) {
        if (auto self = weak.lock())
            self->add(CreateReportFileUploadProgressEvent{row.uploadId, row.progress, row});
    });
    return m_channel;
}

QCoro::Task<> CreateReportBloc::uploadFile(PickedFile file)
{
    // Counts files from here until their upload has ended or failed, which covers the wait for an
    // upload id, when no row exists yet. The empty change that follows makes `update` recompute
    // and emit `isUploading`. With two files under way, the first to end takes the count from 2 to
    // 1 and the flag stays true.
    ++m_openingUploads;
    update([](CreateReportPageState &) {});
    std::exception_ptr failure;
    // Kept separately because `file` is moved into the upload, while the code after the `catch`
    // may still need the stream to cancel it.
    std::shared_ptr<ChunkSource> stream = file.stream;
    bool started = false;
    try {
        if (!m_page->createdFolder)
            throw CreateReportFlowError(u"Missing folder information for file upload"_s);
        const std::optional<QString> user = userId();
        if (!user)
            throw CreateReportFlowError(u"User not authenticated"_s);
        const QString folderId = m_page->createdFolder->id;
        std::shared_ptr<SignupRepository> signup = m_signup;
        QCoro::Task<AcquireUploadIdResponse> acquiring = signup->acquireSignupUploadId(file.name, *user);
        const AcquireUploadIdResponse answer = co_await std::move(acquiring);
        if (!answer.uploadId || answer.uploadId->isEmpty() || !answer.uploadPath ||
            answer.uploadPath->isEmpty())
            throw CreateReportFlowError(u"Failed to acquire upload ID"_s);

        const QDateTime startTime = m_clock->now();
        FileUploadEntity row;
        row.uploadId = *answer.uploadId;
        row.filename = file.name;
        row.extension = FileUploadEntity::extensionOf(file.name);
        row.folderId = folderId;
        row.size = file.size;
        row.status = FileUploadStatus::uploading;
        row.progress = 0;
        row.createdTime = startTime;
        row.updateTime = startTime;
        // The row is shown before the upload starts. Its later status, progress and file id come
        // with the records sent through the channel; this handler does not change it again.
        update([&](CreateReportPageState &s) { s.uploadedFiles.append(row); });

        std::shared_ptr<UploadProgressChannel> channel = progressChannel();
        // From here the stream belongs to the upload, so a failure inside it no longer cancels the
        // stream below. Failures before this point, such as a missing folder or upload id, do.
        started = true;
        QCoro::Task<> uploading =
            signup->signupMultipartUpload(startTime, std::move(file), std::move(channel), folderId,
                                          *answer.uploadId, *answer.uploadPath, *user);
        co_await std::move(uploading);
    } catch (...) {
        failure = std::current_exception();
    }
    // Lowered on both outcomes and before the closing `update` or `fail`, so the state they emit
    // already counts this file as done.
    --m_openingUploads;
    // A file that never reached its upload is let go here.
    if (!started && stream)
        stream->cancel();
    if (failure)
        fail(failure, [](CreateReportPageState &) {});
    else
        update([](CreateReportPageState &) {});
}

// Replaces the whole row by upload id. With rows A and B, news of A gives B, A; a record whose id
// has no row is simply appended.
void CreateReportBloc::applyProgress(const FileUploadEntity &row)
{
    update([&](CreateReportPageState &s) {
        // The latest record goes last: the rows, and the report's files, follow the order of the
        // uploads' latest news.
        s.uploadedFiles.removeIf([&](const FileUploadEntity &r) { return r.uploadId == row.uploadId; });
        s.uploadedFiles.append(row);
    });
}

void CreateReportBloc::removeRow(const QString &uploadId)
{
    update([&](CreateReportPageState &s) {
        // A running upload keeps its row: it would come back with its next progress.
        s.uploadedFiles.removeIf([&](const FileUploadEntity &r) {
            return r.uploadId == uploadId && r.status != FileUploadStatus::uploading;
        });
    });
}

// Checks the requirements, collects the file ids, and only then raises the busy flag and sends. A
// refusal or failure leaves `m_reportSubmitted` false, so the user can correct the cause and press
// again.
QCoro::Task<> CreateReportBloc::createReport()
{
    // One report per flow: a press while it is being submitted, or after it was, sends nothing.
    if (m_page->creatingReport || m_reportSubmitted)
        co_return;
    std::exception_ptr failure;
    try {
        if (!m_page->selectedReportTemplate)
            throw CreateReportFlowError(u"No report template is selected"_s);
        if (!m_page->createdCase)
            throw CreateReportFlowError(u"Case id is missing"_s);
        if (!userId())
            throw CreateReportFlowError(u"User not authenticated"_s);
    } catch (...) {
        failure = std::current_exception();
    }
    QList<QString> fileIds;
    if (!failure) {
        for (const auto &row : std::as_const(m_page->uploadedFiles)) {
            // Rows without a file id are left out instead of stopping the report: three rows with
            // one id missing send two ids. The report is refused when no id remains.
            if (row.fileId && !row.fileId->isEmpty())
                fileIds.append(*row.fileId);
        }
        if (fileIds.isEmpty())
            failure = std::make_exception_ptr(CreateReportFlowError(u"No files to create report with"_s));
    }
    if (failure) {
        fail(failure, [](CreateReportPageState &s) { s.creatingReport = false; });
        co_return;
    }
    update([](CreateReportPageState &s) { s.creatingReport = true; });

    // Copies, since the page state may change while the request is under way. The optionals read
    // here were tested above, with no `co_await` in between.
    const ReportTemplate selected = *m_page->selectedReportTemplate;
    const CaseEntity createdCase = *m_page->createdCase;
    const QString user = *userId();
    // The body of the selected template itself, never whatever body the state holds.
    const auto cached = m_templateData.constFind(selected.id);
    if (cached == m_templateData.cend() || cached->instruction.isEmpty()) {
        fail(std::make_exception_ptr(MessageError(templateDataMissingText())),
             [](CreateReportPageState &s) { s.creatingReport = false; });
        co_return;
    }
    CreateReportRequest request;
    request.fileIds = fileIds;
    request.reportName = reportName(createdCase, selected, m_clock->now());
    request.workflow = selected.workflow;
    request.instruction = cached->instruction;
    try {
        std::shared_ptr<SignupRepository> signup = m_signup;
        QCoro::Task<> sending = signup->createReport(createdCase.id, std::move(request), user);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(failure, [](CreateReportPageState &s) { s.creatingReport = false; });
        co_return;
    }
    // Set after the request has succeeded and not reset by any handler here, which is what limits
    // the flow to one report.
    m_reportSubmitted = true;
    update([](CreateReportPageState &s) {
        s.creatingReport = false;
        s.reportCreated = true;
    });
}

} // namespace vesparo
