// The section editor as a user drives it: the first byte picks the section it opens, the others are keys,
// pastes, clicks and toolbar buttons on the editor's document. Properties:
// - what Save writes opens again as the editor showed it, and saves again to the same text;
// - every block stands as deep as it stands when the saved text opens again (its indent and its list's);
// - the words typed or pasted are in what Save writes, unless an edit of the sequence took them out;
// - undoing steps and redoing them gives back the document the editor showed;
// - a read-only editor (a save is out) does not change, whatever the same keys, pastes, drops, clicks and
// buttons (undo and redo too) do. FUZZ_PROPERTIES=saved,depths,kept,history,readonly checks only those named
// (all by default), to reduce a finding of one.

#include "fuzz_support.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/markdown_describe.h"
#include "utils/markdown_features.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {

// The sections an editing session starts from. A long one opens in chunks and saves those never loaded as
// they came: its long part is one line, a chunk of its own, so that the chunk the editor loads stays short
// (a whole chunk loaded and written takes seconds here).
QString section(uint8_t pick)
{
    if (pick % 16 == 15) {
        static const QString longSection = []() -> QString {
            QString text = u"# Findings\n\nIntro of a long section.\n\n"_s;
            for (int i = 0; text.size() <= ReportSectionEditing::kChunkLimit + 2000; ++i)
                text += u"Visit %1 of the patient, seen for follow-up care. "_s.arg(i);
            return text + u"\n\nLast."_s;
        }();
        return longSection;
    }
    // A table longer than a part, with a row longer than a part and rows after it: one part, loaded whole.
    if (pick % 16 == 13) {
        static const QString longTable = []() -> QString {
            QString note;
            for (int i = 0; note.size() <= ReportSectionEditing::kChunkLimit; ++i)
                note += u"seen %1, plan kept. "_s.arg(i);
            return u"# Findings\n\nIntro.\n\n| Date | Note |\n|:--|--:|\n| 2024 | first |\n| 2025 | "_s +
                   note + u"|\n| 2026 | after |\n| 2027 | last |\n\nLast."_s;
        }();
        return longTable;
    }
    // The same image twice side by side, and an image whose alt text Qt reads in runs: two images, and one.
    if (pick % 16 == 12)
        return u"# Findings\n\nScans ![scan](s.png)![scan](s.png) end, ![MRI *axial* view](m.png)"
               "![MRI *axial* view](m.png) and ![a \\~](s.png)![a](s.png).\n\n| Scan | Note |\n|---|---|\n"
               "| ![s](s.png)![s](s.png) | x |"_s;
    // Markdown that Qt reads in a shape no markdown gives (code run on into a quoted task, a further quoted
    // task after it): the editor opens it as Save stores it.
    if (pick % 16 == 14)
        return u"# Findings\n\nIntro.\n\n- [ ] a\n  > \te\n  e\n\nLast."_s;
    switch (pick % 4) {
    case 1:
        return u"# Findings\n\nIntro with **bold** and a [link](https://x.test/a).\n\n## Visits\n\n"
               "| Date | Provider | Dose |\n|:--|:-:|--:|\n| 2024 | Clinic | 81 |\n| 2025 |  |  |\n\n"
               "- one\n  - nested\n- two\n\n1. first\n2. second\n\n> quoted\n\n```\ncode\n```\n\n"
               "Scan ![axial view](scan.png) here.\n\n---\n\nLast."_s;
    case 2:
        return u"# Findings\n\n| Date | Provider |\n|:--|--:|\n| 2024 | Clinic ![s](s.png) |\n\nAfter."_s;
    case 3:
        return u"Notes without a heading.\n\n- [ ] open\n- [x] done"_s;
    default:
        return u"# Findings"_s;
    }
}

// Words and the characters markdown reads as syntax.
constexpr char16_t kTyped[] = u"ab Z1.*_`#>-[]x\\|!()~:";
const QStringList kWords = {u"alpha"_s, u"bravo"_s, u"delta"_s, u"kilo"_s,
                            u"oscar"_s, u"tango"_s, u"zulu"_s,  u"Dr"_s};
// What a user pastes: markdown of every block kind, and text that looks like it.
const QStringList &pastes()
{
    static const QStringList list = {
        u"---"_s,
        u"- [ ] t\n- [x] u"_s,
        u"```\ncode\n```"_s,
        u"> quoted"_s,
        u"1. one\n2. two"_s,
        u"- a\n  - b"_s,
        u"**bold** *it* ~~s~~ `c`"_s,
        u"## Title"_s,
        u"# Top"_s,
        u"| a | b |\n|---|---|\n| 1 | 2 |"_s,
        u"[link](https://x.test)"_s,
        u"plain\n\nsecond"_s,
        u"line\\\nbreak"_s,
        u"2024. not a list"_s,
    };
    return list;
}
// More pastes: markdown as the service and other editors write it, and what a browser's copy holds (the
// page's HTML beside its plain text).
struct Paste {
    QString text;
    QString html;
};
const std::vector<Paste> &morePastes()
{
    static const std::vector<Paste> list = {
        {u"| Drug | Dose |\n|:--|--:|\n| aspirin | 81 |"_s, {}},
        {u"![scan](scan.png) image"_s, {}},
        {u"> quote\n> - item\n>   - nested"_s, {}},
        {u"- ## Heading item\n- next"_s, {}},
        {u"Dr. Smith wrote: **bold** and _under_ and `code`\nsecond line"_s, {}},
        {u"[Report.pdf p3](https://viewer.example/f1/3#file_id=f1&page=3) cited"_s, {}},
        {u"```python\nprint(1)\n```"_s, {}},
        {u"# Heading one\n\ntext under"_s, {}},
        {u"1. first\n   - nested bullet\n2. second"_s, {}},
        {QString(u"A long paragraph of the record that goes on. "_s).repeated(12), {}},
        {u"Visit\n\nPatient improved after therapy"_s,
         u"<h2>Visit</h2><p>Patient <b>improved</b> after <i>therapy</i></p>"_s},
        {u"first\nsecond"_s, u"<ul><li>first</li><li>second</li></ul>"_s},
        {u"Drug\tDose\naspirin\t81"_s,
         u"<table><tr><th>Drug</th><th>Dose</th></tr><tr><td>aspirin</td><td>81</td></tr></table>"_s},
        {u"www.example.com and a@b.test"_s, u"<p><a href=\"http://www.example.com\">www.example.com</a> and "
                                            u"a@b.test</p>"_s},
    };
    return list;
}
const QStringList kButtons = {
    u"Bold"_s,          u"Italic"_s,        u"Strikethrough"_s, u"Inline code"_s, u"Clear formatting"_s,
    u"Numbered list"_s, u"Bulleted list"_s, u"Check list"_s,    u"Quote"_s,       u"Undo"_s,
    u"Redo"_s};

void key(QWidget *target, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(target, &release);
}

// A drag from another program over `target` and a drop at `point`, as the desktop delivers them; whether the
// drop was taken.
bool drop(QWidget *target, QPoint point, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent dropped(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

void clickButton(ReportSectionEditing &editing, const QString &tip)
{
    for (auto *b : editing.findChildren<QToolButton *>())
        if (b->toolTip() == tip)
            b->click();
}

std::vector<QTextTable *> tablesOf(QTextDocument *document)
{
    std::vector<QTextTable *> tables;
    for (auto it = document->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            tables.push_back(table);
    return tables;
}

// Words of two letters or more: what a reader would miss.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    const QString ended = text + u' ';
    for (const QChar c : ended) {
        if (c.isLetterOrNumber()) {
            word += c;
            continue;
        }
        if (word.size() >= 2)
            words << word;
        word.clear();
    }
    return words;
}

// A word typed or pasted, followed through the edits after it. While `range` holds it, an edit elsewhere
// cannot have taken it out; once an edit may have (one that touched it, an undo or redo, or any deletion
// after it lost its place) it is no longer required.
struct Inserted {
    QString word;
    // Its ends, each a cursor of its own: a selection from one cell of a table into another is clamped by
    // Qt to the cells' edges, and would lose the word's place.
    QTextCursor start;
    QTextCursor end;
    bool located = true;

    QString text() const
    {
        QString text;
        const QTextDocument *document = start.document();
        for (int p = start.position(); p < end.position(); ++p)
            text += document->characterAt(p);
        return text;
    }
};

// What one step may remove: the selection it replaces, or the character beside the caret.
struct Step {
    int from = -1;
    int to = -1;
    bool history = false; // an undo or redo, which can take out anything
    bool deletes = false;
    // The step replaced the selection: over cells of a table, Qt empties each selected cell whole.
    bool onSelection = false;
};

class KeptWords {
public:
    void add(QTextDocument *document, int from, int to, const QString &text)
    {
        for (const QString &word : wordsOf(text)) {
            QTextCursor start(document);
            start.setPosition(std::clamp(from, 0, document->characterCount() - 1));
            QTextCursor end(document);
            end.setPosition(std::clamp(to, 0, document->characterCount() - 1));
            Inserted w{word, start, end};
            w.located = w.text().contains(word, Qt::CaseInsensitive);
            m_words.push_back(w);
        }
    }

    // Before a step: where each word stood, and whether it stood in a cell of the selection.
    void before(const QTextCursor &selection)
    {
        m_spans.clear();
        m_inSelectedCells.clear();
        QTextTable *table = selection.hasComplexSelection() ? selection.currentTable() : nullptr;
        int row = 0, rows = 0, column = 0, columns = 0;
        if (table)
            selection.selectedTableCells(&row, &rows, &column, &columns);
        for (const Inserted &w : m_words) {
            m_spans.emplace_back(w.start.position(), w.end.position());
            const QTextTableCell cell = table ? table->cellAt(w.start.position()) : QTextTableCell();
            m_inSelectedCells.push_back(cell.isValid() && cell.row() >= row && cell.row() < row + rows &&
                                        cell.column() >= column && cell.column() < column + columns);
        }
    }

    void after(QTextDocument *document, const Step &step)
    {
        std::vector<Inserted> kept;
        for (size_t i = 0; i < m_words.size(); ++i) {
            Inserted w = m_words[i];
            const auto [start, end] = m_spans[i];
            if (!w.located) {
                if (!step.deletes && !step.history)
                    kept.push_back(w);
                continue;
            }
            const bool there =
                w.start.document() == document && w.text().contains(w.word, Qt::CaseInsensitive);
            if (there) {
                kept.push_back(w);
                continue;
            }
            const bool touched = (step.from >= 0 && step.from <= end && step.to >= start) ||
                                 (step.onSelection && m_inSelectedCells[i]);
            if (step.history || touched)
                continue;
            // Moved by the editor, or lost: it must still be somewhere.
            w.located = false;
            kept.push_back(w);
        }
        m_words = std::move(kept);
    }

    QStringList missingFrom(const QString &text) const
    {
        QStringList missing;
        for (const Inserted &w : m_words)
            if (!text.contains(w.word, Qt::CaseInsensitive))
                missing << w.word;
        return missing;
    }

private:
    std::vector<Inserted> m_words;
    std::vector<std::pair<int, int>> m_spans;
    std::vector<bool> m_inSelectedCells;
};

void drive(ReportSectionEditing &editing, const uint8_t *data, size_t size, size_t &i, KeptWords &kept,
           int &ops)
{
    QTextEdit *editor = editing.editor();
    QWidget *target = editor->viewport()->parentWidget();
    auto *heading = editing.findChild<QComboBox *>();
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    auto selection = [&] {
        return std::pair{editor->textCursor().selectionStart(), editor->textCursor().selectionEnd()};
    };
    auto type = [&](const QString &text) {
        for (const QChar c : text)
            key(target, c == u' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
    };
    auto paste = [&](QMimeData *mime) {
        QApplication::clipboard()->setMimeData(mime);
        key(target, Qt::Key_V, Qt::ControlModifier);
    };
    for (ops = 0; i < size && ops < 64; ++ops) {
        const uint8_t op = next();
        const auto [from, to] = selection();
        const bool selected = from != to;
        // Over cells of a table Qt's selection start is the cells' edge, not where typing goes in.
        const bool overCells = editor->textCursor().hasComplexSelection();
        // Where what is inserted goes: the selection, unless the step moves the caret first.
        std::pair<int, int> at{from, to};
        Step step;
        // Text that goes in at the caret, in place of the selection.
        QString inserted;
        kept.before(editor->textCursor());
        switch (op % 32) {
        case 0:
        case 1: {
            const int n = 1 + next() % 6;
            for (int k = 0; k < n; ++k)
                inserted += QChar(kTyped[next() % (std::size(kTyped) - 1)]);
            type(inserted);
            break;
        }
        case 2:
            key(target, Qt::Key_Return);
            step = {from, to, false, selected};
            break;
        case 3:
            key(target, Qt::Key_Return, Qt::ShiftModifier);
            step = {from, to, false, selected};
            break;
        case 4:
            key(target, Qt::Key_Backspace);
            step = {selected ? from : from - 1, to, false, true};
            break;
        case 5:
            key(target, Qt::Key_Left, (op & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 6:
            key(target, Qt::Key_Right, (op & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 7:
            key(target, Qt::Key_Up, (op & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 8:
            key(target, Qt::Key_Down, (op & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 9:
            key(target, (op & 0x80) ? Qt::Key_End : Qt::Key_Home);
            break;
        case 10:
        case 11: {
            const QString text = pastes().at(next() % pastes().size());
            QTextDocument read;
            readMarkdown(read, text);
            inserted = read.toPlainText();
            QApplication::clipboard()->setText(text);
            key(target, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 12:
        case 13: {
            const QString tip = kButtons.at(next() % kButtons.size());
            if (tip == u"Undo"_s || tip == u"Redo"_s)
                step.history = true;
            clickButton(editing, tip);
            break;
        }
        case 14:
            if (heading)
                Q_EMIT heading->activated(next() % 3);
            break;
        case 15:
            key(target, Qt::Key_Delete);
            step = {from, selected ? to : to + 1, false, true};
            break;
        case 16:
            key(target, Qt::Key_A, Qt::ControlModifier);
            break;
        case 17:
            key(target, Qt::Key_Z, Qt::ControlModifier);
            step.history = true;
            break;
        case 18:
            key(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            step.history = true;
            break;
        case 19:
        case 20:
            inserted = kWords.at(next() % kWords.size()) + ((op & 0x80) ? u" "_s : QString());
            type(inserted);
            break;
        case 21:
        case 22: {
            const Paste &p = morePastes().at(next() % morePastes().size());
            auto *mime = new QMimeData;
            mime->setText(p.text);
            if (!p.html.isEmpty()) {
                mime->setHtml(p.html);
                inserted = p.text;
            } else {
                QTextDocument read;
                readMarkdown(read, p.text);
                inserted = read.toPlainText();
            }
            paste(mime);
            break;
        }
        case 23: {
            // A click into a table's cell; with the high bit, a drag over the cell's text.
            const std::vector<QTextTable *> tables = tablesOf(editor->document());
            const uint8_t which = next();
            const uint8_t where = next();
            if (tables.empty())
                break;
            QTextTable *table = tables[which % tables.size()];
            const QTextTableCell cell = table->cellAt(where % table->rows(), (where / 16) % table->columns());
            QTextCursor c = cell.lastCursorPosition();
            if (op & 0x80)
                c.setPosition(cell.firstCursorPosition().position(), QTextCursor::KeepAnchor);
            editor->setTextCursor(c);
            break;
        }
        case 24:
        case 25: {
            // A drag with the mouse, from one place of the document to another, over any blocks between.
            const int length = editor->document()->characterCount() - 1;
            const int a = length * next() / 255;
            const int b = length * next() / 255;
            QTextCursor c(editor->document());
            c.setPosition(a);
            c.setPosition(b, QTextCursor::KeepAnchor);
            editor->setTextCursor(c);
            break;
        }
        case 26: {
            // The whole document selected, then a button: the toolbar over every kind of block at once.
            key(target, Qt::Key_A, Qt::ControlModifier);
            const QString tip = kButtons.at(next() % kButtons.size());
            step.history = tip == u"Undo"_s || tip == u"Redo"_s;
            clickButton(editing, tip);
            break;
        }
        case 27:
        case 28:
            if (heading) {
                // The picker over the selection.
                key(target, Qt::Key_A, Qt::ControlModifier);
                Q_EMIT heading->activated(next() % 3);
            }
            break;
        case 29:
            if (!(op & 0x80)) {
                // Markdown dragged in from another program and dropped somewhere in the text.
                const QString text = pastes().at(next() % pastes().size());
                const int length = editor->document()->characterCount() - 1;
                QTextCursor c(editor->document());
                c.setPosition(length * next() / 255);
                const QPoint point = editor->cursorRect(c).center();
                const int dropAt = editor->cursorForPosition(point).position();
                if (drop(editor->viewport(), point, text) && !editor->isReadOnly()) {
                    QTextDocument read;
                    readMarkdown(read, text);
                    inserted = read.toPlainText();
                    at = {dropAt, dropAt};
                }
                break;
            }
            [[fallthrough]];
        case 30:
            if (op & 0x80) {
                // Right after an image, a word typed or markdown pasted.
                QList<int> images;
                const QString text = editor->document()->toPlainText();
                for (qsizetype k = 0; k < text.size(); ++k)
                    if (text.at(k) == QChar::ObjectReplacementCharacter)
                        images << int(k) + 1;
                const uint8_t which = next();
                const uint8_t what = next();
                if (images.isEmpty())
                    break;
                QTextCursor c(editor->document());
                c.setPosition(images.at(which % images.size()));
                editor->setTextCursor(c);
                at = {c.position(), c.position()};
                if (op % 32 == 29) {
                    inserted = kWords.at(what % kWords.size());
                    type(inserted);
                } else {
                    const QString pasted = pastes().at(what % pastes().size());
                    QTextDocument read;
                    readMarkdown(read, pasted);
                    inserted = read.toPlainText();
                    QApplication::clipboard()->setText(pasted);
                    key(target, Qt::Key_V, Qt::ControlModifier);
                }
                break;
            }
            [[fallthrough]];
        default:
            key(target, Qt::Key_Backspace, Qt::NoModifier);
            step = {selected ? from : from - 1, to, false, true};
            break;
        }
        if (!inserted.isEmpty()) {
            // Typing or pasting goes in at the caret, in place of the selection: a word it lands in is split.
            step = {at.first, at.second, false, at.first != at.second};
            step.onSelection = selected && at == std::pair{from, to};
            kept.after(editor->document(), step);
            // Typed over cells, the text goes into the emptied cell the caret stands in.
            int start = at.first;
            if (QTextTable *table = editor->textCursor().currentTable();
                overCells && step.onSelection && table)
                start = table->cellAt(editor->textCursor().position()).firstPosition();
            kept.add(editor->document(), start, editor->textCursor().position(), inserted);
        } else {
            step.onSelection = selected && step.deletes && step.from == from && step.to == to;
            kept.after(editor->document(), step);
        }
        // FUZZ_TRACE=1 shows the document after each step, to see which step made a finding's shape.
        static const bool trace = qEnvironmentVariableIsSet("FUZZ_TRACE");
        if (trace)
            std::fprintf(stderr, "== step %d (op %d), cursor at %d\n%s\n-- depths\n%s\n", ops, op % 32,
                         editor->textCursor().position(), qPrintable(markdown::describe(*editor->document())),
                         qPrintable(markdown::describeDepths(*editor->document(), true)));
    }
}

// A section saved long opens in parts again, and the parts an editor has loaded depend on where it was
// scrolled: the whole of it is loaded (as Select All does) to be compared.
void openWhole(ReportSectionEditing &editing)
{
    if (!editing.hasMoreChunks())
        return;
    key(editing.editor()->viewport()->parentWidget(), Qt::Key_A, Qt::ControlModifier);
    key(editing.editor()->viewport()->parentWidget(), Qt::Key_Home, Qt::ControlModifier);
}

// The editor loads the next part a moment after what shows runs short (an emptied first part, a scroll to
// the end): the user's editor has loaded it by the time anything is compared. The sequence runs without an
// event loop, so the pending loads are let happen here.
void settle(ReportSectionEditing &editing)
{
    const QList<QTimer *> timers = editing.findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    for (int round = 0; round < 16; ++round) {
        QCoreApplication::processEvents();
        const auto pending =
            std::find_if(timers.begin(), timers.end(), [](QTimer *t) { return t->isActive(); });
        if (pending == timers.end())
            return;
        QEventLoop wait;
        QTimer::singleShot((*pending)->remainingTime() + 1, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

QString shown(QTextEdit *editor)
{
    return markdown::describe(*editor->document()) + u"\n--- text\n"_s + editor->document()->toPlainText();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // The editor is a widget: it needs the widget application, not the plain one of the other targets.
    static auto *app = new QApplication(argc, argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    ReportSectionEditing first(MarkdownSection{u"Findings"_s, section(data[0]), 0, {}});
    size_t i = 1;
    KeptWords kept;
    int ops = 0;
    drive(first, data, size, i, kept, ops);
    settle(first);
    const QString saved = first.assembledMarkdown();

    if (fuzz::checks("readonly")) {
        // While a save is out the editor is read-only: the same keys, pastes, drops, clicks and buttons again
        // (undo and redo among them), a part pending or not, change neither what it shows nor what it would
        // save.
        QTextEdit *editor = first.editor();
        editor->setReadOnly(true);
        const QString before = shown(editor);
        KeptWords ignored;
        int steps = 0;
        size_t again = 1;
        drive(first, data, size, again, ignored, steps);
        settle(first);
        const QString after = shown(editor);
        const QString text = first.assembledMarkdown();
        fuzz::check(after == before && text == saved, "a read-only editor does not change",
                    u"--- before\n"_s + before + u"\n--- after\n"_s + after + u"\n--- saved\n"_s + saved +
                        u"\n--- now\n"_s + text);
        editor->setReadOnly(false);
        settle(first);
    }
    openWhole(first);

    if (fuzz::checks("saved")) {
        const QString shownDocument = markdown::describe(*first.documentToSave());
        ReportSectionEditing reopened(MarkdownSection{u"Findings"_s, saved, 0, {}});
        openWhole(reopened);
        const QString back = markdown::describe(*reopened.documentToSave());
        fuzz::check(shownDocument == back, "a saved section opens as the editor showed it",
                    u"--- saved\n"_s + saved + u"\n--- shown\n"_s + shownDocument + u"\n--- opened\n"_s +
                        back);
        const QString again = reopened.assembledMarkdown();
        fuzz::check(again == saved, "saving the opened section gives the same text",
                    u"--- saved\n"_s + saved + u"\n--- again\n"_s + again);
    }

    if (fuzz::checks("depths")) {
        const std::unique_ptr<QTextDocument> shownDocument = first.documentToSave();
        ReportSectionEditing reopened(MarkdownSection{u"Findings"_s, saved, 0, {}});
        openWhole(reopened);
        const std::unique_ptr<QTextDocument> back = reopened.documentToSave();
        fuzz::check(markdown::describeDepths(*shownDocument) == markdown::describeDepths(*back),
                    "every block opens as deep as the editor showed it",
                    u"--- saved\n"_s + saved + u"\n--- shown\n"_s +
                        markdown::describeDepths(*shownDocument, true) + u"\n--- opened\n"_s +
                        markdown::describeDepths(*back, true));
    }

    if (fuzz::checks("kept")) {
        QTextDocument read;
        readMarkdown(read, saved);
        const QStringList missing = kept.missingFrom(read.toPlainText());
        fuzz::check(missing.isEmpty(), "the words typed or pasted are in the saved text",
                    u"--- missing\n"_s + missing.join(u' ') + u"\n--- saved\n"_s + saved);
    }

    if (fuzz::checks("history")) {
        QTextEdit *editor = first.editor();
        const QString before = shown(editor);
        // Only steps there are: a redo after an undo that had nothing to take back would bring back a step
        // the sequence itself undid.
        if (editor->document()->isUndoAvailable()) {
            clickButton(first, u"Undo"_s);
            clickButton(first, u"Redo"_s);
        }
        const QString once = shown(editor);
        fuzz::check(once == before, "an undo then a redo give back the document",
                    u"--- before\n"_s + before + u"\n--- after\n"_s + once);
        int undone = 0;
        for (; undone <= ops && editor->document()->isUndoAvailable(); ++undone)
            clickButton(first, u"Undo"_s);
        for (int k = 0; k < undone; ++k)
            clickButton(first, u"Redo"_s);
        const QString all = shown(editor);
        fuzz::check(all == before, "undoing every step then redoing them gives back the document",
                    u"--- before\n"_s + before + u"\n--- after\n"_s + all);
    }
    return 0;
}
