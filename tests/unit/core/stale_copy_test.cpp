/*
 * Checks how an edit made on an outdated copy is reconciled with what is stored now. A single item
 * gets a verdict from its base, edited and stored values; a whole record is merged field by field;
 * an order is accepted only when both lists hold the same items. An empty optional stands for an
 * item that does not exist in that copy.
 */
#include "core/stale_copy.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using stale_copy::Verdict;
using Text = std::optional<QString>;

struct JudgeCase {
    const char *what;
    Text base;
    Text mine;
    Text stored;
    bool changedByUser;
    Verdict verdict;
};

TEST(StaleCopy, EachItemIsJudgedAgainstTheBaseAndTheStoredCopy)
{
    const QString a = u"a"_s, b = u"b"_s, c = u"c"_s;
    // Equal results never conflict: a to b on both sides is still a plain write. When they differ,
    // the verdict depends on what is missing: no stored value means gone, no base value means that
    // both sides added one and the place is taken.
    const JudgeCase cases[] = {
        {"left alone, changed elsewhere", a, a, b, false, Verdict::takeStored},
        {"changed here only", a, b, a, true, Verdict::write},
        {"changed alike on both sides", a, b, b, true, Verdict::write},
        {"changed on both sides", a, b, c, true, Verdict::changed},
        {"changed here, removed elsewhere", a, b, std::nullopt, true, Verdict::gone},
        {"removed here, changed elsewhere", a, std::nullopt, b, true, Verdict::changed},
        {"removed on both sides", a, std::nullopt, std::nullopt, true, Verdict::write},
        {"added here, added elsewhere", std::nullopt, a, b, true, Verdict::taken},
        {"added here, added alike elsewhere", std::nullopt, a, a, true, Verdict::write},
        {"added here only", std::nullopt, a, std::nullopt, true, Verdict::write},
    };
    for (const auto &row : cases)
        EXPECT_EQ(stale_copy::judge(row.base, row.mine, row.stored, row.changedByUser), row.verdict)
            << row.what;
}

struct Sheet {
    Text first;
    Text last;
    Text city;

    // The keys given here are the ones mergeFields accepts as edited and reports as changed.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"first", &Sheet::first);
        f.field(u"last", &Sheet::last);
        f.field(u"city", &Sheet::city);
    }
};

TEST(StaleCopy, ARecordTakesTheUsersFieldsOverTheStoredOnesAndNamesThoseBothChanged)
{
    const Sheet base{u"Ann"_s, u"Lee"_s, u"Leeds"_s};
    const Sheet mine{u"Anne"_s, u"Lee"_s, u"York"_s};    // first and city typed here
    const Sheet stored{u"Ann"_s, u"Leigh"_s, u"Hull"_s}; // last and city saved by another person
    // The last argument names the fields the user edited. City went from Leeds to York here and to
    // Hull in the store, so York is kept and city is reported. First is not reported, because its
    // stored value still equals the base.
    const auto merged = stale_copy::mergeFields(base, mine, stored, {u"first"_s, u"city"_s});
    EXPECT_EQ(merged.record.first, u"Anne"_s);
    EXPECT_EQ(merged.record.last, u"Leigh"_s) << "a field left alone keeps what another person saved";
    EXPECT_EQ(merged.record.city, u"York"_s);
    EXPECT_EQ(merged.changed, QStringList{u"city"_s});
}

TEST(StaleCopy, AnOrderIsWrittenOnlyOverTheSameItems)
{
    // Order is ignored, but an item added or missing on either side makes the lists differ.
    EXPECT_TRUE(stale_copy::sameItems(QList{u"a"_s, u"b"_s}, QList{u"b"_s, u"a"_s}));
    EXPECT_FALSE(stale_copy::sameItems(QList{u"a"_s, u"b"_s}, QList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_FALSE(stale_copy::sameItems(QList{u"a"_s, u"b"_s}, QList{u"a"_s}));
}

} // namespace
} // namespace vesparo
