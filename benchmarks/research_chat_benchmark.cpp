// Streams a 20,000-character answer (paragraphs, tables, citation links) into a chat whose list already
// holds 200 messages, in a 1280 x 800 offscreen window, while the list reveals it one character every
// 10 ms. Chunks of --chunk characters arrive every --every milliseconds (defaults: 10 and 10, a pace the
// reveal keeps up with). Prints the UI thread's busy share over the streaming time, its longest single
// turn of the event loop, and the resident memory before, right after and 3 s after the answer. The busy
// share is also printed as "MEASURE research_chat_ui_busy <value> % goal <= 5" for collecting scripts.
//
//     QT_QPA_PLATFORM=offscreen build/bench/benchmarks/research_chat_benchmark [--chunk N] [--every MS]
#include "presentation/components/chat/chat_message_list_view.h"
#include "utils/my_light_theme.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vesparo;

namespace {

qint64 residentKb()
{
    QFile file(u"/proc/self/statm"_s);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const auto parts = file.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLongLong() * 4 : 0;
}

QString longAnswer(qsizetype size)
{
    QString out;
    int section = 0;
    while (out.size() < size) {
        ++section;
        out += u"### Finding %1\n\n"_s.arg(section);
        out +=
            u"The records show that the patient was seen on several occasions for lumbar pain, with imaging "
            u"that confirmed a mild disc bulge and conservative treatment that followed "_s;
        out +=
            u"[Records.pdf, page %1](https://viewer.example/file-%1/%1#file_id=file-%1&file_name=Records.pdf&page=%1)."_s
                .arg(section);
        out += u"\n\n| Date | Provider | Finding | Source |\n|---|---|---|---|\n"_s;
        for (int row = 0; row < 8; ++row)
            out += u"| 2021-0%1-1%2 | Dr. Example %2 | Tenderness at L4-L5, range of motion limited | "
                   u"[p. %2](https://viewer.example/file-%1/%2#page=%2) |\n"_s.arg(section % 9 + 1)
                       .arg(row);
        out += u"\n"_s;
    }
    return out.left(size);
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times every event the loop delivers (nested deliveries count with the outer one).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!measuring || depth > 0) {
            ++depth;
            const bool result = QApplication::notify(receiver, event);
            --depth;
            return result;
        }
        // Thread CPU time: on a loaded machine the wall time of an event also counts other processes.
        const qint64 start = threadCpuNs();
        ++depth;
        const bool result = QApplication::notify(receiver, event);
        --depth;
        longestNs = std::max(longestNs, threadCpuNs() - start);
        ++events;
        return result;
    }
    bool measuring = false;
    int depth = 0;
    qint64 longestNs = 0;
    qint64 events = 0;
};

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    int chunk = 10;
    int every = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (qstrcmp(argv[i], "--chunk") == 0)
            chunk = std::max(1, atoi(argv[i + 1]));
        else if (qstrcmp(argv[i], "--every") == 0)
            every = std::max(1, atoi(argv[i + 1]));
    }
    kMyLightTheme.apply();
    QMainWindow window;
    auto *list = new ChatMessageListView();
    window.setCentralWidget(list);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();

    std::vector<int> ids(202);
    QList<ChatRowData> rows;
    for (int i = 0; i < 100; ++i) {
        rows << ChatRowData{ChatRowData::Kind::Question, &ids[2 * i],
                            u"What does the record say about visit %1?"_s.arg(i)};
        rows << ChatRowData{ChatRowData::Kind::Answer, &ids[2 * i + 1], longAnswer(600), false, true};
    }
    list->setRows(rows);
    QApplication::processEvents();
    rows << ChatRowData{ChatRowData::Kind::Question, &ids[200], u"Summarise everything with sources."_s};
    list->setRows(rows);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }

    const QString answer = longAnswer(20000);
    const qint64 before = residentKb();
    // Busy: the UI thread's CPU time over the streaming time. A tick: one event delivered from the loop.
    QElapsedTimer clock;
    app.longestNs = 0;
    app.events = 0;
    rows << ChatRowData{ChatRowData::Kind::Answer, &ids[201], QString(), true, false};
    rows << ChatRowData{ChatRowData::Kind::Replying, nullptr, QString()};
    qsizetype received = 0;
    qint64 streamEndMs = 0;
    QEventLoop loop;
    QTimer chunks;
    chunks.setTimerType(Qt::PreciseTimer);
    chunks.setInterval(every);
    QObject::connect(&chunks, &QTimer::timeout, [&] {
        // One state of the chat engine: the rows are rebuilt from the messages, as the chat room does.
        received = std::min(answer.size(), received + chunk);
        const bool finished = received == answer.size();
        QList<ChatRowData> next = rows;
        next[next.size() - 2].text = answer.left(received);
        next[next.size() - 2].isStreaming = !finished;
        next[next.size() - 2].showActions = finished;
        if (finished) {
            next.removeLast();
            chunks.stop();
            streamEndMs = clock.elapsed();
        }
        list->setRows(next);
    });
    QTimer done;
    done.setInterval(50);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!chunks.isActive() && !list->isAnimating())
            loop.quit();
    });
    clock.start();
    const qint64 cpuBefore = threadCpuNs();
    app.measuring = true;
    chunks.start();
    done.start();
    loop.exec();
    app.measuring = false;
    const qint64 busyNs = threadCpuNs() - cpuBefore;
    const qint64 longestNs = app.longestNs;
    const qint64 turns = app.events;
    const qint64 streamingMs = clock.elapsed();
    const qint64 after = residentKb();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 3000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    const qint64 settled = residentKb();

    std::printf("answer: %lld characters in chunks of %d every %d ms under %lld messages\n",
                static_cast<long long>(answer.size()), chunk, every, static_cast<long long>(rows.size() - 2));
    std::printf("streaming: %lld ms (last chunk at %lld ms), %lld events delivered\n",
                static_cast<long long>(streamingMs), static_cast<long long>(streamEndMs),
                static_cast<long long>(turns));
    std::printf("UI thread busy: %.2f %% of the streaming time, longest single event %.2f ms of CPU\n",
                100.0 * double(busyNs) / (double(streamingMs) * 1e6), double(longestNs) / 1e6);
    std::printf("resident memory: %lld kB before, %lld kB at the end, %lld kB 3 s later\n",
                static_cast<long long>(before), static_cast<long long>(after),
                static_cast<long long>(settled));
    // One line per measure for scripts that collect every benchmark's figures.
    std::printf("MEASURE research_chat_ui_busy %.2f %% goal <= 5\n",
                100.0 * double(busyNs) / (double(streamingMs) * 1e6));
    return 0;
}
