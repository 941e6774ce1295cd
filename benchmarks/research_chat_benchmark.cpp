// Streams a 20,000-character answer (paragraphs, tables, citation links) into a chat whose list already
// holds 200 messages, in a 1280 x 800 offscreen window, while the list reveals it one character every
// 10 ms. Chunks of --chunk characters arrive every --every milliseconds (defaults: 10 and 10, a pace the
// reveal keeps up with). Prints the UI thread's busy share over the streaming time, its longest single
// turn of the event loop, and the resident memory before, right after and 3 s after the answer.
//
//     QT_QPA_PLATFORM=offscreen build/bench/benchmarks/research_chat_benchmark [--chunk N] [--every MS]
#include "presentation/components/chat/chat_message_list_view.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QThread>

#include <algorithm>
#include <cstdio>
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
    QElapsedTimer clock;
    clock.start();
    qint64 busyNs = 0;
    qint64 longestNs = 0;
    qint64 turns = 0;
    qsizetype received = 0;
    qint64 nextChunk = 0;
    rows << ChatRowData{ChatRowData::Kind::Answer, &ids[201], QString(), true, false};
    rows << ChatRowData{ChatRowData::Kind::Replying, nullptr, QString()};
    bool finished = false;
    qint64 streamEndMs = 0;
    while (true) {
        const qint64 now = clock.elapsed();
        QElapsedTimer turn;
        turn.start();
        if (!finished && now >= nextChunk) {
            // One state of the chat engine: the rows are rebuilt from the messages, as the chat room does.
            received = std::min(answer.size(), received + chunk);
            finished = received == answer.size();
            QList<ChatRowData> next = rows;
            next[next.size() - 2].text = answer.left(received);
            next[next.size() - 2].isStreaming = !finished;
            next[next.size() - 2].showActions = finished;
            if (finished)
                next.removeLast();
            list->setRows(next);
            nextChunk += every;
            if (finished)
                streamEndMs = now;
        }
        QApplication::processEvents();
        const qint64 spent = turn.nsecsElapsed();
        busyNs += spent;
        longestNs = std::max(longestNs, spent);
        ++turns;
        if (finished && !list->isAnimating())
            break;
        const qint64 wait = std::min<qint64>(nextChunk, clock.elapsed() + 2) - clock.elapsed();
        if (wait > 0)
            QThread::msleep(quint64(wait));
    }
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
    std::printf("streaming: %lld ms (last chunk at %lld ms), %lld event-loop turns\n",
                static_cast<long long>(streamingMs), static_cast<long long>(streamEndMs),
                static_cast<long long>(turns));
    std::printf("UI thread busy: %.2f %% of the streaming time, longest turn %.2f ms\n",
                100.0 * double(busyNs) / (double(streamingMs) * 1e6), double(longestNs) / 1e6);
    std::printf("resident memory: %lld kB before, %lld kB at the end, %lld kB 3 s later\n",
                static_cast<long long>(before), static_cast<long long>(after),
                static_cast<long long>(settled));
    return 0;
}
