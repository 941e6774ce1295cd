/*
 * Writes entries to the console in development builds and raises each one as the `entry` signal in
 * any build. Both `errorLog` forms end in the one taking text, with `describe` turning an
 * exception into that text first.
 */
#include "data/services/log_service.h"

#include "core/message_error.h"
#include "data/services/dio_exception.h"
#include "domain/enums/local_error.h"

#include <QLoggingCategory>
#include <QMetaMethod>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
Q_LOGGING_CATEGORY(lcVesparo, "vesparo")

constexpr bool kDevelopmentBuild =
#ifdef NDEBUG
    false;
#else
    true;
#endif
} // namespace

void LogService::infoLog(const QString &message)
{
    if (kDevelopmentBuild)
        qCInfo(lcVesparo).noquote() << message;
    Q_EMIT entry(Level::info, message);
}

bool LogService::isEnabled(Level level) const
{
    const QtMsgType type = level == Level::error ? QtCriticalMsg : QtInfoMsg;
    if (kDevelopmentBuild && lcVesparo().isEnabled(type))
        return true;
    // The signal's lookup is done once and kept; whether someone listens is asked anew on each
    // call.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&LogService::entry);
    return isSignalConnected(signal);
}

void LogService::errorLog(const QString &message, const std::exception_ptr &error)
{
    errorLog(message, error ? describe(error) : QString());
}

void LogService::errorLog(const QString &message, const QString &error)
{
    const QString text = error.isEmpty() ? message : message + u": "_s + error;
    if (kDevelopmentBuild)
        qCCritical(lcVesparo).noquote() << text;
    Q_EMIT entry(Level::error, text);
}

// The first matching handler wins, so the specific types stand before `std::exception`. A null
// pointer gives an empty text, which `errorLog` then leaves out together with the colon.
QString LogService::describe(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const DioException &e) {
        return e.toString();
    } catch (const MessageError &e) {
        return e.text();
    } catch (const LocalErrorException &e) {
        return toString(e.error());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"unknown error"_s;
}

} // namespace vesparo
