// The heading picker's open list, as drawn: its choices line up, the current one too.

#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/my_light_theme.h"

#include "support/test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Where the text of a row of the open list begins: its leftmost dark pixel.
int textStart(const QImage &image, const QRect &row)
{
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 140)
                return x;
    return -1;
}

TEST(SectionEditorHeadingPicker, TheOpenListDrawsEveryChoiceAtTheSamePlace)
{
    kMyLightTheme.apply();
    ReportSectionEditing editing(MarkdownSection{u"Findings"_s, u"Some text."_s, 0, {}});
    editing.resize(900, 500);
    editing.show();
    auto *picker = editing.findChild<QComboBox *>();
    ASSERT_TRUE(picker);
    // The current choice is "Normal text", the one that was drawn apart.
    ASSERT_EQ(picker->currentText(), u"Normal text"_s);
    picker->showPopup();
    QAbstractItemView *list = picker->view();
    ASSERT_TRUE(test::waitUntil([&] { return list->isVisible(); }));
    const QImage shown = list->viewport()->grab().toImage();
    QList<int> starts;
    for (int row = 0; row < picker->count(); ++row) {
        const QRect rect = list->visualRect(picker->model()->index(row, 0));
        starts << textStart(shown, rect.intersected(shown.rect()));
    }
    ASSERT_EQ(starts.size(), 3);
    EXPECT_GT(starts.at(0), 0);
    EXPECT_EQ(starts.at(2), starts.at(0))
        << "Heading 2 at " << starts.at(0) << ", Normal text at " << starts.at(2);
    EXPECT_EQ(starts.at(1), starts.at(0));
    picker->hidePopup();
}

} // namespace
} // namespace vesparo
