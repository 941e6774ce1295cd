#pragma once

#include "core/bloc_observer.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace vesparo {

enum class EventOrder {
    Sequential, // one handler at a time, in arrival order
    Concurrent, // each handler starts as its event arrives
};

// The untyped half of every state holder: the Qt signal and the observer hooks.
class BlocBase : public QObject {
    Q_OBJECT
public:
    const QString &name() const { return m_name; }
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    // Raised once for every distinct state; read the state through the typed holder.
    void stateChanged();

protected:
    explicit BlocBase(QString name);
    ~BlocBase() override;

    void markClosed();
    void reportError(std::exception_ptr error);
    void reportEvent(const QString &text);

    QString m_name;
    bool m_closed = false;
};

// Text form of an event for the observer. Events that carry secrets provide `toString()` and mask them;
// everything else is known by its type.
template <typename T> QString describeEvent(const T &event)
{
    if constexpr (requires {
                      {
                          event.toString()
                          } -> std::convertible_to<QString>;
                  })
        return event.toString();
    else
        return QString::fromLatin1(typeid(T).name());
}

template <typename... Ts> QString describeEvent(const std::variant<Ts...> &event)
{
    return std::visit([](const auto &e) { return describeEvent(e); }, event);
}

// Events in, states out. Holders are created with `create<T>()` and owned through `std::shared_ptr`:
// a running handler holds its own reference, so a holder whose owner let go lives until its handlers
// have returned, and whatever they do after `close()` is dropped.
template <typename EventT, typename StateT>
class Bloc : public BlocBase, public std::enable_shared_from_this<Bloc<EventT, StateT>> {
public:
    using Event = EventT;
    using State = StateT;

    template <typename T, typename... Args>
    requires std::is_base_of_v<Bloc, T>
    static std::shared_ptr<T> create(Args &&...args)
    {
        auto bloc = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        if (auto *observer = BlocObserver::global())
            observer->onCreate(*bloc);
        return bloc;
    }

    const State &state() const { return m_state; }

    // No event is waiting or being handled: everything added so far has had its full effect.
    bool isIdle() const { return m_pending.empty() && m_handling == 0; }

    // Queues the event; handling starts from the event loop, never inside this call.
    void add(Event event)
    {
        if (m_closed)
            return;
        m_pending.push_back(std::move(event));
        if (m_order == EventOrder::Concurrent || (!m_running && !m_scheduled)) {
            m_scheduled = true;
            QMetaObject::invokeMethod(
                this,
                [weak = this->weak_from_this()] {
                    if (auto self = weak.lock())
                        self->dispatch();
                },
                Qt::QueuedConnection);
        }
    }

    // After closing, events are ignored and emissions dropped. Running handlers finish on their own.
    void close()
    {
        if (m_closed)
            return;
        m_pending.clear();
        markClosed();
    }

protected:
    Bloc(QString name, State initial, EventOrder order = EventOrder::Sequential)
        : BlocBase(std::move(name))
        , m_state(std::move(initial))
        , m_order(order)
    {}

    // Runs one event. Exceptions that escape go to the observer's error hook.
    virtual QCoro::Task<> onEvent(Event event) = 0;

    // Publishes a new state. Equal states and anything after `close()` are dropped.
    void emit(State state)
    {
        if (m_closed || state == m_state)
            return;
        m_state = std::move(state);
        if (auto *observer = BlocObserver::global())
            observer->onChange(*this);
        Q_EMIT stateChanged();
    }

private:
    void dispatch()
    {
        m_scheduled = false;
        if (m_closed || m_pending.empty())
            return;
        if (m_order == EventOrder::Concurrent) {
            auto event = std::move(m_pending.front());
            m_pending.pop_front();
            runOne(this->shared_from_this(), std::move(event));
        } else if (!m_running) {
            drain(this->shared_from_this());
        }
    }

    static QCoro::Task<> runOne(std::shared_ptr<Bloc> self, Event event)
    {
        co_await self->handle(std::move(event));
    }

    static QCoro::Task<> drain(std::shared_ptr<Bloc> self)
    {
        self->m_running = true;
        while (!self->m_closed && !self->m_pending.empty()) {
            auto event = std::move(self->m_pending.front());
            self->m_pending.pop_front();
            co_await self->handle(std::move(event));
        }
        self->m_running = false;
    }

    QCoro::Task<> handle(Event event)
    {
        reportEvent(describeEvent(event));
        ++m_handling;
        try {
            co_await onEvent(std::move(event));
        } catch (...) {
            reportError(std::current_exception());
        }
        --m_handling;
    }

    State m_state;
    EventOrder m_order;
    std::deque<Event> m_pending;
    bool m_running = false;
    bool m_scheduled = false;
    int m_handling = 0;
};

} // namespace vesparo
