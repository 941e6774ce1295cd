/*
 * Lets plain test code wait for a coroutine: a wrapper puts its value or exception into `await`'s
 * locals while the event loop spins on a flag.
 */
#pragma once

#include <exception>
#include <stdexcept>

namespace vesparo::test {

namespace detail {
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error, bool &done)
{
    try {
        value = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    // Set last on both paths, so the waiter finds the result in place.
    done = true;
}
} // namespace detail

template <typename T> T await(QCoro::Task<T> task, std::chrono::milliseconds timeout)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::capture(std::move(task), value, error, done);
    if (!waitUntil([&] { return done; }, timeout))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

} // namespace vesparo::test
