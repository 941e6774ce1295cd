#include "bloc/document_tree/document_tree.h"
#include "bloc/document_tree/ordered_selection.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// One folder in fifty of a listing is a folder.
constexpr int kFolderShare = 50;
const QString kFolderKey = u"folder-big"_s;

// A folder like a large medical record set: mixed-case names, up to three labels from thirty (a fifth of
// the files unlabelled), creation times over ten years, every processing status.
QList<DocumentEntity> makeListing(int count)
{
    const int folders = count / kFolderShare;
    static const QStringList words{u"MRI"_s,     u"x-ray"_s,    u"Discharge"_s, u"billing"_s,
                                   u"Consult"_s, u"ER visit"_s, u"Pharmacy"_s,  u"lab"_s,
                                   u"Therapy"_s, u"Émergence"_s};
    static const QStringList statuses{u"ready"_s, u"queue"_s, u"failed"_s, u"protected"_s, u"Ready"_s};
    QStringList labels;
    for (int i = 0; i < 30; ++i)
        labels << (i % 2 ? u"Label "_s : u"label "_s) + QString::number(i);
    QRandomGenerator random(17);
    const qint64 start = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();

    QList<DocumentEntity> entries;
    entries.reserve(count);
    for (int i = 0; i < count - folders; ++i) {
        FileEntity file;
        file.id = u"file-"_s + QString::number(i);
        file.name =
            words[random.bounded(words.size())] + u' ' + QString::number(random.bounded(5000)) + u".pdf"_s;
        file.parentId = kFolderKey;
        file.status = statuses[random.bounded(statuses.size())];
        file.dateCreated =
            QDateTime::fromMSecsSinceEpoch(start + random.bounded(qint64(10) * 365 * 86'400'000), Qt::UTC);
        if (random.bounded(5) != 0) {
            const int labelCount = 1 + random.bounded(3);
            for (int l = 0; l < labelCount; ++l)
                file.labels << labels[random.bounded(labels.size())];
            FileEntity::sortLabels(file.labels);
        }
        entries.push_back(std::move(file));
    }
    for (int i = 0; i < folders; ++i) {
        FolderEntity folder;
        folder.id = u"folder-"_s + QString::number(i);
        folder.name = u"Folder "_s + QString::number(i);
        folder.parentId = kFolderKey;
        entries.push_back(std::move(folder));
    }
    return entries;
}

// One listing per size, built once.
const QList<DocumentEntity> &listing(int count)
{
    static std::map<int, QList<DocumentEntity>> built;
    auto it = built.find(count);
    if (it == built.end())
        it = built.emplace(count, makeListing(count)).first;
    return it->second;
}

// The big folder, open, with every label let through.
DocumentTree openTree(int count)
{
    DocumentTree tree(u"case-1"_s);
    tree.store(kFolderKey, listing(count));
    FolderEntity big;
    big.id = kFolderKey;
    tree.open(DocumentEntity(big));
    return tree;
}

void visible(benchmark::State &state, FileListSortingType key, int clicks)
{
    auto tree = openTree(int(state.range(0)));
    // The first click on a key makes it active ascending, the second flips it.
    for (int i = 0; i < clicks; ++i)
        tree.selectSorting(key);
    qsizetype shown = 0;
    for (auto _ : state) {
        auto entries = tree.visibleEntries();
        shown = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["shown"] = double(shown);
}

void BM_VisibleDateAsc(benchmark::State &state) { visible(state, FileListSortingType::date, 0); }
void BM_VisibleDateDsc(benchmark::State &state) { visible(state, FileListSortingType::date, 1); }
void BM_VisibleNameAsc(benchmark::State &state) { visible(state, FileListSortingType::name, 1); }
void BM_VisibleNameDsc(benchmark::State &state) { visible(state, FileListSortingType::name, 2); }
void BM_VisibleLabelAsc(benchmark::State &state) { visible(state, FileListSortingType::label, 1); }
void BM_VisibleLabelDsc(benchmark::State &state) { visible(state, FileListSortingType::label, 2); }

// Half of the labels let through and unlabelled files hidden.
void BM_VisibleLabelFilter(benchmark::State &state)
{
    auto tree = openTree(int(state.range(0)));
    const auto labels = tree.folderLabels().values();
    for (qsizetype i = 0; i < labels.size(); i += 2)
        tree.toggleFilterLabel(labels[i]);
    tree.toggleNonLabeled();
    qsizetype shown = 0;
    for (auto _ : state) {
        auto entries = tree.visibleEntries();
        shown = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["shown"] = double(shown);
}

// The research picker's search over names, folders included.
void BM_VisibleSearch(benchmark::State &state)
{
    auto tree = openTree(int(state.range(0)));
    qsizetype shown = 0;
    for (auto _ : state) {
        auto entries = tree.visibleEntries(u"  mri 1"_s);
        shown = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["shown"] = double(shown);
}

// "Select all" on the folder as the case holder does it: every entry into the selection, then what the
// next state reads of it (the all-chosen rule, the id set and the chosen list).
void BM_SelectAll(benchmark::State &state)
{
    auto tree = openTree(int(state.range(0)));
    for (auto _ : state) {
        OrderedSelection<DocumentEntity> selection;
        selection.putAll(tree.currentEntries(), tree.currentIds());
        const bool all = selection.containsAll(tree.currentEntries());
        auto ids = selection.ids();
        auto chosen = selection.values();
        benchmark::DoNotOptimize(all);
        benchmark::DoNotOptimize(ids);
        benchmark::DoNotOptimize(chosen);
    }
}

// Once per listing that arrives: its keys folded and ranked.
void BM_StoreListing(benchmark::State &state)
{
    DocumentTree tree(u"case-1"_s);
    for (auto _ : state) {
        tree.store(kFolderKey, listing(int(state.range(0))));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_VisibleDateAsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleDateDsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleNameAsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleNameDsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleLabelAsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleLabelDsc)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleLabelFilter)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VisibleSearch)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_StoreListing)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(50000);

} // namespace
} // namespace vesparo

BENCHMARK_MAIN();
