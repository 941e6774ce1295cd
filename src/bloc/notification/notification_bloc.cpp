/*
 * Runs one handler per notification event; the handlers update the held version flags and
 * invitation lists through the repository and emit snapshots of them. The version check compares
 * the installed, latest and muted build numbers, while the invitation handlers fetch the lists and
 * send answers. Some handlers queue a follow-up event instead of calling the next step directly.
 * Whatever a handler throws reaches a single catch, which reports it and then emits what is still
 * held.
 */
#include "bloc/notification/notification_bloc.h"

#include "core/handled.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "data/repositories/notification_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

NotificationBloc::NotificationBloc(std::shared_ptr<NotificationRepository> repository,
                                   std::function<QString()> installedBuild)
    : Bloc(u"NotificationBloc"_s, NotificationInitial{})
    , m_repository(std::move(repository))
    , m_installedBuild(std::move(installedBuild))
{
    // Tests the member because the parameter has been moved from; an empty function would
    // otherwise throw at each version check.
    if (!m_installedBuild)
        throw std::invalid_argument("NotificationBloc needs the installed build");
}

NotificationBloc::~NotificationBloc() = default;

// Surrounding spaces are dropped, so " 57 " gives 57, while "1.2", an empty text or a number
// beyond 64 bits gives 0. An installed build of 0 counts as older than any positive build.
qint64 NotificationBloc::parseBuildNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    return ok ? n : 0;
}

QCoro::Task<> NotificationBloc::onEvent(NotificationEvent event)
{
    try {
        const auto handlers = Overloaded{
            [this](CheckVersionNotificationEvent e) { return checkVersion(e.useCached); },
            [this](SetMutedUpdateNotificationBuildNumber e) { return setMutedBuildNumber(e.buildNumber); },
            [this](LoadInvitationNotificationsEvent e) { return loadInvitations(e.force); },
            [this](RespondToInvitationEvent e) {
                return respondToInvitation(std::move(e.invitationId), e.accept);
            },
            [this](AcceptOrganizationInvitationById e) {
                return acceptOrganizationInvitation(std::move(e.organizationId));
            },
            [this](ClearNotificationsEvent) {
                clear();
                return handled();
            },
        };
        // A lambda's own copy of the event dies when the lambda returns, before the task is
        // awaited, so the handlers take their arguments by value into their coroutine frames.
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        // Nobody is told here: the readers that care (the invitation window) show the error themselves,
        // and a failed start-up check without a network must stay silent.
        emit(NotificationErrorState{std::current_exception()});
        // Carries no flags, so a loading state left by the failed handler ends here.
        emit(loadedState());
    }
}

QCoro::Task<> NotificationBloc::checkVersion(bool useCached)
{
    const qint64 installed = parseBuildNumber(m_installedBuild());
    if (!useCached)
        m_appMetaInfo = co_await m_repository->fetchLatestAppMetaInfo();
    if (!m_appMetaInfo)
        co_return; // a cached check before any fetch succeeded
    const qint64 muted = co_await m_repository->getLatestMutedBuildNumber();
    const AppMetaInfo &meta = *m_appMetaInfo;
    // With installed 40, muted 42 and a required latest build 42, the muted flag is true and the
    // new-version flag false; a latest build of 43 makes both true.
    m_mutedVersionAvailable = installed < muted;
    m_newVersionAvailable = installed < meta.build && meta.winDownloadRequired && meta.build > muted;
    emit(loadedState());
}

QCoro::Task<> NotificationBloc::setMutedBuildNumber(qint64 buildNumber)
{
    co_await m_repository->setMutedUpdateNotificationBuildNumber(buildNumber);
    // The queued check works out the flags against the new muted build without another fetch; if
    // no record is held, it emits nothing.
    add(CheckVersionNotificationEvent{.useCached = true});
}

QCoro::Task<> NotificationBloc::fetchInvitations()
{
    // The lists are replaced only after the wait, so a failed fetch leaves the earlier ones in
    // place.
    const PendingInvitations pending = co_await m_repository->getInvitations();
    m_groups = pending.groups;
    m_organizations = pending.organizations;
    m_cases = pending.cases;
}

QCoro::Task<> NotificationBloc::loadInvitations(bool force)
{
    emit(loadedState({.loading = true}));
    co_await fetchInvitations();
    const bool pending = !m_groups.isEmpty() || !m_organizations.isEmpty() || !m_cases.isEmpty();
    emit(loadedState({.shouldPopInvitationWindow = force || pending}));
}

QCoro::Task<> NotificationBloc::respondToInvitation(QString invitationId, bool accept)
{
    emit(loadedState({.loading = true}));
    const bool sent = co_await m_repository->respondToInvitation(accept, std::move(invitationId));
    if (!sent) {
        // Nobody is signed in: nothing was answered, so nothing is announced as done.
        emit(loadedState());
        co_return;
    }
    emit(loadedState({.acceptInvitationSuccess = accept, .declineInvitationSuccess = !accept}));
    // With force off, the reload asks for the window again only if invitations remain.
    add(LoadInvitationNotificationsEvent{.force = false});
}

QCoro::Task<> NotificationBloc::acceptOrganizationInvitation(QString organizationId)
{
    emit(loadedState({.loading = true}));
    co_await fetchInvitations();
    // The answer needs the invitation's own id, so the organization's id is looked up in the fresh
    // list; without a match this stays empty and the join fails.
    QString invitationId;
    for (const auto &invitation : std::as_const(m_organizations)) {
        if (invitation.id == organizationId) {
            invitationId = invitation.invitationId;
            break;
        }
    }
    if (invitationId.isEmpty())
        throw MessageError(u"Unable to join the organization."_s);
    const bool sent = co_await m_repository->respondToInvitation(true, invitationId);
    if (!sent)
        throw MessageError(u"Unable to join the organization."_s);
    co_await fetchInvitations();
    emit(loadedState({.acceptInvitationSuccess = true}));
}

void NotificationBloc::clear()
{
    m_groups.clear();
    m_organizations.clear();
    m_cases.clear();
    m_newVersionAvailable = false;
    m_mutedVersionAvailable = false;
    emit(NotificationInitial{});
}

NotificationLoadedState NotificationBloc::loadedState() const { return loadedState(Flags{}); }

NotificationLoadedState NotificationBloc::loadedState(Flags flags) const
{
    NotificationLoadedState state;
    state.loading = flags.loading;
    state.acceptInvitationSuccess = flags.acceptInvitationSuccess;
    state.declineInvitationSuccess = flags.declineInvitationSuccess;
    state.shouldPopInvitationWindow = flags.shouldPopInvitationWindow;
    state.appMetaInfo = m_appMetaInfo;
    state.groups = m_groups;
    state.organizations = m_organizations;
    state.cases = m_cases;
    state.newVersionAvailable = m_newVersionAvailable;
    state.mutedVersionAvailable = m_mutedVersionAvailable;
    return state;
}

} // namespace vesparo
