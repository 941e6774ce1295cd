/*
 * Keeps one shared instance per type in a vector, with a map from type to vector position.
 * Asynchronous factories start on registration and fill their entry when they finish, and the last
 * one to finish wakes the coroutines waiting in `allReady()`.
 */
#include "di/locator.h"

#include <QCoreApplication>
#include <qcoro/qcorosignal.h>

namespace vesparo {

Locator &Locator::instance_()
{
    static Locator locator;
    return locator;
}

// The returned reference points into the vector, so it holds only until the next registration may
// reallocate it.
Locator::Entry &Locator::add(std::type_index type)
{
    if (m_index.contains(type))
        throw LocatorError(std::string("registered twice: ") + type.name());
    m_index.emplace(type, m_entries.size());
    m_entries.push_back(Entry{type, nullptr, false, nullptr});
    return m_entries.back();
}

Locator::Entry *Locator::entry(std::type_index type)
{
    auto it = m_index.find(type);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

void Locator::start(std::type_index type, std::function<QCoro::Task<std::shared_ptr<void>>()> factory)
{
    // Counted before the factory runs, since one that never suspends finishes inside `run()` and
    // decrements the count at once.
    ++m_pending;
    run(type, std::move(factory), m_generation);
}

QCoro::Task<> Locator::run(std::type_index type, std::function<QCoro::Task<std::shared_ptr<void>>()> factory,
                           quint64 generation)
{
    std::shared_ptr<void> instance;
    std::exception_ptr failure;
    try {
        instance = co_await factory();
    } catch (...) {
        // The exception is stored in the entry, which stays not ready, and is rethrown by
        // `allReady()`.
        failure = std::current_exception();
    }
    auto &self = instance_();
    // A factory started in generation 0 that ends after a reset finds 1 here, so it neither fills
    // a new entry nor lowers the new count.
    if (generation != self.m_generation)
        co_return; // the registry was reset while this factory ran
    if (auto *e = self.entry(type)) {
        e->instance = std::move(instance);
        e->failure = failure;
        e->ready = !failure;
    }
    if (--self.m_pending == 0) {
        // Moved out first because a resumed coroutine may add waiters, which would invalidate this
        // loop's iterators.
        auto waiters = std::move(self.m_waiters);
        self.m_waiters.clear();
        for (auto &wake : waiters)
            wake();
    }
}

std::shared_ptr<void> Locator::find(std::type_index type, bool required) const
{
    auto it = m_index.find(type);
    if (it == m_index.end()) {
        if (required)
            throw LocatorError(std::string("not registered: ") + type.name());
        return nullptr;
    }
    const auto &e = m_entries[it->second];
    if (!e.ready) {
        if (required)
            throw LocatorError(std::string("not ready: ") + type.name());
        return nullptr;
    }
    return e.instance;
}

namespace {
// Resumes a coroutine once the registry wakes its waiters.
class ReadyAwaiter {
public:
    explicit ReadyAwaiter(std::vector<std::function<void()>> &waiters)
        : m_waiters(waiters)
    {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_waiters.push_back([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}

private:
    std::vector<std::function<void()>> &m_waiters;
};
} // namespace

QCoro::Task<> Locator::allReady()
{
    auto &self = instance_();
    if (self.m_pending > 0)
        co_await ReadyAwaiter(self.m_waiters);
    // With several failures, the earliest registered one is thrown, not the earliest to occur.
    for (const auto &e : self.m_entries) {
        if (e.failure)
            std::rethrow_exception(e.failure);
    }
}

void Locator::reset()
{
    auto &self = instance_();
    // Release in reverse order of registration: later services may hold earlier ones.
    while (!self.m_entries.empty())
        self.m_entries.pop_back();
    self.m_index.clear();
    self.m_pending = 0;
    self.m_waiters.clear();
    ++self.m_generation;
}

} // namespace vesparo
