// Pasting a large markdown text into the section editor and a large question into a chat input, as a user
// does: the text on the clipboard, Ctrl+V into the real widget (and Return in the chat), offscreen.
//
// The editor: 40 KB, 160 KB, 400 KB and 1 MB of mixed markdown (headings, paragraphs with emphasis and links,
// lists nested three deep, long tables, code, quotes), each into a fresh editor, timed until the paste is in
// the document and the editor has painted it. The time per character may grow at most 2x from 40 KB to 1 MB,
// and 1 MB takes at most 2 s. The longest single event of the 1 MB paste is printed beside it: the window
// paints and shows the progress between the parts.
//
// Opening: a 1 MB section opened in the editor until its first part is painted, then every other part
// loaded as a scroll to the end loads them, each timed on its own.
//
// The chat: 137 KB pasted into the input, then Return, until the input knows the question is refused (the
// text stays, with no line break added); its UI-thread time goes to at most 100 ms.
//
//     QT_QPA_PLATFORM=offscreen build/bench/benchmarks/section_paste_benchmark
#include "domain/entities/report/markdown_section.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace vesparo;

namespace {

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times every event the loop delivers from the top (nested deliveries count with the outer one).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth > 0) {
            ++depth;
            const bool result = QApplication::notify(receiver, event);
            --depth;
            return result;
        }
        const qint64 start = threadCpuNs();
        ++depth;
        const bool result = QApplication::notify(receiver, event);
        --depth;
        longestNs = std::max(longestNs, threadCpuNs() - start);
        return result;
    }
    int depth = 0;
    qint64 longestNs = 0;
};

// A report section's kind of markdown, `size` characters of it.
QString mixedMarkdown(qsizetype size)
{
    QString md;
    for (int s = 0; md.size() < size; ++s) {
        const QString n = QString::number(s);
        md += u"## Visit "_s + n + u"\n\nThe patient was seen on 2021-03-0"_s + QString::number(s % 9 + 1) +
              u" by **Dr. Smith** for *follow up* of `L4-L5`; see [Records.pdf, page "_s + n +
              u"](https://viewer.example/file-"_s + n + u"#page="_s + n + u").\n\n"_s;
        md += u"- Finding with ~~old~~ text\n  - nested detail about the visit\n    - deeper note\n"
              u"  - another detail\n- Second finding\n\n1. First step\n2. Second step\n   - under it\n\n"_s;
        md += u"| Date | Provider | Finding | Source |\n|:---|---|:---:|---:|\n"_s;
        for (int row = 0; row < 12; ++row)
            md += u"| 2021-0"_s + QString::number(row % 9 + 1) + u"-1"_s + QString::number(row % 10) +
                  u" | Clinic "_s + QString::number(row) + u" | Tenderness, **limited** motion | [p. "_s +
                  QString::number(row) + u"](https://viewer.example/p"_s + QString::number(row) + u") |\n"_s;
        md += u"\n```\nvitals: 120/80\npulse: 72\n```\n\n> A remark quoted from the chart, *verbatim*.\n\n"
              u"- [ ] follow up\n- [x] imaging done\n\n"_s;
    }
    md.truncate(size);
    // A cut through a line of a table or a link reads as text: the text ends at a line.
    md.truncate(md.lastIndexOf(u'\n') + 1);
    return md;
}

// Milliseconds from Ctrl+V until the paste is in the document and painted; the longest event meanwhile.
std::pair<double, double> pasteOnce(TimedApplication &app, const QString &markdown)
{
    ReportSectionEditing editing(MarkdownSection{u"Findings"_s, QString(), 0, {}});
    editing.resize(1280, 800);
    editing.show();
    QApplication::processEvents();
    QApplication::clipboard()->setText(markdown);
    QApplication::processEvents();
    app.longestNs = 0;
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(editing.editor(), Qt::Key_V, Qt::ControlModifier);
    while (editing.isPasting())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    editing.editor()->viewport()->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (editing.editor()->document()->characterCount() < markdown.size() / 2)
        std::printf("the paste of %lld characters did not go in\n", static_cast<long long>(markdown.size()));
    return {ms, double(app.longestNs) / 1e6};
}

double pasteBest(TimedApplication &app, const QString &markdown, int runs, double *longest = nullptr)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        const auto [ms, longestMs] = pasteOnce(app, markdown);
        if (ms < best && longest)
            *longest = longestMs;
        best = std::min(best, ms);
    }
    return best;
}

struct Opening {
    double firstMs = 0;
    double longestPartMs = 0;
    double allPartsMs = 0;
    int parts = 0;
};

// A section opened until its first part is painted; then the view kept at its end, so that each part loads
// in turn as a user scrolling down loads it, until none is left.
Opening openInParts(const QString &markdown)
{
    Opening o;
    QElapsedTimer timer;
    timer.start();
    ReportSectionEditing editing(MarkdownSection{u"Findings"_s, u"# Findings\n\n"_s + markdown, 0, {}});
    editing.resize(1280, 800);
    editing.show();
    QApplication::processEvents();
    editing.editor()->viewport()->repaint();
    o.firstMs = double(timer.nsecsElapsed()) / 1e6;
    QScrollBar *bar = editing.editor()->verticalScrollBar();
    while (editing.hasMoreChunks()) {
        const int loaded = editing.loadedChunks();
        // The editor's pause before a part loads is idle time of the UI thread: its CPU time counts only
        // the work of the scroll, the load and the paint.
        const qint64 start = threadCpuNs();
        bar->setValue(bar->maximum());
        while (editing.loadedChunks() == loaded)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        editing.editor()->viewport()->repaint();
        const double ms = double(threadCpuNs() - start) / 1e6;
        o.longestPartMs = std::max(o.longestPartMs, ms);
        o.allPartsMs += ms;
        ++o.parts;
    }
    return o;
}

// UI-thread CPU milliseconds from Return until the input holds the refused question again.
double chatRefusal()
{
    ChatInputField input;
    input.setCanSend(true);
    bool refused = false;
    const QString large =
        QString(u"A very long question about the records and the visits. "_s).repeated(2450);
    // As the chats do: the state holder refuses a question this large before anything of it is sent, and
    // the chat gives it back to the input.
    input.setOnSend([&](const UserMessage &message) {
        QTimer::singleShot(0, &input, [&input, &refused, sent = message.message] {
            input.giveBack(sent);
            refused = true;
        });
    });
    input.resize(800, 200);
    input.show();
    QApplication::clipboard()->setText(large);
    input.textArea()->setFocus();
    QTest::keyClick(input.textArea(), Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const qint64 start = threadCpuNs();
    QTest::keyClick(input.textArea(), Qt::Key_Return);
    while (!refused)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    input.repaint();
    const double ms = double(threadCpuNs() - start) / 1e6;
    if (input.textArea()->toPlainText() != large)
        std::printf("the refused question did not stay as it was\n");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    kMyLightTheme.apply();
    const QString small = mixedMarkdown(40000);
    const QString quarter = mixedMarkdown(160000);
    const QString medium = mixedMarkdown(400000);
    const QString large = mixedMarkdown(1000000);
    const double smallMs = pasteBest(app, small, 5);
    const double quarterMs = pasteBest(app, quarter, 3);
    const double mediumMs = pasteBest(app, medium, 2);
    double longest = 0;
    const double largeMs = pasteBest(app, large, 2, &longest);
    std::printf(
        "paste: 40 KB %.1f ms, 160 KB %.1f ms, 400 KB %.1f ms, 1 MB %.1f ms (longest event %.1f ms)\n",
        smallMs, quarterMs, mediumMs, largeMs, longest);
    std::printf("MEASURE section_paste.40k %.1f ms\n", smallMs);
    std::printf("MEASURE section_paste.160k %.1f ms\n", quarterMs);
    std::printf("MEASURE section_paste.400k %.1f ms\n", mediumMs);
    std::printf("MEASURE section_paste.1m %.1f ms goal <= 2000\n", largeMs);
    std::printf("MEASURE section_paste.1m_longest_event %.1f ms\n", longest);
    std::printf("MEASURE section_paste.growth_40k_to_1m %.3f x-per-item goal <= 2\n",
                (largeMs / double(large.size())) / (smallMs / double(small.size())));
    Opening open;
    open.firstMs = 1e18;
    for (int i = 0; i < 2; ++i) {
        const Opening o = openInParts(large);
        if (o.firstMs < open.firstMs)
            open = o;
    }
    std::printf("open 1 MB: first part %.1f ms; %d more parts, %.1f ms in all, the longest %.1f ms\n",
                open.firstMs, open.parts, open.allPartsMs, open.longestPartMs);
    std::printf("MEASURE section_open.1m_first_part %.1f ms\n", open.firstMs);
    std::printf("MEASURE section_open.1m_longest_part %.1f ms\n", open.longestPartMs);
    std::printf("MEASURE section_open.1m_all_parts %.1f ms\n", open.allPartsMs);
    double chat = 1e18;
    for (int i = 0; i < 3; ++i)
        chat = std::min(chat, chatRefusal());
    std::printf("MEASURE chat_input.refuse_137k %.1f ms goal <= 100\n", chat);
    return 0;
}
