#include "core/app_config.h"
#include "presentation/components/chat/answer_message_item.h"
#include "presentation/components/chat/chat_markdown.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/markdown_view/markdown_view.h"

#include "ui/ui_test_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using Kind = ChatRowData::Kind;

// A citation into the configured document viewer.
QString citation()
{
    return u"[Records.pdf]("_s + AppConfig::instance().documentViewerUrl() +
           u"f1/3#file_id=f1&file_name=Records.pdf&page=3&snippet=Lumbar%20pain)"_s;
}

// What the window shows of a widget: the window's backing store, as last painted, not a fresh render.
QImage shownPixels(QWidget *widget)
{
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

ChatMessageListView *addList(test::UiTestWindow &window)
{
    auto *list = new ChatMessageListView();
    window.pageLayout->addWidget(list);
    list->setAnimationTimerEnabled(false);
    EXPECT_TRUE(test::waitUntil([&] { return list->isVisible() && list->viewport()->height() > 100; }));
    return list;
}

// A chat's rows: history, then a question whose answer streams in, then a second question in a row.
QList<QList<ChatRowData>> streamedSteps(const int *ids)
{
    const QString answer =
        u"The patient was first seen on 3 March. "_s + citation() +
        u"\n\nImaging confirmed a mild disc bulge and conservative treatment followed for six weeks, with "
        u"physiotherapy twice a week and pain relief as needed.\n\n| Date | Finding |\n|---|---|\n"
        u"| 2021-03-03 | Tenderness |\n| 2021-04-10 | Improved |\n\nThe last visit closed the case."_s;
    const ChatRowData q1{Kind::Question, &ids[0], u"Where was the patient seen first?"_s};
    const ChatRowData a1{Kind::Answer, &ids[1], u"At the clinic on Main Street."_s, false, true};
    const ChatRowData q2{Kind::Question, &ids[2], u"Summarise the treatment, with sources."_s};
    const ChatRowData research{Kind::Research, nullptr, u"Reading "_s + citation()};
    const ChatRowData replying{Kind::Replying, nullptr, {}};
    const auto a2 = [&](qsizetype size, bool final) {
        return ChatRowData{Kind::Answer, &ids[3], answer.left(size), !final, final};
    };
    const ChatRowData q3{Kind::Question, &ids[4], u"And the second visit?"_s};
    const auto a3 = [&](qsizetype size, bool final) {
        return ChatRowData{Kind::Answer, &ids[5], answer.left(size), !final, final};
    };
    return {
        {q1, a1},
        {q1, a1, q2, replying},
        {q1, a1, q2, research, replying},
        {q1, a1, q2, a2(120, false), replying},
        {q1, a1, q2, a2(260, false), replying},
        {q1, a1, q2, a2(answer.size(), true)},
        {q1, a1, q2, a2(answer.size(), true), q3, replying},
        {q1, a1, q2, a2(answer.size(), true), q3, a3(90, false), replying},
        {q1, a1, q2, a2(answer.size(), true), q3, a3(answer.size(), true)},
    };
}

// Every streamed step must look as a list built at once from the same messages: short content hangs from
// the bottom, so a new row moves all the others, and a tall list crosses over to scrolling midway.
TEST(ChatMessageListDrawing, EveryStreamedStepLooksLikeAFreshListOfTheSameMessages)
{
    for (const int height : {900, 420}) {
        for (const bool reportChat : {false, true}) {
            SCOPED_TRACE(testing::Message() << "height " << height << (reportChat ? " report" : " research"));
            test::UiTestWindow window({900, height});
            test::UiTestWindow reference({900, height});
            auto *list = addList(window);
            const AnswerMessageItem::Options options{.showActions = true, .offerAddToNewSection = reportChat};
            list->setAnswerOptions(options);
            int ids[6];
            ChatMessageListView *fresh = nullptr;
            const auto steps = streamedSteps(ids);
            for (qsizetype step = 0; step < steps.size(); ++step) {
                SCOPED_TRACE(testing::Message() << "step " << step);
                list->setRows(steps.at(step));
                // The reveal does not move on; the painted text catches up with what was received.
                list->advanceAnimations(0);

                delete fresh;
                fresh = new ChatMessageListView();
                fresh->setAnimationTimerEnabled(false);
                fresh->setAnswerOptions(options);
                reference.pageLayout->addWidget(fresh);
                ASSERT_TRUE(test::waitUntil([&] { return fresh->height() == list->height(); }));
                fresh->setRows(steps.at(step));
                // A scroll bar, when the rows need one, narrows the view.
                ASSERT_TRUE(
                    test::waitUntil([&] { return fresh->viewport()->size() == list->viewport()->size(); }));
                fresh->advanceAnimations(0);
                fresh->viewport()->repaint();
                const QImage expected = shownPixels(fresh->viewport());

                ASSERT_TRUE(test::waitUntil([&] { return shownPixels(list->viewport()) == expected; },
                                            std::chrono::milliseconds(1500)));
                // While the answer is revealed character by character, what shows is what a full paint
                // gives: only the last line of the text, and what moved, is painted again.
                if (step == 4) {
                    for (int tick = 0; tick < 40; ++tick) {
                        list->advanceAnimations(10);
                        ASSERT_TRUE(test::waitUntil(
                            [&] {
                                return shownPixels(list->viewport()) ==
                                       list->viewport()->grab().toImage().convertToFormat(
                                           QImage::Format_RGB32);
                            },
                            std::chrono::milliseconds(1500)))
                            << "tick " << tick;
                    }
                }
            }
        }
    }
}

// Counts the mouse presses that reach a widget (a parent that ends editing on a press would take the focus).
class PressCounter final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return QObject::eventFilter(watched, event);
    }
    int presses = 0;
};

class ChatSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = addList(window);
        rows = {
            {Kind::Question, &ids[0], u"Where was the patient seen first?"_s},
            {Kind::Answer, &ids[1], u"Alpha beta gamma.\n\nDelta epsilon zeta."_s, false, true},
            {Kind::Question, &ids[2], u"Second question"_s},
            {Kind::Answer, &ids[3], u"Eta theta iota."_s, false, true},
        };
        list->setRows(rows);
        list->setFocus();
        window.page->installEventFilter(&parentPresses);
        ASSERT_TRUE(test::waitUntil([&] { return list->rowRect(3).bottom() < list->viewport()->height(); }));
        QGuiApplication::clipboard()->clear();
    }
    // The mouse as a person drives it: the button stays down while the pointer moves.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }
    void drag(QPoint from, QPoint to)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    QPoint textStart(qsizetype row) const { return list->rowRect(row).topLeft() + QPoint(1, 6); }
    QPoint belowEverything() const { return {list->viewport()->width() / 2, list->viewport()->height() - 2}; }
    int highlightPixels()
    {
        const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb highlight = list->viewport()->palette().color(QPalette::Highlight).rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF);
        return count;
    }

    test::UiTestWindow window{{900, 700}};
    PressCounter parentPresses;
    ChatMessageListView *list = nullptr;
    int ids[5];
    QList<ChatRowData> rows;
};

TEST_F(ChatSelectionTest, DraggingAcrossMessagesSelectsInReadingOrderAndCtrlCCopiesIt)
{
    const QString expected =
        u"Alpha beta gamma.\n\nDelta epsilon zeta.\n\nSecond question\n\nEta theta iota."_s;
    EXPECT_EQ(highlightPixels(), 0);
    // Downwards and upwards select the same text.
    for (const bool downwards : {true, false}) {
        if (downwards)
            drag(textStart(1), belowEverything());
        else
            drag(belowEverything(), textStart(1));
        EXPECT_TRUE(list->hasSelection());
        EXPECT_EQ(list->selectedText(), expected);
    }
    // Painted in the theme's selection colour.
    EXPECT_GT(highlightPixels(), 100);
    // The list keeps its presses, and with them the focus that Ctrl+C needs.
    EXPECT_EQ(parentPresses.presses, 0);

    // Messages arriving under it leave the selection where it was.
    rows << ChatRowData{Kind::Question, &ids[4], u"Third?"_s};
    list->setRows(rows);
    EXPECT_EQ(list->selectedText(), expected);

    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // Another conversation: the selected messages are gone, and so is the selection.
    int other[2];
    list->setRows({{Kind::Question, &other[0], u"Another question"_s},
                   {Kind::Answer, &other[1], u"Another answer."_s, false, true}});
    EXPECT_FALSE(list->hasSelection());
    EXPECT_EQ(list->selectedText(), QString());
    list->setRows(rows);
    drag(textStart(1), belowEverything());

    // A plain click ends the selection.
    send(QEvent::MouseButtonPress, textStart(0), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, textStart(0), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(list->hasSelection());
    EXPECT_EQ(highlightPixels(), 0);
}

TEST_F(ChatSelectionTest, DoubleClickSelectsAWordAndShiftClickExtendsToThePointer)
{
    send(QEvent::MouseButtonPress, textStart(1), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, textStart(1), Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, textStart(1), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, textStart(1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list->selectedText(), u"Alpha"_s);

    // From the word's start to wherever the shift-click lands.
    send(QEvent::MouseButtonPress, textStart(3), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, textStart(3), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedText(), u"Alpha beta gamma.\n\nDelta epsilon zeta.\n\nSecond question"_s);
}

TEST_F(ChatSelectionTest, TheContextMenuCopiesTheSelectionAndIsGreyWithoutOne)
{
    const auto openMenu = [&]() -> QMenu * {
        QContextMenuEvent event(QContextMenuEvent::Mouse, textStart(1),
                                list->viewport()->mapToGlobal(textStart(1)));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = list->findChild<QMenu *>();
        return menu && menu->actions().contains(list->copyAction()) ? menu : nullptr;
    };
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(list->copyAction()->text(), u"Copy"_s);
    EXPECT_FALSE(list->copyAction()->isEnabled());
    menu->close();
    ASSERT_TRUE(test::waitUntil([&] { return list->findChild<QMenu *>() == nullptr; }));

    drag(textStart(3), belowEverything());
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(list->copyAction()->isEnabled());
    list->copyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Eta theta iota."_s);
    menu->close();
}

TEST_F(ChatSelectionTest, AClickOnALinkOpensItButADragFromItOnlySelects)
{
    QStringList opened;
    list->setOnLink([&](const QString &href) { opened << href; });
    rows[3].text = u"See "_s + citation() + u" for the details."_s;
    list->setRows(rows);
    const auto link = list->findHit(3, ChatMessageItem::Hit::Link);
    ASSERT_TRUE(link.has_value());
    drag(*link, belowEverything());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(list->selectedText().endsWith(u"pdf for the details."_s))
        << list->selectedText().toStdString();
    send(QEvent::MouseButtonPress, *link, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, *link, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(AppConfig::instance().documentViewerUrl() + u"f1/3#"_s));
}

TEST(ChatMessageListTooltips, CitationsInProgressTextAndAnswersNameFilePageAndSnippet)
{
    test::UiTestWindow window({900, 600});
    auto *list = addList(window);
    int ids[2];
    list->setRows({
        {Kind::Answer, &ids[0], u"Answer citing "_s + citation(), false, true},
        {Kind::Research, &ids[1], u"Reading "_s + citation()},
    });
    for (const qsizetype row : {0, 1}) {
        SCOPED_TRACE(row);
        const auto point = list->findHit(row, ChatMessageItem::Hit::Link);
        ASSERT_TRUE(point.has_value());
        const auto hit = list->item(row)->hitAt(list->rowRect(row), *point);
        EXPECT_TRUE(hit.tooltip.contains(u"Records.pdf (Page 3)"_s)) << hit.tooltip.toStdString();
        EXPECT_TRUE(hit.tooltip.contains(u"Lumbar pain"_s)) << hit.tooltip.toStdString();
    }
}

// A reply may name any path as an image (a device that never ends, a private file): nothing is read.
TEST(ChatMarkdownReading, ImagesNamedByTheServiceAreNeverLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"scan.png"_s);
    QImage image(300, 500, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    const QStringList texts{u"![scan]("_s + path + u")"_s, u"Text\n\n<img src=\""_s + path + u"\">"_s,
                            u"![scan](file://"_s + path + u")"_s};
    for (const QString &markdown : texts) {
        SCOPED_TRACE(markdown.toStdString());
        ChatMarkdown chat;
        chat.setTextWidth(600);
        chat.setText(markdown);
        // A loaded picture would be 500 pixels tall.
        EXPECT_LT(chat.height(), 100);
        QImage canvas(600, 600, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        chat.paint(painter, {0, 0}, QRectF(0, 0, 600, 600));
        painter.end();
        EXPECT_NE(canvas.pixel(10, 10), QColor(Qt::red).rgb());
        // Report sections read service text the same way.
        QTextDocument section;
        MarkdownView::loadMarkdown(section, markdown);
        section.setTextWidth(600);
        EXPECT_LT(section.size().height(), 100);
    }
}

// While an answer streams, each step parses the line being written, not the table or list above it; the
// finished answer reads as a fresh parse of the whole text.
TEST(ChatMarkdownReading, AGrowingTextParsesOnlyItsUnfinishedLine)
{
    QString text = u"Findings follow.\n\n| Date | Finding |\n|---|---|\n"_s;
    for (int row = 0; row < 12; ++row)
        text += u"| 2021-03-%1 | Tenderness at L4-L5, range of motion limited |\n"_s.arg(row + 10);
    text += u"- first point of the summary\n- second point, which goes on for a while"_s;
    ChatMarkdown growing;
    growing.setTextWidth(600);
    const qsizetype start = text.indexOf(u"- second");
    growing.setText(text.left(start), true);
    growing.takeParsedCharacters();
    for (qsizetype end = start + 1; end <= text.size(); ++end) {
        growing.setText(text.left(end), true);
        EXPECT_LE(growing.takeParsedCharacters(), end - start) << end;
    }
    growing.setText(text, false);
    ChatMarkdown fresh;
    fresh.setTextWidth(600);
    fresh.setText(text);
    EXPECT_EQ(growing.height(), fresh.height());
    EXPECT_EQ(growing.textBetween(0, growing.length()), fresh.textBetween(0, fresh.length()));
}

// Words typed on at the end of a line are added without a parse; every step still looks as a fresh parse
// of the same text (emphasis, links, headings and code closing or going on).
TEST(ChatMarkdownReading, AGrowingTextLooksLikeAFreshParseAtEveryStep)
{
    const QString text = u"### Findings of the visit\n\nSeen on **3 March 2021** at "_s + citation() +
                         u" and then, later, `twice` with _some_ relief, see www.example.com or 1. that\n"
                         u"- a list item that goes on\n- another"_s;
    const auto render = [](const ChatMarkdown &markdown) {
        QImage image(420, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        markdown.paint(painter, {0, 0}, QRectF(0, 0, 420, 300));
        return image;
    };
    ChatMarkdown growing;
    growing.setTextWidth(420);
    for (qsizetype end = 1; end <= text.size(); ++end) {
        growing.setText(text.left(end), true);
        ChatMarkdown fresh;
        fresh.setTextWidth(420);
        fresh.setText(text.left(end), true);
        ASSERT_EQ(growing.height(), fresh.height()) << end;
        ASSERT_EQ(render(growing), render(fresh)) << text.left(end).toStdString();
    }
}

} // namespace
} // namespace vesparo
