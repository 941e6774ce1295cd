// Renders the cases page and its windows to PNG files for a look by eye. Runs only when
// VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='CasesScreenshots.*'
#include "presentation/components/access_control_item.h"
#include "presentation/components/access_control_window.h"
#include "presentation/home/cases/case_list_header_area.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "presentation/home/cases/filter_bar_mobile.h"
#include "presentation/home/cases/share_case_window.h"
#include "presentation/home/cases/share_item.h"

#include "support/screenshots.h"
#include "ui/cases/cases_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class CasesScreenshots : public test::CasesFixture, public ::testing::WithParamInterface<int> {
protected:
    // The window at rest: hover fades and opening windows have finished.
    void settle() { EXPECT_TRUE(test::waitForAnimations(ui->window.get())); }
    void closeTop()
    {
        if (auto *route = ui->host->topRoute())
            route->pop();
        ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
    }
};

TEST_P(CasesScreenshots, CasesPageAndWindows)
{
    const int width = GetParam();
    auto *page = open(width);
    // A case updated late in the evening (UTC) shows its UTC day.
    service.store().data().cases[0].dateUpdated = u"2025-03-07T23:30:00.000Z"_s;
    scope->caseListBloc()->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = true});
    // Queued, the forced reload keeps the holder busy until it has run: "not loading" alone holds before
    // it starts, and the picture would show its spinner.
    ASSERT_TRUE(test::waitUntil(
        [&] { return scope->caseListBloc()->isIdle() && caseList() && !caseList()->loading; }));
    ASSERT_GT(list()->caseModel()->rowCount(), 0);
    settle();
    // The pointer over the second row.
    if (!page->isNarrow()) {
        const QRect second = list()->visualRect(list()->caseModel()->index(1));
        QTest::mouseMove(list()->viewport(), second.center());
    }
    settle();
    screenshot(u"cases_page"_s);

    openRowMenu(u"case-carter"_s);
    screenshot(u"cases_row_menu"_s);
    QTest::keyClick(actions()->rowMenu(), Qt::Key_Escape);

    if (page->desktop()) {
        QTest::mouseClick(page->desktop()->filterBar()->filterButton(), Qt::LeftButton);
        settle();
        screenshot(u"cases_filter_menu"_s);
        QTest::keyClick(ui->window.get(), Qt::Key_Escape);
        QTest::mouseClick(page->desktop()->filterBar()->newCaseButton(), Qt::LeftButton);
    } else {
        QTest::mouseClick(page->mobile()->filterBar()->filterButton(), Qt::LeftButton);
        settle();
        screenshot(u"cases_sort_sheet"_s);
        closeTop();
        QTest::mouseClick(page->mobile()->filterBar()->newCaseButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(test::waitUntil([&] { return top<CreateCaseWindow>() != nullptr; }));
    settle();
    screenshot(u"create_case_window"_s);
    QTest::mouseClick(top<CreateCaseWindow>()->createButton(), Qt::LeftButton);
    settle();
    screenshot(u"create_case_window_required"_s);
    closeTop();

    openRowMenu(u"case-kim"_s);
    QTest::mouseClick(entry(actions()->rowMenu(), u"Share"_s), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return top<ShareCaseWindow>() != nullptr; }));
    auto *share = top<ShareCaseWindow>();
    // Kim's invitee without an account, a person and a group.
    share->emailField()->setText(u"sam@demo.vesparo.test"_s);
    ASSERT_TRUE(test::waitUntil([&] { return share->shareButton()->isEnabled(); }));
    QTest::mouseClick(share->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return share->grantees()->rowCount() == 2; }));
    share->setKind(PermissionType::group);
    ASSERT_TRUE(test::waitUntil([&] { return share->groupChooser()->count() > 0; }));
    share->groupChooser()->setCurrentIndex(0);
    Q_EMIT share->groupChooser()->activated(0);
    ASSERT_TRUE(test::waitUntil([&] { return share->shareButton()->isEnabled(); }));
    QTest::mouseClick(share->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return share->grantees()->rowCount() == 3; }));
    share->setKind(PermissionType::user);
    share->emailField()->setText(u"colleague@firm"_s);
    settle();
    screenshot(u"share_case_window"_s);

    share->openAccessControl(0);
    ASSERT_TRUE(test::waitUntil([&] { return top<AccessControlWindow>() != nullptr; }));
    settle();
    screenshot(u"access_control_window"_s);
    auto *documents = top<AccessControlWindow>()->item(FeatureType::document);
    QTest::mouseClick(documents->levelButton(), Qt::LeftButton);
    settle();
    screenshot(u"access_control_menu"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, CasesScreenshots, ::testing::Values(1280, 800, 400));

} // namespace
} // namespace vesparo
