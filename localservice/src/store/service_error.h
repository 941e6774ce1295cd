#pragma once

#include <QString>

#include <stdexcept>

namespace vesparo::local {

// A refusal of the service: the HTTP status and the text that goes into the reply's "detail".
class ServiceError : public std::runtime_error {
public:
    ServiceError(int status, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_status(status)
        , m_message(message)
    {}
    int status() const { return m_status; }
    const QString &message() const { return m_message; }

private:
    int m_status;
    QString m_message;
};

} // namespace vesparo::local
