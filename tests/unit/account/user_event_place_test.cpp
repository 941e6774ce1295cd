/*
 * Checks, row by row, which origin and path placeOf derives from a URL, including text it cannot
 * read.
 */
#include "data/repositories/user_event_repository.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// A fragment replaces the path, and the query before it moves behind it:
// "/x?utm_source=a#/home/cases" gives "/home/cases?utm_source=a". Escapes such as %20 stay
// encoded. Unreadable input gives an empty origin and the path "/".
TEST(UserEventPlace, PathFromFragmentOrPathWithTheQuery)
{
    const struct {
        const char *url;
        const char *origin;
        const char *path;
    } rows[] = {
        {"/home/cases", "windows-desktop", "/home/cases"},
        {"/home/subscription?organization_id=7", "windows-desktop", "/home/subscription?organization_id=7"},
        {"/x#/home/cases", "windows-desktop", "/home/cases"}, // hash routes: the fragment
        {"/x?utm_source=a#/home/cases", "windows-desktop", "/home/cases?utm_source=a"},
        {"/home/cases/case%201/documents", "windows-desktop", "/home/cases/case%201/documents"},
        {"http://[::1", "", "/"}, // does not parse
        {"/a%zz", "", "/"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        const auto place = UserEventRepository::placeOf(QString::fromUtf8(row.url));
        EXPECT_EQ(place.origin, QString::fromUtf8(row.origin));
        EXPECT_EQ(place.path, QString::fromUtf8(row.path));
    }
}

} // namespace
} // namespace vesparo
