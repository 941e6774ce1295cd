/*
 * Checks that LogService runs the callable that builds a log line only when somebody reads the
 * result, which the built counter shows.
 */
#include "data/services/log_service.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(LogService, BuildsALineOnlyWhenTheConsoleOrAListenerReadsIt)
{
    // The console as a release build has it: silent.
    QLoggingCategory::setFilterRules(u"vesparo.info=false"_s);
    LogService log;
    int built = 0;
    const auto line = [&] {
        ++built;
        return u"get cases, 200, response {}"_s;
    };
    log.infoLog(line);
    EXPECT_FALSE(log.isEnabled(LogService::Level::info));
    EXPECT_EQ(built, 0);

    QStringList read;
    QObject::connect(&log, &LogService::entry, [&](LogService::Level, const QString &text) { read << text; });
    log.infoLog(line);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(read, QStringList{u"get cases, 200, response {}"_s});
    // Filter rules hold for the whole process, so the silenced console must not carry over into
    // later tests.
    QLoggingCategory::setFilterRules({});
}

} // namespace
} // namespace vesparo
