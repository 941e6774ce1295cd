#include "rest/rest_api.h"

#include "rest/rest_routes.h"

namespace vesparo::local {

void installRestApi(LocalService &service, ServiceStore &store, Authenticator authenticatedUser)
{
    RestRoutes routes(service, store, std::move(authenticatedUser));
    // Before any "users/{uid}/…" route of three segments, which it would otherwise share a shape with.
    installAccountRoutes(routes);
    installCaseRoutes(routes);
    installDocumentRoutes(routes);
    installUploadRoutes(routes);
    installReportRoutes(routes);
    installExportRoutes(routes);
    installReportDetailRoutes(routes);
    installConversationRoutes(routes);
    installTeamRoutes(routes);
    installInvitationRoutes(routes);
    installBillingRoutes(routes);
}

} // namespace vesparo::local
