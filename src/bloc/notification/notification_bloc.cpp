#include "bloc/notification/notification_bloc.h"

#include "core/app_config.h"
#include "data/repositories/notification_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

NotificationBloc::NotificationBloc(std::shared_ptr<NotificationRepository> repository,
                                   std::function<QString()> installedBuild)
    : Bloc(u"NotificationBloc"_s, NotificationInitial{})
    , m_repository(std::move(repository))
    , m_installedBuild(installedBuild ? std::move(installedBuild)
                                      : [] { return AppConfig::instance().buildNumber(); })
{}

NotificationBloc::~NotificationBloc() = default;

qint64 NotificationBloc::parseBuildNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    return ok ? n : 0;
}

QCoro::Task<> NotificationBloc::onEvent(NotificationEvent event)
{
    try {
        if (const auto *check = std::get_if<CheckVersionNotificationEvent>(&event))
            co_await checkVersion(check->useCached);
        else if (const auto *mute = std::get_if<SetMutedUpdateNotificationBuildNumber>(&event))
            co_await setMutedBuildNumber(mute->buildNumber);
        else
            clear();
    } catch (...) {
        // Nobody is told here: the readers that care (the invitation window) show the error themselves,
        // and a failed start-up check without a network must stay silent.
        emit(NotificationErrorState{std::current_exception()});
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
    m_mutedVersionAvailable = installed < muted;
    m_newVersionAvailable = installed < meta.build && meta.winDownloadRequired && meta.build > muted;
    emit(loadedState());
}

QCoro::Task<> NotificationBloc::setMutedBuildNumber(qint64 buildNumber)
{
    co_await m_repository->setMutedUpdateNotificationBuildNumber(buildNumber);
    add(CheckVersionNotificationEvent{.useCached = true});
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

NotificationLoadedState NotificationBloc::loadedState() const
{
    NotificationLoadedState state;
    state.appMetaInfo = m_appMetaInfo;
    state.groups = m_groups;
    state.organizations = m_organizations;
    state.cases = m_cases;
    state.newVersionAvailable = m_newVersionAvailable;
    state.mutedVersionAvailable = m_mutedVersionAvailable;
    return state;
}

} // namespace vesparo
