// The report page with a report of 1,000 sections, one of them 400 KB of markdown with tables and lists,
// offscreen: the report opened (from the moment its answer is read until the section list and the first
// section are painted), the large section chosen (until it is painted), and the section list scrolled one
// step (until it is painted again). The answer is parsed from its JSON as the gateway would.
//     cmake --preset bench && cmake --build --preset bench --target report_detail_benchmark
//     build/bench/benchmarks/report_detail_benchmark
#include "bloc/report_detail/report_detail_bloc.h"
#include "core/clock.h"
#include "data/models/response/report_response/report_response.h"
#include "data/repositories/report_detail_repository.h"
#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "utils/my_light_theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

constexpr int kSections = 1000;
// Zero-based. largeSectionOf() caps the middle of the report at this index: 100 sections put the
// large one at 50, while 1,000 and 5,000 both put it at 500. BM_SelectLargeSection chooses this
// index directly, so kSections must stay at 1,000 or more, or it would time an ordinary section.
constexpr int kLargeSection = 500;
// Compared with a QString's length, which counts UTF-16 units. The generated text is plain ASCII,
// so units and UTF-8 bytes agree.
constexpr qsizetype kLargeBytes = 400 * 1024;

QString largeMarkdown()
{
    QString text = u"# Large Section\n\n"_s;
    int block = 0;
    // The length is checked only between blocks, so the text ends with a whole table and its
    // lists, a little over 409,600 characters.
    while (text.size() < kLargeBytes) {
        ++block;
        text += u"## Visit "_s + QString::number(block) +
                u"\n\n| Date | Provider | Finding | Source |\n|---|---|---|---|\n"_s;
        for (int row = 0; row < 8; ++row)
            text += u"| 2021-04-"_s + QString::number(row + 1) +
                    u" | Springfield General | Lumbar strain, **pain "_s + QString::number(row) +
                    u"/10** | [ER p."_s + QString::number(row + 1) +
                    u"](https://viewer.vesparo.com/file-er/"_s + QString::number(row + 1) +
                    u"#file_id=file-er&file_name=ER.pdf&page="_s + QString::number(row + 1) + u") |\n"_s;
        text +=
            u"\n- Medication: ibuprofen 600 mg\n- Restrictions: no lifting\n  - over 10 lb\n  - for two weeks\n"_s
            u"1. Follow-up in two weeks\n2. Physical therapy\n\n"_s;
    }
    return text;
}

// The large section sits in the middle of a shorter report.
int largeSectionOf(int sections) { return std::min(kLargeSection, sections / 2); }

QByteArray reportJson(int count)
{
    QJsonArray sections;
    const QString large = largeMarkdown();
    // The index counts from 0, the header and sort from 1: in a report of 1,000 the large markdown
    // lands in the entry with the header "Section 501" and sort 501.
    for (int i = 0; i < count; ++i) {
        const QString header = u"Section "_s + QString::number(i + 1);
        const QString markdown =
            i == largeSectionOf(count)
                ? large
                : u"# "_s + header +
                      u"\n\nThe patient was seen for **follow-up**; see "_s
                      u"[ER p.2](https://viewer.vesparo.com/file-er/2#file_id=file-er&file_name=ER.pdf&page=2).\n\n"_s
                      u"- item one\n- item two\n"_s;
        sections.append(QJsonObject{
            {u"header"_s, header}, {u"markdown"_s, markdown}, {u"sort"_s, i + 1}, {u"status"_s, u"ready"_s}});
    }
    const QJsonObject report{{u"id"_s, u"r-big"_s},
                             {u"case_id"_s, u"case-1"_s},
                             {u"name"_s, u"A Long Report"_s},
                             {u"status"_s, u"ready"_s},
                             {u"markdown"_s, sections}};
    return QJsonDocument(report).toJson(QJsonDocument::Compact);
}

// The answer, read from its JSON each time, without a network in between.
class ParsingRepository final : public ReportDetailRepository {
public:
    // The base class gets null collaborators and an empty URL, so whatever a load calls on the
    // repository has to be overridden here.
    explicit ParsingRepository(QByteArray json)
        : ReportDetailRepository(nullptr, nullptr, nullptr, nullptr, QUrl())
        , m_json(std::move(json))
    {}
    QCoro::Task<std::optional<ReportEntity>> getReportDetail(QString, QString) override
    {
        // Parsed anew on every call, so each opening pays for the JSON and builds its own entity.
        // Nothing is awaited, so the parse runs through without a pause.
        co_return ReportEntity::fromResponse(
            ReportResponse::fromMap(QJsonDocument::fromJson(m_json).object()));
    }
    QCoro::Task<MentionFiles> getUserAndCaseFiles(QString) override { co_return MentionFiles{}; }
    // The holder asks for the report's chats on every load; this report has none.
    QCoro::Task<QList<Conversation>> getConversations(QString) override { co_return QList<Conversation>{}; }

private:
    QByteArray m_json;
};

// Runs the event loop until done() holds, and returns false if the timeout passes first. The
// condition is tested before any event is processed, so one that already holds returns at once. It
// is tested again only between rounds of events, never in the middle of one.
bool spinUntil(const std::function<bool()> &done,
               std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which paints only after the count has risen.
        // spinUntil() looks at the count once the round of events is over, so by then the painting
        // is done too.
        return false;
    }
};

// The page that the benchmarks share. open() replaces the window, bloc and view together, so
// pointers taken from an earlier view are dead after it.
struct Bench {
    // Keyed by section count, so the JSON of each size is built once and reused by later openings.
    std::map<int, std::shared_ptr<ParsingRepository>> repositories;
    std::shared_ptr<ReportDetailBloc> bloc;
    std::unique_ptr<QMainWindow> window;
    ReportDetailView *view = nullptr;

    // A fresh page over a report of `sections` sections.
    void open(int sections = kSections)
    {
        // The old page goes before its bloc is closed, so no widget is there to react to the
        // closing.
        window.reset();
        if (bloc)
            bloc->close();
        // A reference into the map: the first use of a size inserts a null pointer, which is then
        // filled in place.
        auto &repository = repositories[sections];
        if (!repository)
            repository = std::make_shared<ParsingRepository>(reportJson(sections));
        // Clock is the one from core/clock.h here; the steady_clock alias of the same name is
        // declared only after this struct.
        bloc = ReportDetailBloc::create<ReportDetailBloc>(repository, Clock::system());
        kMyLightTheme.apply();
        window = std::make_unique<QMainWindow>();
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        window->setCentralWidget(page);
        // A fixed size keeps the painted area the same from run to run.
        window->resize(1280, 800);
        ReportDetailView::Services services;
        services.bloc = bloc;
        view = new ReportDetailView(u"case-1"_s, services);
        layout->addWidget(view);
        window->show();
        // Lets the empty page show and paint before a benchmark starts counting.
        QCoreApplication::processEvents();
    }
    // Null while the bloc is in any other state. The pointer leads into the bloc's current state,
    // so callers fetch it again for each check.
    const report_detail::ReportDetailLoadedState *loaded() const
    {
        return std::get_if<report_detail::ReportDetailLoadedState>(&bloc->state());
    }
};

// Registered benchmark functions receive only a benchmark::State, so main() hands them the page
// through this pointer.
Bench *bench = nullptr;

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void BM_OpenReport(benchmark::State &state)
{
    for (auto _ : state) {
        bench->open(int(state.range(0)));
        auto *list = bench->view->sectionList()->viewport();
        auto *content = bench->view->contentSection()->markdownView()->viewport();
        PaintCounter listPaints(list), contentPaints(content);
        const auto start = Clock::now();
        std::optional<Clock::time_point> reply;
        // Ends the connection with the iteration, since the lambda holds references to locals of
        // the loop body.
        QObject context;
        QObject::connect(bench->bloc.get(), &BlocBase::stateChanged, &context, [&] {
            const auto *s = bench->loaded();
            if (!reply && s && s->report && !s->loadingReportDetail)
                reply = Clock::now();
        });
        bench->bloc->add(report_detail::LoadReportDetailEvent{u"case-1"_s, u"r-big"_s});
        spinUntil([&] { return reply.has_value(); });
        // Paints of the loading page must not count. If the list had painted three times before
        // the reply, the wait is for a fourth.
        const int listBefore = listPaints.paints, contentBefore = contentPaints.paints;
        spinUntil([&] { return listPaints.paints > listBefore && contentPaints.paints > contentBefore; });
        const auto painted = Clock::now();
        state.SetIterationTime(seconds(*reply, painted));
        // Unlike the iteration time, this also includes the request and the parse.
        state.counters["from request ms"] = seconds(start, painted) * 1000;
        state.counters["rows"] = bench->view->sectionList()->sectionModel()->rowCount();
    }
}

void BM_SelectLargeSection(benchmark::State &state)
{
    bench->open();
    bench->bloc->add(report_detail::LoadReportDetailEvent{u"case-1"_s, u"r-big"_s});
    spinUntil([&] { return bench->loaded() && !bench->loaded()->isLoading && bench->bloc->isIdle(); });
    auto *content = bench->view->contentSection()->markdownView()->viewport();
    PaintCounter paints(content);
    // Alternates 1, 2, 1 and so on, so the large section is always left before it is chosen again.
    int other = 0;
    for (auto _ : state) {
        // Untimed: another section first.
        other = other == 1 ? 2 : 1;
        bench->view->chooseSection(other);
        spinUntil([&] { return bench->bloc->isIdle() && bench->loaded()->selectedSectionIndex == other; });
        QCoreApplication::processEvents();
        std::optional<Clock::time_point> selected;
        QObject context;
        QObject::connect(bench->bloc.get(), &BlocBase::stateChanged, &context, [&] {
            if (!selected && bench->loaded() && bench->loaded()->selectedSectionIndex == kLargeSection)
                selected = Clock::now();
        });
        const auto start = Clock::now();
        bench->view->chooseSection(kLargeSection);
        spinUntil([&] { return selected.has_value(); });
        // Taken after the selection reached the state, so a paint of the previous section does not
        // end the wait.
        const int before = paints.paints;
        spinUntil([&] { return paints.paints > before; });
        const auto painted = Clock::now();
        state.SetIterationTime(seconds(*selected, painted));
        state.counters["from click ms (50 ms pause included)"] = seconds(start, painted) * 1000;
    }
}

void BM_ScrollSectionList(benchmark::State &state)
{
    bench->open();
    bench->bloc->add(report_detail::LoadReportDetailEvent{u"case-1"_s, u"r-big"_s});
    spinUntil([&] { return bench->loaded() && !bench->loaded()->isLoading && bench->bloc->isIdle(); });
    QCoreApplication::processEvents();
    auto *list = bench->view->sectionList();
    auto *bar = list->verticalScrollBar();
    const int step = bar->singleStep() * 3; // one wheel notch
    for (auto _ : state) {
        // Back to the top, untimed, when a full step no longer fits: at 960 of 1,000 a step of 60
        // would be cut short and paint less.
        if (bar->value() + step > bar->maximum())
            bar->setValue(0);
        const auto start = Clock::now();
        bar->setValue(bar->value() + step);
        // repaint() paints before it returns, so the time needs no turn of the event loop.
        list->viewport()->repaint();
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

// The arguments are section counts. Manual time keeps building the page out of the result.
BENCHMARK(BM_OpenReport)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000);
BENCHMARK(BM_SelectLargeSection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ScrollSectionList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
} // namespace vesparo

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it; widgets must not outlive
    // QApplication.
    vesparo::Bench bench;
    vesparo::bench = &bench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Null when no benchmark ran, for example when a filter matched none.
    if (bench.bloc)
        bench.bloc->close();
    bench.window.reset();
    vesparo::bench = nullptr;
    return 0;
}
