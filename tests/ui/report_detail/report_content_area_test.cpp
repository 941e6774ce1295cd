// The action bar floats over the top right corner of the selected section: what the section shows first
// (its heading, or the rebuilding notice) never runs under it, however narrow the area and whatever the
// bar holds.
#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/report_content_area.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"

#include "support/test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using report_detail::ReportDetailLoadedState;

QRect rectIn(QWidget *top, QWidget *widget) { return {widget->mapTo(top, QPoint(0, 0)), widget->size()}; }

// The first line of the section's text, in `top`'s coordinates.
QRect firstLine(QWidget *top, MarkdownView *view)
{
    const QTextBlock first = view->document()->firstBlock();
    if (!first.layout() || first.layout()->lineCount() == 0)
        return {};
    QRectF line = first.layout()->lineAt(0).naturalTextRect();
    line.translate(view->document()->documentLayout()->blockBoundingRect(first).topLeft());
    return {view->viewport()->mapTo(top, line.topLeft().toPoint()), line.size().toSize()};
}

TEST(ReportContentAreaLayout, TheHeadingAndTheRebuildingNoticeStayClearOfTheActionBar)
{
    QWidget window;
    auto *area = new ReportContentArea({}, {}, &window);
    (new QHBoxLayout(&window))->addWidget(area);
    ReportDetailLoadedState state;
    state.markdownSections = {
        {u"Treatment Timeline"_s, u"# Treatment Timeline of the Whole Case\n\nThe visits in order."_s, 0, {}},
        {u"Providers"_s, u"# Providers\n\nBeing rebuilt."_s, 1, u"pending"_s}};
    state.selectedSectionIndex = 0;
    // Placed before it is on screen, as the page does on its first state.
    area->showState(state);
    window.resize(380, 500);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return area->actionBar()->isVisible(); }));

    // The bar grows after it was placed (the export menu comes with the report).
    auto *more = new QToolButton(area->actionBar());
    more->setText(u"Export the section"_s);
    area->actionBar()->exportSlot()->addWidget(more);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    auto *markdown = area->contentSection()->markdownView();
    for (const int width : {380, 700}) {
        SCOPED_TRACE(width);
        window.resize(width, 500);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect bar = rectIn(&window, area->actionBar());
        const QRect line = firstLine(&window, markdown);
        ASSERT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.intersects(bar)) << line.right() << " / " << bar.left();
    }

    state.selectedSectionIndex = 1;
    area->showState(state);
    QCoreApplication::processEvents();
    ASSERT_TRUE(area->contentSection()->isPendingShown());
    QLabel *notice = nullptr;
    for (auto *label : area->contentSection()->pendingNotice()->findChildren<QLabel *>()) {
        if (label->text() == u"Rebuilding Section..."_s)
            notice = label;
    }
    ASSERT_TRUE(notice);
    QCoreApplication::processEvents();
    EXPECT_FALSE(rectIn(&window, notice).intersects(rectIn(&window, area->actionBar())));
}

} // namespace
} // namespace vesparo
