#pragma once

#include <QString>

#include <stdexcept>

namespace vesparo {

// A failure whose text is meant for the user as it is ("Failed to update user settings").
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString &text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace vesparo
