#pragma once

#include <QObject>
#include <QString>

#include <exception>

namespace vesparo {

// The program's log. Entries reach the console in development builds only; a release build prints
// nothing. Every entry is also raised as `entry`, which is how tests read the log.
class LogService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogService)
public:
    enum class Level { info, error };
    Q_ENUM(Level)

    LogService() = default;

    void infoLog(const QString &message);
    void errorLog(const QString &message, const std::exception_ptr &error = nullptr);
    void errorLog(const QString &message, const QString &error);

    // One line about any error; HTTP errors give their text form, which holds no credentials.
    static QString describe(const std::exception_ptr &error);

Q_SIGNALS:
    void entry(vesparo::LogService::Level level, const QString &text);
};

} // namespace vesparo
