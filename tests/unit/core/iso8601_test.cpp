/*
 * Checks reading and writing of ISO 8601 text. A table of inputs goes through parse and is
 * compared by instant; then one moment is written in UTC and in local form, and the local form is
 * read back. Text with a zone is converted, while text without one is taken as local time.
 */
#include "core/iso8601.h"

#include "support/test_support.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct ParseCase {
    QString text;
    QDateTime expected; // invalid: must not parse
};

TEST(Iso8601, ParsesEveryFormTheServiceSends)
{
    const QDate d(2024, 3, 5);
    // Offsets are subtracted to reach UTC: 14:07:09+02:00 is 12:07:09Z, and 14:07:09-0530 is
    // 19:37:09Z. Fractions are cut to milliseconds, so .123456 becomes 123. A date that does not
    // exist, such as 30 February, is refused and not rolled over.
    const std::vector<ParseCase> cases = {
        {u"2024-03-05T14:07:09Z"_s, QDateTime(d, QTime(14, 7, 9), QTimeZone::utc())},
        {u"2024-03-05T14:07:09.5Z"_s, QDateTime(d, QTime(14, 7, 9, 500), QTimeZone::utc())},
        {u"2024-03-05T14:07:09.123456Z"_s, QDateTime(d, QTime(14, 7, 9, 123), QTimeZone::utc())},
        {u"2024-03-05T14:07:09.123456+02:00"_s, QDateTime(d, QTime(12, 7, 9, 123), QTimeZone::utc())},
        {u"2024-03-05T14:07:09-0530"_s, QDateTime(d, QTime(19, 37, 9), QTimeZone::utc())},
        {u"2024-03-05T14:07:09+01"_s, QDateTime(d, QTime(13, 7, 9), QTimeZone::utc())},
        {u"2024-03-05 14:07:09"_s, QDateTime(d, QTime(14, 7, 9), Qt::LocalTime)},
        {u"2024-03-05T14:07:09.120"_s, QDateTime(d, QTime(14, 7, 9, 120), Qt::LocalTime)},
        {u"2024-03-05T14:07"_s, QDateTime(d, QTime(14, 7), Qt::LocalTime)},
        {u"2024-03-05"_s, QDateTime(d, QTime(0, 0), Qt::LocalTime)},
        {u""_s, {}},
        {u"yesterday"_s, {}},
        {u"2024-02-30"_s, {}},
        {u"2024-03-05T25:00:00"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = iso8601::parse(c.text);
        // A default-made QDateTime is invalid, which is how the rows with empty braces ask for a
        // refusal.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        // Epoch milliseconds compare the instant alone, whatever zone the parser keeps in its
        // result.
        EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    }
}

TEST(Iso8601, WritesLocalWithoutZoneAndUtcWithZ)
{
    const QDateTime utc(QDate(2024, 3, 5), QTime(13, 7, 9, 120), QTimeZone::utc());
    EXPECT_EQ(iso8601::toUtcString(utc), u"2024-03-05T13:07:09.120Z"_s);
    const QString local = iso8601::toLocalString(utc);
    // The expected text is worked out through toLocalTime, so the test holds in whatever time zone
    // the machine uses.
    EXPECT_EQ(local, utc.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s));
    EXPECT_FALSE(local.endsWith(u'Z'));
    EXPECT_EQ(iso8601::parse(local)->toMSecsSinceEpoch(), utc.toMSecsSinceEpoch()) << "round trip";
}

} // namespace
} // namespace vesparo
