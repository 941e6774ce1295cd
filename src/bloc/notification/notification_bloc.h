#pragma once

#include "bloc/notification/notification_event.h"
#include "bloc/notification/notification_state.h"
#include "core/bloc.h"

#include <functional>
#include <memory>

namespace vesparo {

class NotificationRepository;

// The application-wide holder of the pending invitations and of the app-version flags, the two things that
// share the notification bell. Events are handled one at a time in arrival order; a failure emits
// `NotificationErrorState`, then the loaded state again from what is held.
class NotificationBloc final : public Bloc<NotificationEvent, NotificationState> {
public:
    // `installedBuild` gives the installed build number as text (the "build_number" setting), read at
    // each check.
    NotificationBloc(std::shared_ptr<NotificationRepository> repository,
                     std::function<QString()> installedBuild);
    ~NotificationBloc() override;

    // The build number as the platform gives it, read as a decimal integer: 0 when it is not one.
    static qint64 parseBuildNumber(const QString &text);

protected:
    QCoro::Task<> onEvent(NotificationEvent event) override;

private:
    QCoro::Task<> checkVersion(bool useCached);
    QCoro::Task<> setMutedBuildNumber(qint64 buildNumber);
    QCoro::Task<> loadInvitations(bool force);
    QCoro::Task<> respondToInvitation(QString invitationId, bool accept);
    QCoro::Task<> acceptOrganizationInvitation(QString organizationId);
    QCoro::Task<> fetchInvitations();
    void clear();

    // The held data with the one-shot flags of this emission.
    struct Flags {
        bool loading = false;
        bool acceptInvitationSuccess = false;
        bool declineInvitationSuccess = false;
        bool shouldPopInvitationWindow = false;
    };
    NotificationLoadedState loadedState(Flags flags) const;
    NotificationLoadedState loadedState() const;

    std::shared_ptr<NotificationRepository> m_repository;
    std::function<QString()> m_installedBuild;
    std::optional<AppMetaInfo> m_appMetaInfo;
    QList<InvitationEntity> m_groups;
    QList<InvitationEntity> m_organizations;
    QList<InvitationEntity> m_cases;
    bool m_newVersionAvailable = false;
    bool m_mutedVersionAvailable = false;
};

} // namespace vesparo
