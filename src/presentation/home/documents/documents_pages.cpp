#include "presentation/home/documents/documents_pages.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/documents/documents_bloc.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/documents_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/documents/global_documents_management.h"
#include "route/app_router.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

std::shared_ptr<DocumentsRepository> documentsRepository(const AppScope &scope)
{
    return std::make_shared<DocumentsRepository>(scope.services().apiProvider,
                                                 scope.services().firebaseProvider);
}

DocumentsErrorHandler errorHandler(const AppScope &scope)
{
    std::shared_ptr<ErrorHandlingService> service = scope.errorHandlingService();
    return [service](const std::exception_ptr &error) {
        if (service)
            service->handleError(error);
    };
}

// Keeps the case tab's documents holder for as long as the window's router lives, so that leaving the
// tab for another tab of the case and coming back finds the folder and the open file as they were.
class CaseDocumentsHolder final : public QObject {
public:
    CaseDocumentsHolder(const AppScope &scope, QObject *parent)
        : QObject(parent)
        , bloc(DocumentsBloc::create<DocumentsBloc>(documentsRepository(scope)))
    {
        setObjectName(u"caseDocumentsHolder"_s);
    }
    ~CaseDocumentsHolder() override { bloc->close(); }
    std::shared_ptr<DocumentsBloc> bloc;
};

} // namespace

std::shared_ptr<DocumentsBloc> caseDocumentsBloc(const PageContext &context)
{
    auto *holder =
        context.router.findChild<CaseDocumentsHolder *>(u"caseDocumentsHolder"_s, Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new CaseDocumentsHolder(context.scope, &context.router);
    return holder->bloc;
}

void checkDocuments(const PageContext &context, const QString &caseId)
{
    const auto bloc = caseDocumentsBloc(context);
    const auto *loaded = std::get_if<documents::DocumentsLoadedState>(&bloc->state());
    if (!loaded || loaded->caseId != caseId)
        bloc->add(documents::LoadDocumentsEvent{.caseId = caseId,
                                                .folder = std::nullopt,
                                                .fullLoading = true,
                                                .useCache = false,
                                                .silent = false});
    context.scope.caseListBloc()->add(case_list::SelectCaseEvent{caseId});
}

QWidget *buildCaseDocumentsPage(const PageContext &context, const RouteMatch &match)
{
    const QString caseId = match.param(u"caseId"_s);
    std::shared_ptr<CaseListBloc> caseList = context.scope.caseListBloc();
    auto *tree = new CaseDocumentsTree(caseDocumentsBloc(context), caseList);
    auto *page = new DocumentsManagement(
        caseId, tree,
        [caseList]() -> std::optional<bool> {
            const auto *state = std::get_if<case_list::CaseListLoadedState>(&caseList->state());
            return state ? std::optional(state->loading) : std::nullopt;
        },
        nullptr, errorHandler(context.scope));
    tree->setParent(page);
    QObject::connect(caseList.get(), &BlocBase::stateChanged, page, &DocumentsManagement::caseListChanged);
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
            const auto &auth = context.scope.services().firebaseProvider->authInfo();
            return new GlobalDocumentsManagement(documentsRepository(context.scope),
                                                 auth ? auth->localId : QString(), nullptr,
                                                 errorHandler(context.scope));
        },
    });
}

} // namespace vesparo
