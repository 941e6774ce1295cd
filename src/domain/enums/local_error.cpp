/*
 * Turns the program's own error codes into text, as a QString or as an exception message.
 */
#include "domain/enums/local_error.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(LocalError error)
{
    switch (error) {
    case LocalError::refreshTokenError:
        return u"LocalError.refreshTokenError"_s;
    case LocalError::unknown:
        break;
    }
    return u"LocalError.unknown"_s;
}

const char *LocalErrorException::what() const noexcept
{
    // String literals live as long as the program, so the returned pointer outlasts the exception,
    // and nothing is allocated.
    return m_error == LocalError::refreshTokenError ? "LocalError.refreshTokenError" : "LocalError.unknown";
}

} // namespace vesparo
