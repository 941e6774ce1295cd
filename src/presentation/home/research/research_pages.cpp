/*
 * Registers the research page's route and says how the page is built. On each build a
 * ResearchContext is filled from the application scope, with the shared conversation engine,
 * clock, drafts, event tracking and error handling. Its directory is left empty, because a fresh
 * GlobalDirectoryBloc goes separately to ResearchManagement, which puts it into the context and
 * closes it at the end.
 */
#include "presentation/home/research/research_pages.h"

#include "bloc/global_directory/global_directory_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "core/app_config.h"
#include "data/datasources/remote/api/api_provider.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/documents_repository.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/page_registry.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/research/research_screen.h"
#include "route/route_gates.h"

using namespace Qt::StringLiterals;

namespace vesparo {

void addResearchPages(PageRegistry &pages)
{
    pages.add({
        .route = {.pattern = u"/home/research"_s,
                  .shell = ShellKind::home,
                  .module = RouteGates::module(&UserModulesEntity::research)},
        .onEntry = &PageEntries::loggedWithCampaign,
        .build = [](const PageContext &context, const RouteMatch &) -> QWidget * {
            const AppScope &scope = context.scope;
            ResearchContext research;
            research.conversations = scope.conversationBloc();
            research.clock = scope.clock();
            research.drafts = UnsavedDrafts::of(context.router, scope.authBloc());
            research.viewerBaseUrl = AppConfig::instance().documentViewerUrl();
            // Without a user event bloc, track stays an empty function and
            // ResearchContext::trackEvent does nothing. The lambda holds its own shared pointer,
            // so the bloc lives as long as a copy of the context does.
            if (auto events = scope.userEventBloc())
                research.track = [events](const TrackGeneralEvent &event) { events->add(event); };
            std::shared_ptr<ErrorHandlingService> errors = scope.errorHandlingService();
            // Unlike track, this function is always set, so a caller's test of handleError passes
            // even without a service. The null check inside is what drops the error then.
            research.handleError = [errors](const std::exception_ptr &error) {
                if (errors)
                    errors->handleError(error);
            };
            // The page's own selection: made with the page, gone with it.
            auto repository = std::make_shared<DocumentsRepository>(scope.services().apiProvider,
                                                                    scope.services().firebaseProvider,
                                                                    AppConfig::instance().contentUrl());
            auto directory = GlobalDirectoryBloc::create<GlobalDirectoryBloc>(repository);
            return new ResearchManagement(std::move(research), std::move(directory));
        },
    });
}

} // namespace vesparo
