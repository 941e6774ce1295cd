/*
 * Links the invitation, app-meta and preference services to the domain types its callers receive.
 * The two invitation calls first look up the user id through the held session and stop early
 * without one, while the app-meta and muted-build calls need no user. Before awaiting a service,
 * each method copies that service's shared pointer into its own coroutine frame, so the service
 * outlives the suspension even if the repository is destroyed meanwhile. Exceptions are not caught
 * here and reach whoever awaits the task.
 */
#include "data/repositories/notification_repository.h"

#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/app_meta_api.h"
#include "data/datasources/remote/api/team_api.h"
#include "data/models/request/respond_to_invitation_request/respond_to_invitation_request.h"
#include "data/models/response/get_app_meta_info_response/get_app_meta_info_response.h"
#include "data/models/response/get_invitations_response/get_invitations_response.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/signed_in_user.h"

namespace vesparo {

NotificationRepository::NotificationRepository(std::shared_ptr<AppMetaApi> api,
                                               std::shared_ptr<TeamApi> teams,
                                               std::shared_ptr<SharedPreferencesProvider> preferences,
                                               std::shared_ptr<AuthRepository> auth)
    : m_api(std::move(api))
    , m_teams(std::move(teams))
    , m_preferences(std::move(preferences))
    , m_auth(std::move(auth))
{}

NotificationRepository::~NotificationRepository() = default;

namespace {
// A list missing from the answer and an empty one both come out empty, so callers cannot tell them
// apart. Otherwise there is one entity per row, in the same order.
QList<InvitationEntity> entities(const std::optional<QList<InvitationResponse>> &rows)
{
    QList<InvitationEntity> out;
    if (!rows)
        return out;
    out.reserve(rows->size());
    for (const auto &row : *rows)
        out.push_back(InvitationEntity::fromResponse(row));
    return out;
}
} // namespace

QCoro::Task<PendingInvitations> NotificationRepository::getInvitations()
{
    const auto userId = signedInUserId(m_auth.get());
    if (!userId)
        co_return PendingInvitations{};
    auto teams = m_teams;
    const auto answer = co_await teams->getInvitations(*userId);
    PendingInvitations pending;
    pending.groups = entities(answer.groups);
    pending.organizations = entities(answer.organizations);
    pending.cases = entities(answer.cases);
    co_return pending;
}

QCoro::Task<bool> NotificationRepository::respondToInvitation(bool accept, QString invitationId)
{
    const auto userId = signedInUserId(m_auth.get());
    if (!userId)
        co_return false;
    auto teams = m_teams;
    RespondToInvitationRequest request{accept};
    // An exception from the request leaves through this await, so false can only mean that nobody
    // was signed in, not that sending failed.
    co_await teams->respondToInvitation(std::move(invitationId), request, *userId);
    co_return true;
}

QCoro::Task<AppMetaInfo> NotificationRepository::fetchLatestAppMetaInfo()
{
    auto api = m_api;
    co_return AppMetaInfo::fromResponse(co_await api->fetchLatestAppMeta());
}

QCoro::Task<qint64> NotificationRepository::getLatestMutedBuildNumber()
{
    auto preferences = m_preferences;
    // This has to finish before the read below, which would otherwise return the value this
    // process already had in memory.
    co_await preferences->reload();
    co_return preferences->mutedUpdateNotificationBuildNumber();
}

QCoro::Task<> NotificationRepository::setMutedUpdateNotificationBuildNumber(qint64 buildNumber)
{
    auto preferences = m_preferences;
    co_await preferences->setMutedUpdateNotificationBuildNumber(buildNumber);
}

} // namespace vesparo
