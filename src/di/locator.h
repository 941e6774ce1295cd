#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vesparo {

class LocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Process-lifetime singletons by type. Registration order is kept; asynchronous singletons start
// their factory at registration and report readiness through `allReady()`.
class Locator {
public:
    template <typename T> static void registerSingleton(std::shared_ptr<T> instance)
    {
        auto &entry = instance_().add(typeid(T));
        entry.instance = std::move(instance);
        entry.ready = true;
    }

    // Registers `Impl` so that it is found as `Interface`.
    template <typename Interface, typename Impl>
    static void registerSingletonAs(std::shared_ptr<Impl> instance)
    {
        registerSingleton<Interface>(std::static_pointer_cast<Interface>(std::move(instance)));
    }

    template <typename T>
    static void registerSingletonAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> factory)
    {
        auto &self = instance_();
        self.add(typeid(T));
        self.start(typeid(T), [factory = std::move(factory)]() -> QCoro::Task<std::shared_ptr<void>> {
            co_return co_await factory();
        });
    }

    template <typename T> static std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(instance_().find(typeid(T), true));
    }

    template <typename T> static std::shared_ptr<T> tryGet()
    {
        return std::static_pointer_cast<T>(instance_().find(typeid(T), false));
    }

    template <typename T> static bool isRegistered() { return instance_().m_index.contains(typeid(T)); }

    // Completes when every asynchronous singleton is ready; rethrows the first failure.
    static QCoro::Task<> allReady();

    // Drops every registration. For tests and the end of the process only.
    static void reset();

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> instance;
        bool ready = false;
        std::exception_ptr failure;
    };

    static Locator &instance_();
    Entry &add(std::type_index type);
    void start(std::type_index type, std::function<QCoro::Task<std::shared_ptr<void>>()> factory);
    std::shared_ptr<void> find(std::type_index type, bool required) const;
    QCoro::Task<> run(std::type_index type, std::function<QCoro::Task<std::shared_ptr<void>>()> factory,
                      quint64 generation);
    Entry *entry(std::type_index type);

    std::vector<Entry> m_entries;
    std::unordered_map<std::type_index, std::size_t> m_index;
    int m_pending = 0;
    quint64 m_generation = 0;
    std::vector<std::function<void()>> m_waiters;
};

} // namespace vesparo
