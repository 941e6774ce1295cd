#pragma once

#include "bloc/bind_visitor_info/bind_visitor_info_event.h"
#include "bloc/bind_visitor_info/bind_visitor_info_state.h"
#include "core/bloc.h"
#include "core/clock.h"

#include <memory>

namespace vesparo {

class BindEmailRepository;
class FirebaseProvider;
class LogService;
class SharedPreferencesProvider;

// Holds what a visitor arrived with: an invitation link's details and token, the website visitor id,
// and hands the campaign values to the preferences store. Lives for the run; sign-out does not clear it.
class BindVisitorInfoBloc final : public Bloc<BindVisitorInfoEvent, BindVisitorInfoState> {
public:
    // `identity` keeps the campaign values; `preferences` is read for the log line at clearing.
    BindVisitorInfoBloc(std::shared_ptr<BindEmailRepository> repository,
                        std::shared_ptr<FirebaseProvider> identity,
                        std::shared_ptr<SharedPreferencesProvider> preferences,
                        std::shared_ptr<LogService> log, std::shared_ptr<Clock> clock = Clock::system());

protected:
    QCoro::Task<> onEvent(BindVisitorInfoEvent event) override;

private:
    QCoro::Task<> bindShareLink(QString token);
    QCoro::Task<> cacheUtmParameters(UtmParameters parameters, const BindVisitorInfoState &arrival);
    QCoro::Task<> acquireEmail();
    void clearVisitorInfo();
    void emitUpdated(bool acquired);
    QDateTime nextTimestamp();
    void info(const QString &line) const;

    std::shared_ptr<BindEmailRepository> m_repository;
    std::shared_ptr<FirebaseProvider> m_identity;
    std::shared_ptr<SharedPreferencesProvider> m_preferences;
    std::shared_ptr<LogService> m_log;
    std::shared_ptr<Clock> m_clock;
    std::optional<GetShareLinkInfoByTokenResponse> m_details;
    std::optional<QString> m_token;
    std::optional<QString> m_visitorId;
    QDateTime m_lastTimestamp;
};

} // namespace vesparo
