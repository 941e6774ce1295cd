#pragma once

#include <QObject>
#include <QString>

#include <concepts>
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
    // Builds the line only when someone reads it: formatting a large reply costs more than sending it.
    template <typename Build>
    requires std::invocable<Build>
    void infoLog(Build &&build)
    {
        if (isEnabled(Level::info))
            infoLog(QString(std::forward<Build>(build)()));
    }
    void errorLog(const QString &message, const std::exception_ptr &error = nullptr);
    void errorLog(const QString &message, const QString &error);

    // Whether an entry of `level` reaches anyone: the console (development builds, where the "vesparo"
    // logging category lets it through) or a listener of `entry`.
    bool isEnabled(Level level) const;

    // One line about any error; HTTP errors give their text form, which holds no credentials.
    static QString describe(const std::exception_ptr &error);

Q_SIGNALS:
    void entry(vesparo::LogService::Level level, const QString &text);
};

} // namespace vesparo
