/*
 * Sends three events through a small bloc while an observer is installed globally, then compares
 * the collected log lines and the message shown to the user. The bloc returns or throws depending
 * on the event, the observer's reports arrive as entries of the log service, and the presenter
 * records what would be displayed. The observer has to be installed before the bloc is created, or
 * the creation line is missed, and removed before it goes out of scope.
 */
#include "bloc/simple_bloc_observer.h"
#include "core/bloc.h"
#include "core/message_error.h"
#include "data/services/error_handling_service.h"
#include "data/services/log_service.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct VerifyCodeEvent {
    QString code;
    bool operator==(const VerifyCodeEvent &) const = default;
    // The test passes 123456, yet the text holds only asterisks, so the expected log line shows no
    // digits.
    QString toString() const { return u"VerifyCodeEvent(code: ***)"_s; }
};
// The flag picks the exception type: true throws MessageError, false a plain runtime_error.
struct FailEvent {
    bool text = false;
    bool operator==(const FailEvent &) const = default;
    QString toString() const { return u"FailEvent"_s; }
};
using ProbeEvent = std::variant<VerifyCodeEvent, FailEvent>;
struct ProbeState {
    bool operator==(const ProbeState &) const = default;
};

class ProbeBloc final : public Bloc<ProbeEvent, std::variant<ProbeState>> {
public:
    ProbeBloc()
        : Bloc(u"ProbeBloc"_s, ProbeState{})
    {}

protected:
    QCoro::Task<> onEvent(ProbeEvent event) override
    {
        if (const auto *fail = std::get_if<FailEvent>(&event)) {
            if (fail->text)
                throw MessageError(u"Failed to load report"_s);
            throw std::runtime_error("type error");
        }
        co_return;
    }
};

class Presenter final : public ErrorPresenter {
public:
    void showError(const QString &message) override { shown << message; }
    QStringList shown;
};

TEST(SimpleBlocObserver, LogsTheLifeOfAHolderAndRoutesItsErrors)
{
    auto log = std::make_shared<LogService>();
    auto errors = std::make_shared<ErrorHandlingService>();
    auto presenter = std::make_shared<Presenter>();
    errors->setPresenter(presenter);
    QStringList lines;
    QObject::connect(log.get(), &LogService::entry, [&](LogService::Level level, const QString &text) {
        lines << (level == LogService::Level::error ? u"E "_s : u"I "_s) + text;
    });
    SimpleBlocObserver observer(log, errors);
    BlocObserver::setGlobal(&observer);

    auto bloc = ProbeBloc::create<ProbeBloc>();
    bloc->add(VerifyCodeEvent{u"123456"_s});
    bloc->add(FailEvent{true});
    bloc->add(FailEvent{false});
    // Six lines are one creation, three events and two errors; the seventh, onClose, comes only
    // after close().
    EXPECT_TRUE(test::waitUntil([&] { return lines.size() >= 6; }));
    bloc->close();
    // The observer is a local object registered by its address, so the global pointer is reset
    // before it is destroyed.
    BlocObserver::setGlobal(nullptr);

    EXPECT_EQ(lines, (QStringList{u"I onCreate: ProbeBloc"_s,
                                  u"I onEvent VerifyCodeEvent(code: ***), name: ProbeBloc"_s,
                                  u"I onEvent FailEvent, name: ProbeBloc"_s,
                                  u"E onError: ProbeBloc: Failed to load report"_s,
                                  u"I onEvent FailEvent, name: ProbeBloc"_s,
                                  u"E onError: ProbeBloc: type error"_s, u"I onClose: ProbeBloc"_s}));
    // Only the thrown text reaches the dialog; the other error is logged alone.
    EXPECT_EQ(presenter->shown, QStringList{u"Failed to load report"_s});
}

} // namespace
} // namespace vesparo
