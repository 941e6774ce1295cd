// Saving and opening a section: the markdown writer over a 40,000-character section of the shape reports have
// (headings, lists three deep, tables, links, emphasis), the size the editor opens at once, and the time
// per character as the text grows, as lists nest deeper and as one line grows longer.

#include "utils/markdown_features.h"
#include "utils/markdown_writer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using vesparo::MarkdownWriter;

namespace {

QString section(qsizetype size)
{
    QString md;
    for (int s = 0; md.size() < size; ++s) {
        const QString n = QString::number(s);
        md += u"## Visit "_s + n + u"\n\nThe patient was seen on 2021-03-0"_s + QString::number(s % 9 + 1) +
              u" by **Dr. Smith** for *follow up*; see [the record](https://records.example/item/"_s + n +
              u").\n\n"_s;
        md += u"- Finding with `code` and text\n  - nested detail about the visit\n    - deeper note with a "
              u"[link](https://e.example/"_s +
              n + u")\n  - another ~~old~~ detail\n- Second finding\n\n"_s;
        md += u"| Date | Provider | Note |\n| --- | --- | --- |\n| 2021-01-01 | Clinic A | Routine check |\n"
              u"| 2021-02-01 | Clinic B | **Urgent** visit |\n\n1. First step\n2. Second step\n\n> A remark "
              u"quoted from the chart.\n\n"_s;
    }
    return md;
}

// Lists nested `depth` deep, one item of text on each level.
void nested(QTextDocument &doc, int depth)
{
    QTextCursor cursor(&doc);
    for (int level = 1; level <= depth; ++level) {
        if (level > 1)
            cursor.insertBlock();
        QTextListFormat list;
        list.setIndent(level);
        cursor.createList(list);
        cursor.insertText(u"item "_s + QString::number(level));
    }
}

// The fastest of a few saves, in milliseconds.
double save(const QTextDocument &doc, int runs = 5)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString text = MarkdownWriter::write(doc);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        if (text.isEmpty())
            std::printf("empty save\n");
    }
    return best;
}

double saveMarkdown(const QString &markdown, int runs = 5)
{
    QTextDocument doc;
    vesparo::readMarkdown(doc, markdown);
    return save(doc, runs);
}

// The fastest of a few openings in the section editor, which reads a section as saving gives it back, in
// milliseconds.
double open(const QString &markdown, int runs = 5)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QElapsedTimer timer;
        timer.start();
        MarkdownWriter::readAsSaved(doc, markdown);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void growth(const char *measure, const std::function<double(int)> &time, int small, int large)
{
    const double a = time(small) / small;
    const double b = time(large) / large;
    std::printf("MEASURE %s %.3f x-per-item goal <= 2\n", measure, b / a);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The goal is the save's own time: on a shared machine the fastest of more saves tells it better.
    std::printf("MEASURE markdown_writer.save_40k %.2f ms goal <= 50\n", saveMarkdown(section(40000), 20));
    // Opening reads the section and writes it once to see that it reads back: a read and a save.
    std::printf("MEASURE markdown_writer.open_40k %.2f ms goal <= 100\n", open(section(40000), 20));
    growth(
        "markdown_writer.size_growth_40k_to_160k", [](int n) { return saveMarkdown(section(n)); }, 40000,
        160000);
    growth(
        "markdown_writer.depth_growth_1k_to_10k",
        [](int n) {
            QTextDocument doc;
            nested(doc, n);
            return save(doc, 3);
        },
        1000, 10000);
    growth(
        "markdown_writer.line_growth_50k_to_400k",
        [](int n) {
            QString line;
            for (int i = 0; line.size() < n; ++i)
                line += u"word "_s + QString::number(i) + u". with *some* [marks](https://e.x) "_s;
            return saveMarkdown(line);
        },
        50000, 400000);
    return 0;
}
