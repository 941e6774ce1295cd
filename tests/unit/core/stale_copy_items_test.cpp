/*
 * Checks the three-way merge of string lists: the copy the user started from, the user's version,
 * and what is stored now. The difference between the first two is applied to the third, so changes
 * made elsewhere survive.
 */
#include "core/stale_copy.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using Items = QList<QString>;

struct ItemsCase {
    const char *what;
    Items base;
    Items mine;
    Items stored;
    Items merged;
};

TEST(StaleCopyItems, WhatTheUserAddedOrTookAwayIsWrittenAndEverythingElseStaysAsStored)
{
    // In the second row b was added here and c elsewhere: the merge starts from the stored a, c
    // and appends b, giving a, c, b. An item added alike on both sides appears once.
    const ItemsCase cases[] = {
        {"nothing changed elsewhere", {u"a"_s}, {u"a"_s, u"b"_s}, {u"a"_s}, {u"a"_s, u"b"_s}},
        {"added elsewhere, added here",
         {u"a"_s},
         {u"a"_s, u"b"_s},
         {u"a"_s, u"c"_s},
         {u"a"_s, u"c"_s, u"b"_s}},
        {"removed elsewhere, left alone here",
         {u"a"_s, u"c"_s},
         {u"a"_s, u"c"_s, u"b"_s},
         {u"a"_s},
         {u"a"_s, u"b"_s}},
        {"removed here, left alone elsewhere", {u"a"_s, u"c"_s}, {u"a"_s}, {u"a"_s, u"c"_s}, {u"a"_s}},
        {"removed on both sides", {u"a"_s, u"c"_s}, {u"a"_s}, {u"a"_s}, {u"a"_s}},
        {"added alike on both sides", {}, {u"b"_s}, {u"b"_s}, {u"b"_s}},
        {"everything taken away here, one added elsewhere", {u"a"_s}, {}, {u"a"_s, u"d"_s}, {u"d"_s}},
        {"nothing changed here", {u"a"_s}, {u"a"_s}, {u"x"_s}, {u"x"_s}},
    };
    for (const auto &row : cases)
        EXPECT_EQ(stale_copy::mergeItems(row.base, row.mine, row.stored), row.merged) << row.what;
}

} // namespace
} // namespace vesparo
