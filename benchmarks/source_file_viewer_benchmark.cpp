// The source file viewer over a file of many pages, offscreen, with its page images from the local service
// in-process through the HTTP layer: the time from opening the file to its first page painted with its
// image, then a scroll from the first page to the last in steps of one screen, with the UI thread's work
// per step and the memory it takes. Besides the report, each figure is printed as one MEASURE line.
//     cmake --preset bench && cmake --build --preset bench --target source_file_viewer_benchmark
//     build/bench/benchmarks/source_file_viewer_benchmark [pages, 1000 by default]
#include "data/services/http_page_image_source.h"
#include "local_service.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "store/service_store.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPaintEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// The process's resident memory now and at its peak, in KiB.
std::pair<long, long> residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    long now = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').first().toLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return {now, peak};
}

// Counts the paints of the page column that drew a given page from its image scaled to its place.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(SourcePageList *list)
        : m_list(list)
    {
        list->viewport()->installEventFilter(this);
    }
    bool paintedReady(int page) const { return m_paintedReady.contains(page); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto [first, last] = m_list->visiblePages();
            for (int page = first; page >= 1 && page <= last; ++page) {
                if (m_list->isPageDrawn(page))
                    m_paintedReady.insert(page);
            }
        }
        return false;
    }

private:
    SourcePageList *m_list;
    QSet<int> m_paintedReady;
};

// One line per figure for the collected table: MEASURE <name> <value> <unit> goal <op> <value>.
void measure(const char *name, double value, const char *unit, const char *op, double goal)
{
    std::printf("MEASURE %s %.2f %s goal %s %g\n", name, value, unit, op, goal);
}

struct Durations {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    double at(double q)
    {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    }
    double max() { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Runs the event loop without waiting until `done`; each turn's length is one stretch of UI-thread work.
bool spin(const std::function<bool()> &done, Durations &turns, std::chrono::milliseconds timeout)
{
    QElapsedTimer overall;
    overall.start();
    QElapsedTimer turn;
    while (!done()) {
        if (overall.elapsed() > timeout.count())
            return false;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 ns = turn.nsecsElapsed();
        // An idle turn is the loop finding nothing to do; only turns that did work count.
        if (ns > 200'000)
            turns.add(ns);
    }
    return true;
}

int run(qint64 pages)
{
    local::LocalService service;
    if (service.start(0) == 0)
        return 1;
    local::FileRecord record;
    record.id = u"file-long"_s;
    record.name = u"Long Record.pdf"_s;
    record.pages = pages;
    service.store().data().files.append(record);

    kMyLightTheme.apply();
    QMainWindow window;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    window.setCentralWidget(page);
    window.resize(824, 800);
    window.show();
    QCoreApplication::processEvents();

    // The HTTP layer as the application installs it, with the default cap.
    PageImageCache::setSharedSource(
        std::make_shared<HttpPageImageSource>(std::chrono::seconds(30), std::chrono::seconds(60)));
    PageImageCache cache;
    FileEntity file;
    file.id = record.id;
    file.name = record.name;
    file.proxy = service.rootUrl() + u"/storage/pages/"_s + record.id;
    file.numOfPages = pages;
    const auto [rssBefore, peakBefore] = residentKiB();

    // Opening: the viewer is made, given the file and shown; done once page 1 is painted with its image.
    QElapsedTimer open;
    open.start();
    auto *viewer = new SourceFileViewer(nullptr, &cache);
    viewer->setFile(file);
    viewer->setInitialPage(1);
    viewer->setPageHeight(int((820 - 20) * 1.29 + 30));
    layout->addWidget(viewer);
    viewer->show();
    PaintWatch watch(viewer->pageList());
    Durations openTurns;
    if (!spin([&] { return watch.paintedReady(1); }, openTurns, std::chrono::seconds(20))) {
        std::fprintf(stderr, "page 1 never painted\n");
        return 1;
    }
    const double firstPaintMs = double(open.nsecsElapsed()) / 1e6;

    // The scroll: one screen per step; each step waits until every page in view is painted with its image.
    QScrollBar *bar = viewer->pageList()->verticalScrollBar();
    Durations scrollCalls, turns;
    qsizetype peakCache = 0;
    int steps = 0;
    QElapsedTimer whole;
    whole.start();
    while (bar->value() < bar->maximum()) {
        QElapsedTimer step;
        step.start();
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
        viewer->pageList()->viewport()->repaint();
        scrollCalls.add(step.nsecsElapsed());
        ++steps;
        const auto [first, last] = viewer->pageList()->visiblePages();
        if (!spin(
                [&] {
                    for (int p = first; p <= last; ++p) {
                        if (!watch.paintedReady(p))
                            return false;
                    }
                    return true;
                },
                turns, std::chrono::seconds(20))) {
            std::fprintf(stderr, "pages %d-%d never painted\n", first, last);
            return 1;
        }
        peakCache = std::max(peakCache, cache.costBytes());
    }
    const double wholeS = double(whole.elapsed()) / 1000.0;
    const auto [rssAfter, peakAfter] = residentKiB();

    std::printf("pages: %lld, item height %d px, viewport %d px, steps %d (%.1f s in all)\n",
                static_cast<long long>(pages), viewer->itemExtent(), viewer->pageList()->viewport()->height(),
                steps, wholeS);
    std::printf("open to first page painted: %.1f ms (longest turn while opening %.2f ms)\n", firstPaintMs,
                openTurns.max());
    std::printf("scroll step (scroll + paint, synchronous): median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                scrollCalls.at(0.5), scrollCalls.at(0.95), scrollCalls.max());
    std::printf("UI-thread turns while pages arrive (%zu): median %.2f ms, p95 %.2f ms, p99 %.2f ms, max "
                "%.2f ms\n",
                turns.ms.size(), turns.at(0.5), turns.at(0.95), turns.at(0.99), turns.max());
    std::printf("image cache: cap %.1f MiB, peak held %.1f MiB, %lld fetches\n",
                double(cache.capBytes()) / 1048576.0, double(peakCache) / 1048576.0,
                static_cast<long long>(cache.fetched().size()));
    std::printf("resident memory: %ld KiB before opening, %ld KiB after; peak %ld KiB before, %ld KiB after "
                "(+%ld KiB)\n",
                rssBefore, rssAfter, peakBefore, peakAfter, peakAfter - peakBefore);
    measure("viewer_open_to_first_page", firstPaintMs, "ms", "<=", 100);
    measure("viewer_scroll_step_max", scrollCalls.max(), "ms", "<=", 16);
    measure("viewer_ui_turn_max", turns.max(), "ms", "<=", 16);
    delete viewer;
    return 0;
}

} // namespace
} // namespace vesparo

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 pages = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000;
    return vesparo::run(pages > 0 ? pages : 1000);
}
