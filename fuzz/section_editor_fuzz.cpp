// The section editor as a user drives it: the bytes are keys, pastes and toolbar buttons on the editor's
// document. What Save writes opens again as the editor showed it, and saves again to the same text.

#include "fuzz_support.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/markdown_describe.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolButton>

#include <cstdio>

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {

// Words and the characters markdown reads as syntax.
constexpr char16_t kTyped[] = u"ab Z1.*_`#>-[]x\\|!()~:";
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

void drive(ReportSectionEditing &editing, const uint8_t *data, size_t size)
{
    QTextEdit *editor = editing.editor();
    QWidget *target = editor->viewport()->parentWidget();
    auto *heading = editing.findChild<QComboBox *>();
    size_t i = 0;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    for (int ops = 0; i < size && ops < 64; ++ops) {
        const uint8_t op = next();
        switch (op % 16) {
        case 0:
        case 1: {
            const int n = 1 + next() % 6;
            for (int k = 0; k < n; ++k) {
                const QChar c(kTyped[next() % (std::size(kTyped) - 1)]);
                key(target, c == u' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
            }
            break;
        }
        case 2:
            key(target, Qt::Key_Return);
            break;
        case 3:
            key(target, Qt::Key_Return, Qt::ShiftModifier);
            break;
        case 4:
            key(target, Qt::Key_Backspace);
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
        case 11:
            QApplication::clipboard()->setText(pastes().at(next() % pastes().size()));
            key(target, Qt::Key_V, Qt::ControlModifier);
            break;
        case 12:
        case 13: {
            const QString tip = kButtons.at(next() % kButtons.size());
            for (auto *b : editing.findChildren<QToolButton *>())
                if (b->toolTip() == tip)
                    b->click();
            break;
        }
        case 14:
            if (heading)
                Q_EMIT heading->activated(next() % 3);
            break;
        case 15:
            key(target, Qt::Key_Delete);
            break;
        }
        // FUZZ_TRACE=1 shows the document after each step, to see which step made a finding's shape.
        static const bool trace = qEnvironmentVariableIsSet("FUZZ_TRACE");
        if (trace)
            std::fprintf(stderr, "== step %d (op %d), cursor at %d\n%s\n", ops, op % 16,
                         editor->textCursor().position(),
                         qPrintable(markdown::describe(*editor->document())));
    }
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
    ReportSectionEditing first(MarkdownSection{u"Findings"_s, u"# Findings"_s, 0, {}});
    drive(first, data, size);
    const QString saved = first.assembledMarkdown();
    const QString shown = markdown::describe(*first.documentToSave());

    ReportSectionEditing reopened(MarkdownSection{u"Findings"_s, saved, 0, {}});
    const QString back = markdown::describe(*reopened.documentToSave());
    fuzz::check(shown == back, "a saved section opens as the editor showed it",
                u"--- saved\n"_s + saved + u"\n--- shown\n"_s + shown + u"\n--- opened\n"_s + back);
    const QString again = reopened.assembledMarkdown();
    fuzz::check(again == saved, "saving the opened section gives the same text",
                u"--- saved\n"_s + saved + u"\n--- again\n"_s + again);
    return 0;
}
