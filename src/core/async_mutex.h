#pragma once

#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

namespace vesparo {

// A first-come first-served lock for coroutines on the one UI thread:
//     auto guard = co_await mutex.lock();
// Releasing hands the lock to the next waiter, which resumes from the event loop rather than inside the
// releasing coroutine. Waiters and guards keep the lock's state alive, so a mutex may go away first.
class AsyncMutex {
    struct State {
        bool locked = false;
        std::deque<std::coroutine_handle<>> waiters;
    };

public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {}
        Guard(Guard &&other) noexcept = default;
        Guard &operator=(Guard &&other) noexcept
        {
            release();
            m_state = std::move(other.m_state);
            return *this;
        }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        ~Guard() { release(); }

        void release()
        {
            if (auto state = std::exchange(m_state, nullptr))
                AsyncMutex::unlock(std::move(state));
        }

    private:
        std::shared_ptr<State> m_state;
    };

    class LockAwaiter {
    public:
        explicit LockAwaiter(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {}
        bool await_ready() noexcept
        {
            if (m_state->locked)
                return false;
            m_state->locked = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) { m_state->waiters.push_back(waiter); }
        Guard await_resume() noexcept { return Guard(m_state); }

    private:
        std::shared_ptr<State> m_state;
    };

    LockAwaiter lock() { return LockAwaiter(m_state); }
    bool isLocked() const { return m_state->locked; }
    std::size_t waiting() const { return m_state->waiters.size(); }

private:
    static void unlock(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace vesparo
