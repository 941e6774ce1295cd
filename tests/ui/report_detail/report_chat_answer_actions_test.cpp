// The answers' actions follow the access the chat learns after they are placed: a report chat built
// again shows its history first and hears the user's access next.
#include "presentation/components/chat/chat_message_list_view.h"

#include "support/test_support.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(ReportChatAnswerActions, AddToNewSectionFollowsTheAccessSetAfterTheAnswersArePlaced)
{
    QWidget window;
    auto *list = new ChatMessageListView(&window);
    (new QVBoxLayout(&window))->addWidget(list);
    window.resize(900, 600);
    window.show();
    list->setAnimationTimerEnabled(false);
    ASSERT_TRUE(test::waitUntil([&] { return list->isVisible() && list->viewport()->height() > 100; }));
    list->setAnswerOptions({.showActions = true, .offerAddToNewSection = true});
    int id = 0;
    const QList<ChatRowData> rows{{ChatRowData::Kind::Answer, &id, u"An answer."_s, false, true}};
    list->setRows(rows);
    ASSERT_TRUE(list->findHit(0, ChatMessageItem::Hit::AddToNewSection));

    for (const bool canWrite : {false, true}) {
        SCOPED_TRACE(canWrite);
        list->setAnswerOptions(
            {.showActions = true, .offerAddToNewSection = true, .addToNewSectionEnabled = canWrite});
        // The same rows again, as the next state brings them: nothing to rebuild.
        list->setRows(rows);
        EXPECT_EQ(list->findHit(0, ChatMessageItem::Hit::AddToNewSection).has_value(), canWrite);
        const auto copy = list->findHit(0, ChatMessageItem::Hit::Copy);
        ASSERT_TRUE(copy);
        const QPoint add = *copy + QPoint(AnswerMessageItem::kActionSize + AnswerMessageItem::kActionGap, 0);
        const auto hit = list->item(0)->hitAt(list->rowRect(0), add);
        EXPECT_EQ(hit.kind, canWrite ? ChatMessageItem::Hit::AddToNewSection : ChatMessageItem::Hit::None);
        EXPECT_EQ(hit.tooltip, canWrite ? u"Add To New Section"_s : u"Read Access Only"_s);
    }
}

} // namespace
} // namespace vesparo
