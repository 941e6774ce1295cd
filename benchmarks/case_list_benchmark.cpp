/*
 * Measures how long CaseListIndex takes to answer a filtered and sorted query, and how long it
 * takes to build, on generated lists of 1,000, 10,000 and 100,000 cases. The query benchmarks pass
 * their search text, sources and sorting to run, which fetches the index for the requested size
 * and times only the visible call. That index is built on first request, outside the timed loop,
 * and then shared by the later query benchmarks of the same size. The load benchmark shares
 * nothing: it generates its own list and builds a new index in each iteration.
 */
#include "bloc/case_list/case_list_index.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString kUser = u"user-demo"_s;

// A list like a busy firm's: mixed-case names, a third owned by the user, creation times over ten years.
QList<CaseListElementEntity> makeCases(int count)
{
    static const QStringList first{u"John"_s, u"Maria"_s, u"Alex"_s,  u"Emma"_s,    u"Noah"_s,
                                   u"Linh"_s, u"Ada"_s,   u"Grace"_s, u"Ibrahim"_s, u"Zoë"_s};
    static const QStringList last{u"Carter"_s, u"Lopez"_s,    u"Kim"_s,    u"Stone"_s,  u"Patel"_s,
                                  u"Nguyen"_s, u"Lovelace"_s, u"Hopper"_s, u"O'Neil"_s, u"Schäfer"_s};
    // The fixed seed gives the same list on each run, so timings can be compared. Adding or
    // removing a draw shifts the values of all cases after it.
    QRandomGenerator random(7);
    const qint64 start = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    QList<CaseListElementEntity> cases;
    cases.reserve(count);
    for (int i = 0; i < count; ++i) {
        CaseListElementEntity c;
        c.id = u"case-"_s + QString::number(i);
        // Ten first and ten last names give only 100 pairs; the number at the end keeps every name
        // distinct.
        c.name = first[random.bounded(first.size())] + u' ' + last[random.bounded(last.size())] + u' ' +
                 QString::number(i);
        // Case 3 belongs to kUser, while case 20 belongs to "user-3" because 20 % 17 is 3. The
        // permission type below follows the same i % 3 rule, so the two agree.
        c.ownerId = i % 3 == 0 ? kUser : u"user-"_s + QString::number(i % 17);
        c.organizationId = u"org-demo"_s;
        c.permission.id = u"grant-"_s + QString::number(i);
        c.permission.type = i % 3 == 0 ? PermissionType::owner : PermissionType::user;
        // The qint64 factor keeps the product in 64 bits: 3,650 days of 86,400,000 ms are
        // 315,360,000,000 ms, far beyond a 32-bit int.
        c.dateCreated =
            QDateTime::fromMSecsSinceEpoch(start + random.bounded(qint64(10) * 365 * 86'400'000), Qt::UTC);
        c.dateUpdated = c.dateCreated.addDays(random.bounded(400));
        cases.push_back(std::move(c));
    }
    return cases;
}

// One index per size, built once.
const CaseListIndex &index(int count)
{
    static std::map<int, std::unique_ptr<CaseListIndex>> built;
    // A new size gets a null slot here, which the next line takes as not built yet. The index
    // lives on the heap until the program ends, so returned references stay valid when other sizes
    // are added.
    auto &slot = built[count];
    if (!slot)
        slot = std::make_unique<CaseListIndex>(makeCases(count));
    return *slot;
}

const QList<CaseSource> kBoth{CaseSource::self, CaseSource::others};

void run(benchmark::State &state, const QString &search, const QList<CaseSource> &sources,
         const CaseListSorting &sorting)
{
    // Fetched before the loop, so that building the index on first use is not timed.
    const auto &cases = index(int(state.range(0)));
    const std::optional<QString> user = kUser;
    qsizetype shown = 0;
    for (auto _ : state) {
        auto visible = cases.visible(search, sources, sorting, user);
        // The arguments are the same in each iteration, so the count left by the last one is
        // reported for the run.
        shown = visible.size();
        benchmark::DoNotOptimize(visible);
    }
    state.counters["shown"] = double(shown);
}

// Sets the text and the date direction alike, so the requested direction holds whichever key is
// chosen.
CaseListSorting sortedBy(CaseListSortingType key, bool ascending)
{
    CaseListSorting sorting;
    sorting.caseListSortingType = key;
    sorting.textSortingType = ascending ? TextSortingType::asc : TextSortingType::dsc;
    sorting.dateSortingType = ascending ? DateSortingType::asc : DateSortingType::dsc;
    return sorting;
}

void BM_SearchText(benchmark::State &state)
{
    // Taken literally, this text occurs in no generated name; it finds "Maria Lopez 12" only once
    // trimmed and compared without regard to case.
    run(state, u"  LoP "_s, kBoth, CaseListSorting::defaultSorting());
}
void BM_SearchTextNoMatch(benchmark::State &state)
{
    run(state, u"nobody here"_s, kBoth, CaseListSorting::defaultSorting());
}
void BM_SourceSelf(benchmark::State &state)
{
    run(state, QString(), {CaseSource::self}, CaseListSorting::defaultSorting());
}
void BM_SourceOthers(benchmark::State &state)
{
    run(state, QString(), {CaseSource::others}, CaseListSorting::defaultSorting());
}
void BM_SortDateDsc(benchmark::State &state)
{
    run(state, QString(), kBoth, sortedBy(CaseListSortingType::date, false));
}
void BM_SortDateAsc(benchmark::State &state)
{
    run(state, QString(), kBoth, sortedBy(CaseListSortingType::date, true));
}
void BM_SortNameAsc(benchmark::State &state)
{
    run(state, QString(), kBoth, sortedBy(CaseListSortingType::name, true));
}
void BM_SortNameDsc(benchmark::State &state)
{
    run(state, QString(), kBoth, sortedBy(CaseListSortingType::name, false));
}

// Once per load, not per keystroke: lower-cased names and both orders.
void BM_IndexOnLoad(benchmark::State &state)
{
    const auto cases = makeCases(int(state.range(0)));
    for (auto _ : state) {
        // The index is also destroyed within the iteration, so the time covers its destruction as
        // well.
        CaseListIndex built(cases);
        benchmark::DoNotOptimize(built);
    }
}

// Each Arg is a run of its own and arrives as state.range(0); the tenfold steps show how the time
// grows with the list.
BENCHMARK(BM_SearchText)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SearchTextNoMatch)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SourceSelf)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SourceOthers)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortDateDsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortDateAsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortNameAsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortNameDsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_IndexOnLoad)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
} // namespace vesparo

BENCHMARK_MAIN();
