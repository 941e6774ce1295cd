// Files dragged from the desktop onto the chat input: it takes no files, so the program they came from
// never hears a move and no path is typed into the question; text is still dropped as text.
#include "presentation/components/chat/chat_input_field.h"

#include "ui/drag_events.h"
#include "ui/ui_test_window.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

TEST(ChatInputDrop, FilesAreRefusedAndTextIsTyped)
{
    UiTestWindow ui;
    auto *input = new ChatInputField();
    ui.pageLayout->addWidget(input);
    ASSERT_TRUE(waitUntil([&] { return input->isVisible(); }));
    QWidget *target = input->textArea()->viewport();
    const QPoint at = target->rect().center();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"scan.pdf"_s);

    for (const auto &offer : {kOfferCopy, kOfferAllProposingMove, kOfferAllProposingLink}) {
        SCOPED_TRACE(offer.name);
        DraggedFiles files({path});
        EXPECT_FALSE(dragEnter(target, at, &files, offer).accepted);
        EXPECT_FALSE(dragMove(target, at, &files, offer).accepted);
        const auto dropped = dropOn(target, at, &files, offer);
        EXPECT_FALSE(dropped.accepted);
        EXPECT_EQ(dropped.action, Qt::IgnoreAction);
        EXPECT_EQ(input->textArea()->toPlainText(), QString());
    }

    QMimeData text;
    text.setText(u"what does page 4 say"_s);
    ASSERT_TRUE(dragEnter(target, at, &text, kOfferCopy).accepted);
    dragMove(target, at, &text, kOfferCopy);
    EXPECT_TRUE(dropOn(target, at, &text, kOfferCopy).accepted);
    EXPECT_EQ(input->textArea()->toPlainText(), u"what does page 4 say"_s);
}

} // namespace
} // namespace vesparo::test
