/*
 * Builds the documents tab of a case and the user's own documents page, and starts the loads the
 * case tab needs on entry. Both builders make a page with an upload reload set as its child, then
 * give the page's tree its upload functions, its drafts keeper and its usage tracker. The case tab
 * works on the documents bloc of the case shell, while the global page receives a repository and
 * makes its own bloc. Uploads from both go into the one queue of the application scope.
 */
#include "presentation/home/documents/documents_pages.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/documents/documents_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "core/app_config.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/documents_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/case_detail/case_page_loads.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/upload_queue_reload_set.h"
#include "presentation/home/documents/global_documents_management.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "route/app_router.h"
#include "route/route_gates.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Every call makes a separate repository over the shared providers, so callers that want to share
// one have to pass it on.
std::shared_ptr<DocumentsRepository> documentsRepository(const AppScope &scope)
{
    return std::make_shared<DocumentsRepository>(
        scope.services().apiProvider, scope.services().firebaseProvider, AppConfig::instance().contentUrl());
}

DocumentsErrorHandler errorHandler(const AppScope &scope)
{
    const std::shared_ptr<ErrorHandlingService> &service = scope.errorHandlingService();
    // Capturing `service` by value copies the shared pointer, which keeps the service alive as
    // long as the handler. With no service, errors handed in here are dropped.
    return [service](const std::exception_ptr &error) {
        if (service)
            service->handleError(error);
    };
}

// Uploads of the documents screens go to the application's queue; a file that cannot be read is told
// over the page, while it is still there.
DocumentsUploadSeam uploadSeam(const AppScope &scope, QWidget *page)
{
    // Copied into the callback below, so the queue stays alive for as long as the tree can still
    // start uploads.
    const std::shared_ptr<FileUploadBloc> &queue = scope.fileUploadBloc();
    return DocumentsUploadSeam{
        .pickFiles = {},
        .uploadFiles =
            [queue, guard = QPointer<QWidget>(page)](const QStringList &paths, const QString &folderId) {
                // One call per path: three dropped files give three calls with the same folder id.
                // The guard becomes null once the page is destroyed, so no dangling widget is
                // passed on.
                for (const QString &path : paths)
                    FileUploadUtils::processDroppedFileAsync(guard, path, folderId, queue);
            },
    };
}

// The trees' usage events go to the application's journal under the path shown when they happen: the
// case page stays across cases, so the path is read at each event. The windows over a tree keep what a
// refused session takes from them in the window's drafts.
void trackUsage(const PageContext &context, DocumentsTree &tree)
{
    // Set before the early return below, so a tree keeps its drafts even when there is no usage
    // journal.
    tree.setDrafts(UnsavedDrafts::of(context.router, context.scope.authBloc()));
    std::shared_ptr<UserEventBloc> events = context.scope.userEventBloc();
    if (!events)
        return;
    // The router is held weakly. If it is gone or has no location yet, the event is still sent,
    // with an empty path.
    tree.setTracker([events, router = QPointer<AppRouter>(&context.router)](const QString &eventName) {
        const QString page = router && router->hasLocation() ? router->current().location.path : QString();
        events->add(TrackGeneralEvent{page, eventName, std::nullopt});
    });
}

CaseDetailShell *caseShellOf(const PageContext &context)
{
    return qobject_cast<CaseDetailShell *>(context.shell);
}

} // namespace

// Gives callers outside the same providers and content URL that the global page uses, through the
// file-local helper.
std::shared_ptr<DocumentsRepository> makeDocumentsRepository(const AppScope &scope)
{
    return documentsRepository(scope);
}

void checkDocuments(const PageContext &context, const QString &caseId)
{
    if (auto *shell = caseShellOf(context)) {
        CasePageLoads::of(shell, context.scope.caseListBloc())
            ->request(u"documents"_s, caseId, FeatureType::document, [bloc = shell->documentsBloc(), caseId] {
                // Read when the callback runs, not when the load is requested, so a load that
                // finished in between counts. The comparison is by case, not by folder: a holder
                // showing a subfolder of case A is left there on entry to A, while entry to B
                // loads the root of B.
                const auto *loaded = std::get_if<documents::DocumentsLoadedState>(&bloc->state());
                if (!loaded || loaded->caseId != caseId)
                    bloc->add(documents::LoadDocumentsEvent{.caseId = caseId,
                                                            .folder = std::nullopt,
                                                            .fullLoading = true,
                                                            .useCache = false,
                                                            .silent = false,
                                                            .forCase = std::nullopt});
            });
    }
    // Runs with or without a shell, so the case list follows the route in both cases.
    context.scope.caseListBloc()->add(case_list::SelectCaseEvent{caseId});
}

QWidget *buildCaseDocumentsPage(const PageContext &context, const RouteMatch &match)
{
    auto *shell = caseShellOf(context);
    if (!shell)
        return nullptr;
    std::shared_ptr<CaseListBloc> caseList = context.scope.caseListBloc();
    auto *tree = new CaseDocumentsTree(shell->documentsBloc(), caseList);
    auto *uploads = new UploadQueueReloadSet(context.scope.fileUploadBloc());
    auto *page = new DocumentsManagement(
        match.param(u"caseId"_s), tree,
        [caseList]() -> std::optional<bool> {
            // Three answers: no value while the case list is not in its loaded state, true while a
            // loaded list is loading again, false once it has settled.
            const auto *state = std::get_if<case_list::CaseListLoadedState>(&caseList->state());
            return state ? std::optional(state->loading) : std::nullopt;
        },
        uploads, errorHandler(context.scope));
    // The page's constructor takes the tree and the reload set, so both exist before it and can be
    // parented only now. From here on the page deletes them.
    tree->setParent(page);
    uploads->setParent(page);
    tree->setUploads(uploadSeam(context.scope, page));
    trackUsage(context, *tree);
    // The page is the receiver of both connections, so they end with it even though the case list
    // and the shell may live on.
    QObject::connect(caseList.get(), &BlocBase::stateChanged, page, &DocumentsManagement::caseListChanged);
    QObject::connect(shell, &CaseDetailShell::caseIdChanged, page, &DocumentsManagement::setCaseId);
    return page;
}

void addDocumentsPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/home/documents"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::documents)},
        .onEntry = &PageEntries::loggedWithCampaign,
        .build = [](const PageContext &context, const RouteMatch &) -> QWidget * {
            // Without auth info the page is still built, with an empty user id.
            const auto &auth = context.scope.services().firebaseProvider->authInfo();
            auto *uploads = new UploadQueueReloadSet(context.scope.fileUploadBloc());
            auto *page = new GlobalDocumentsManagement(documentsRepository(context.scope),
                                                       auth ? auth->localId : QString(), uploads,
                                                       errorHandler(context.scope));
            uploads->setParent(page);
            // The page makes this tree in its constructor, so it can be wired only afterwards.
            // Nothing is missed by that, as the first load waits until the screen is shown.
            page->tree()->setUploads(uploadSeam(context.scope, page));
            trackUsage(context, *page->tree());
            return page;
        },
    });
}

} // namespace vesparo
