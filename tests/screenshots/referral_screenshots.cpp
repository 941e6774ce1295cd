// The referral window's programme, menu and history at a wide and a narrow width, for a look by eye:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='*ReferralShots*'
#include "support/screenshots.h"
#include "ui/subscription/referral_fixture.h"

#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::referral;

// The window fixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base a second time.
class ReferralShots : public test::ReferralWindowFixture, public ::testing::WithParamInterface<int> {};

// The repository is filled before the window opens, so the data is there from the first request.
TEST_P(ReferralShots, Screens)
{
    repo->codes = {{u"o1"_s, u"Whitfield & Ortega LLP"_s, u"REF-A1"_s},
                   {u"o2"_s, u"Harbor Medical Review"_s, u"REF-B2"_s}};
    repo->history = {referral(u"o1"_s, u"Whitfield & Ortega LLP"_s, u"Jordan Blake"_s),
                     referral(u"o2"_s, u"Harbor Medical Review"_s, u"Priya Shah"_s),
                     referral(u"o1"_s, u"Whitfield & Ortega LLP"_s, u"Sam Okafor"_s)};
    auto *w = open(GetParam());
    // Uses the test's parameter for the suffix, as in referral_menu_800, rather than measuring the
    // window.
    const auto shoot = [&](const QString &name) {
        test::saveScreenshot(ui->window.get(), name + u'_' + QString::number(GetParam()));
    };
    shoot(u"referral_programme"_s);
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return w->menuAnchor()->isOpen(); }));
    shoot(u"referral_menu"_s);
    // Closed first so that the menu does not cover the history in the next picture.
    w->menuAnchor()->close();
    w->showHistory();
    // Two of the three history entries belong to o1, the first organization, and one to o2. The
    // wait ends only at exactly two rows, so changing the entries above means changing this count
    // too.
    ASSERT_TRUE(test::waitUntil([&] { return w->historyTable()->model()->rowCount() == 2; }));
    shoot(u"referral_history"_s);
}

INSTANTIATE_TEST_SUITE_P(Widths, ReferralShots, ::testing::Values(1280, 800));

} // namespace
} // namespace vesparo
