#include "presentation/home/content_area/report_detail/report_title.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(ReportTitleFitting, ANameTooLongForTheRoomEndsInAnEllipsisAndShowsWholeInItsTooltip)
{
    const QString name =
        u"Medical Chronology of John Carter from the Emergency Visit to the Last Follow-up"_s;
    ReportTitle title;
    title.show();
    title.setName(name);
    title.resize(title.fontMetrics().horizontalAdvance(name) / 2, 30);
    ASSERT_TRUE(title.text().endsWith(QChar(0x2026))) << title.text().toStdString();
    EXPECT_TRUE(name.startsWith(title.text().chopped(1)));
    EXPECT_LE(title.fontMetrics().horizontalAdvance(title.text()), title.contentsRect().width());
    EXPECT_EQ(title.toolTip(), name);

    // Room enough again: the whole name, no tooltip.
    title.resize(title.fontMetrics().horizontalAdvance(name) + 10, 30);
    EXPECT_EQ(title.text(), name);
    EXPECT_TRUE(title.toolTip().isEmpty());

    // A larger font is fitted again. The font may be sized in points or in pixels (the theme's are), so
    // it is doubled in what it shows as.
    QFont larger = title.font();
    larger.setPixelSize(QFontInfo(larger).pixelSize() * 2);
    title.setFont(larger);
    EXPECT_TRUE(title.text().endsWith(QChar(0x2026)));
}

} // namespace
} // namespace vesparo
