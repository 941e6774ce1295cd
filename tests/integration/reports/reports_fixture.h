/*
 * Runs events through a ReportsBloc and hands back the states they led to as short texts. A signal
 * handler appends new states to one history that lasts for the whole test; run remembers its
 * length, adds the events, waits for the holder to settle and describes what was added. Other
 * helpers read the holder's current state, search the history for an error, or use the local
 * service's journal and faults.
 */
#pragma once

#include "bloc/reports/reports_bloc.h"
#include "data/repositories/reports_repository.h"
#include "data/services/dio_exception.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

namespace vesparo::test {

// The demo user signed in against the demo seed, with a reports holder over the real gateway. Every
// state the holder emits is kept as a short text ("loaded+loading+submit").
class ReportsFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        // Signing in may send requests of its own; clearing the journal here keeps them out of the
        // counts.
        service.journal().clear();
        repository = std::make_shared<ReportsRepository>(api, provider);
        bloc = ReportsBloc::create<ReportsBloc>(repository);
        // Connected before the first event, so no change is missed. The state the holder starts
        // with is not recorded.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }

    void TearDown() override
    {
        // The holder goes first, since it works through the api and provider that the base fixture
        // sets up.
        bloc->close();
        bloc.reset();
        SessionFixture::TearDown();
    }

    static QString kindOf(const reports::ReportsState &state)
    {
        using namespace reports;
        if (std::holds_alternative<ReportsInitial>(state))
            return QStringLiteral("initial");
        if (std::holds_alternative<ReportsLoadingState>(state))
            return QStringLiteral("loading");
        if (std::holds_alternative<ReportsErrorState>(state))
            return QStringLiteral("error");
        const auto &s = std::get<ReportsLoadedState>(state);
        QString kind = QStringLiteral("loaded");
        // The order of the rows is part of the text the tests compare, so moving a row changes the
        // expected strings.
        const std::pair<bool, const char *> flags[] = {
            {s.loading, "loading"},
            {s.buildReportWindowLoading, "window"},
            {s.deleteReportSuccess, "delete"},
            {s.submitReportSuccess, "submit"},
            {s.submitRebuildReportSuccess, "rebuild"},
            {s.createCustomTemplateSuccess, "custom"},
        };
        for (const auto &[on, name] : flags) {
            if (on)
                kind += u'+' + QString::fromLatin1(name);
        }
        return kind;
    }

    // Adds the events and waits until the holder is idle again in its loaded state with `until` true.
    QStringList run(std::vector<reports::ReportsEvent> events,
                    std::function<bool(const reports::ReportsLoadedState &)> until = nullptr)
    {
        const auto start = states.size();
        for (auto &event : events)
            bloc->add(std::move(event));
        const auto expected = start;
        EXPECT_TRUE(waitUntil([&] {
            // Without this check the loaded state left by an earlier run would end the wait before
            // the new events had done anything. Events that emit nothing therefore make run fail.
            if (states.size() == expected)
                return false;
            const auto *s = std::get_if<reports::ReportsLoadedState>(&bloc->state());
            return s && !s->loading && !s->buildReportWindowLoading && (!until || until(*s));
        }));
        // A settled state can also appear between two queued events, such as templates followed by
        // a step change, so the holder must be idle as well.
        EXPECT_TRUE(waitUntil([&] { return bloc->isIdle(); }));
        QStringList kinds;
        for (auto i = start; i < states.size(); ++i)
            kinds << kindOf(states[i]);
        return kinds;
    }

    const reports::ReportsLoadedState &loaded() const
    {
        // Throws when the holder is in another state. The reference is to the current state, so
        // copy what is to be compared after further events.
        return std::get<reports::ReportsLoadedState>(bloc->state());
    }

    QStringList reportNames() const
    {
        QStringList names;
        for (const auto &r : loaded().reports)
            names << r.name;
        return names;
    }

    // Goes from the newest state back to the first error found. The result is the HTTP status, -1
    // when there was no response, -2 for another kind of exception and 0 when no error was
    // recorded.
    int lastErrorStatus() const
    {
        for (auto it = states.rbegin(); it != states.rend(); ++it) {
            if (const auto *e = std::get_if<reports::ReportsErrorState>(&*it)) {
                try {
                    std::rethrow_exception(e->error);
                } catch (const DioException &d) {
                    return d.response() ? d.response()->statusCode : -1;
                } catch (...) {
                    return -2;
                }
            }
        }
        return 0;
    }

    qsizetype requests(const QString &pattern, const QByteArray &method = {}) const
    {
        return service.journal().matching(pattern, method).size();
    }

    void answerNext(const QString &path, int status)
    {
        local::Fault fault;
        fault.path = path;
        fault.status = status;
        service.injectFault(fault);
    }

    std::shared_ptr<ReportsRepository> repository;
    std::shared_ptr<ReportsBloc> bloc;
    std::vector<reports::ReportsState> states;
};

} // namespace vesparo::test
