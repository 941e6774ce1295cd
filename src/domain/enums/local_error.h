#pragma once

#include <QString>

#include <exception>

namespace vesparo {

// The program's own errors.
enum class LocalError { refreshTokenError, unknown };

QString toString(LocalError error);

// Thrown where a `LocalError` ends an operation by itself (outside an HTTP error).
class LocalErrorException : public std::exception {
public:
    explicit LocalErrorException(LocalError error)
        : m_error(error)
    {}
    LocalError error() const { return m_error; }
    const char *what() const noexcept override;

private:
    LocalError m_error;
};

} // namespace vesparo
