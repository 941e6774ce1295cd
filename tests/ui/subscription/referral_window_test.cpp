// The referral window over a test window, with its codes and history from a fake repository or from the
// demo service; the browser is a fake.
#include "bloc/referral/referral_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "data/repositories/referral_repository.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/home/home_menu/referral/referral_share.h"
#include "presentation/home/home_menu/referral/referral_window.h"
#include "presentation/overlay/snack_bar.h"

#include "ui/subscription/referral_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::referral;

class ReferralWindowTest : public test::ReferralWindowFixture {};

// With a single code there is nothing to choose, so copy and share act on the first click and no
// menu opens. Opening the window also clears the pop-up flag and stores a time for the next
// pop-up.
TEST_F(ReferralWindowTest, OneCodeIsUsedAtOnceAndOpeningPutsThePopUpOff)
{
    // The "&" and the space would both break a link if left unencoded, which the share check below
    // relies on.
    repo->codes = {{u"org-demo"_s, u"Whitfield & Ortega LLP"_s, u"REF-A&B 1"_s}};
    auto *w = open();
    // Both effects are polled for, as they may land after open() has returned.
    ASSERT_TRUE(test::waitUntil([&] {
        return !scope->uiBloc()->flags().shouldPopupReferral && preferences->getNextReferralPopupTime();
    }));
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    EXPECT_FALSE(w->menuAnchor()->isOpen());
    EXPECT_EQ(QApplication::clipboard()->text(), u"REF-A&B 1"_s);
    ASSERT_TRUE(ui->host->currentSnackBar());
    EXPECT_EQ(ui->host->currentSnackBar()->text(), u"Your referral code is copied to clipboard"_s);

    QTest::mouseClick(w->shareButton(ReferralShareTarget::twitter), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), u"twitter.com"_s);
    // The code appears twice in the shared text: plainly in the sentence and encoded in the link
    // that ends it. Decoding the query removes only the outer layer, so the inner link must still
    // read REF-A%26B%201. A link encoded once too few would show a bare "&" here.
    const QString text = QUrlQuery(opened[0]).queryItemValue(u"text"_s, QUrl::FullyDecoded);
    EXPECT_TRUE(text.contains(u"REF-A&B 1 to get $100 off"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"?referral_code=REF-A%26B%201"_s)) << text.toStdString();
}

// At 800 pixels the window must cover the test window exactly. The same window is then widened to
// 1280, which shows that the layout follows a resize and is not fixed at opening.
TEST_F(ReferralWindowTest, BelowEightHundredSeventyPixelsItFillsTheWindow)
{
    repo->codes = {{u"org-demo"_s, u"Whitfield & Ortega LLP"_s, u"REF-1"_s}};
    auto *w = open(800);
    // Lets pending layout and resize events run, so that the geometry read next is settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(QRect(w->mapTo(ui->window.get(), QPoint(0, 0)), w->size()), ui->window->rect());
    ui->window->resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_LT(w->width(), 1280) << "a wide window keeps the dialog's margins";
    EXPECT_GT(w->mapTo(ui->window.get(), QPoint(0, 0)).y(), 0);
}

// Repeats the setup by hand because open() waits until the codes are ready, and this test needs
// the moment before that. The presses follow show() with no wait between them.
TEST_F(ReferralWindowTest, ButtonsDoNothingWhileTheCodesLoad)
{
    signInAs(local::demoAccount());
    startSignedIn();
    ui = std::make_unique<test::UiTestWindow>();
    repo->codes = {{u"o1"_s, u"Alpha"_s, u"A1"_s}};
    auto c = makeReferralWindowContext(*scope);
    c.makeRepository = [this] { return repo; };
    c.openUrl = [this](const QUrl &url) {
        opened << url;
        return true;
    };
    ReferralWindow::show(ui->page, std::move(c));
    auto *w = qobject_cast<ReferralWindow *>(ui->host->topRoute()->content());
    // A known text on the clipboard makes a copy that should not happen visible as a change.
    QApplication::clipboard()->setText(u"before"_s);
    w->pressShare(ReferralShareTarget::facebook);
    w->pressCopy();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);
    EXPECT_FALSE(w->copyButton()->property("ready").toBool());
}

// With several codes the first click only opens the menu, and the link opens once an organization
// is picked. The chosen code must be that of the picked entry, B2 for Beta, and not the first in
// the list.
TEST_F(ReferralWindowTest, SeveralCodesOpenAMenuOfOrganizations)
{
    repo->codes = {
        {u"o1"_s, u"Alpha"_s, u"A1"_s}, {u"o2"_s, u"Beta"_s, u"B2"_s}, {u"o3"_s, QString(), u"C3"_s}};
    auto *w = open();
    QTest::mouseClick(w->shareButton(ReferralShareTarget::linkedin), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return w->menuAnchor()->isOpen(); }));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(menuEntry(w, u"Alpha"_s));
    ASSERT_TRUE(menuEntry(w, u"Beta"_s));
    QTest::mouseClick(menuEntry(w, u"Beta"_s), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // The referral link is itself a query value of the share address, so its "=" is encoded:
    // referral_code=B2 appears as referral_code%3DB2.
    EXPECT_TRUE(opened[0].toString(QUrl::FullyEncoded).contains(u"referral_code%3DB2"_s));
    EXPECT_EQ(opened[0].path(), u"/sharing/share-offsite/"_s);
}

// At a wide window the menu of organizations shows each whole name; at a narrow one a name too long for
// the window ends in "…" rather than being cut at the menu's edge.
class ReferralMenuTest : public test::ReferralWindowFixture, public ::testing::WithParamInterface<int> {};

// Runs once for each width. Two codes are needed, since a single one would be copied at once
// without a menu.
TEST_P(ReferralMenuTest, ShowsWholeNamesWhereThereIsRoomAndElidesWhereThereIsNot)
{
    const QString longName =
        u"Northwest Medical Record Review Partners of the Pacific Coast and Mountain States LLP"_s;
    repo->codes = {{u"o1"_s, longName, u"A1"_s}, {u"o2"_s, u"Beta"_s, u"B2"_s}};
    auto *w = open(GetParam());
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return w->menuAnchor()->isOpen(); }));
    auto *entry = menuEntry(w, longName);
    ASSERT_TRUE(entry);
    auto *label = entry->findChild<QLabel *>();
    ASSERT_TRUE(label);
    auto *menu = w->menuAnchor()->menu();
    // An open menu need not be laid out yet, so the test waits for the label to be visible and
    // runs pending events before it measures.
    ASSERT_TRUE(test::waitUntil([&] { return menu->isVisible() && label->isVisible(); }));
    QCoreApplication::processEvents();
    // The menu's corner is mapped to the test window's coordinates, so the two rectangles can be
    // compared directly.
    const QRect inWindow(menu->mapTo(ui->window.get(), QPoint(0, 0)), menu->size());
    EXPECT_TRUE(ui->window->rect().contains(inWindow)) << "the menu stays inside the window";
    // Measures the text as the label now holds it, elided or not, against the width inside the
    // label's margins.
    const int room = label->contentsRect().width();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), room) << "nothing of it is clipped";
    if (GetParam() == 1280) {
        EXPECT_EQ(label->text(), longName) << "a wide window has room for the whole name";
    } else {
        const QString shown = label->text();
        ASSERT_TRUE(shown.endsWith(u"…"_s)) << shown.toStdString();
        // The ellipsis is one character, so dropping it must leave an exact beginning of the name:
        // "Northwest Med…" would leave "Northwest Med". The length check after it rules out a
        // label cut down to almost nothing.
        EXPECT_TRUE(longName.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_GT(shown.size(), 20) << "it uses the room there is";
        EXPECT_EQ(label->toolTip(), longName);
    }
    // The short name beside it is whole either way.
    EXPECT_EQ(menuEntry(w, u"Beta"_s)->findChild<QLabel *>()->text(), u"Beta"_s);
}

// The width becomes the end of each test's name, such as /470, so a failure tells which layout
// broke.
INSTANTIATE_TEST_SUITE_P(Widths, ReferralMenuTest, ::testing::Values(1280, 470),
                         [](const auto &instance) { return std::to_string(instance.param); });

// Three referrals fall into two organizations. Alpha is shown first with two rows, Jordan and Sam,
// although Priya's entry for Beta stands between them in the list; picking Beta leaves one row.
TEST_F(ReferralWindowTest, HistoryGroupsByOrganization)
{
    repo->codes = {{u"o1"_s, u"Alpha"_s, u"A1"_s}};
    repo->history = {referral(u"o1"_s, u"Alpha"_s, u"Jordan"_s), referral(u"o2"_s, u"Beta"_s, u"Priya"_s),
                     referral(u"o1"_s, u"Alpha"_s, u"Sam"_s)};
    auto *w = open();
    w->showHistory();
    EXPECT_EQ(w->title()->text(), u"Referral History"_s);
    ASSERT_TRUE(test::waitUntil([&] { return w->historyTable()->model()->rowCount() == 2; }));
    EXPECT_EQ(w->historyTable()->model()->index(0, 0).data().toString(), u"2024/03/02"_s);
    EXPECT_EQ(w->historyTable()->model()->index(1, 1).data().toString(), u"Sam"_s);
    EXPECT_FALSE(w->organizationBox()->isHidden());
    EXPECT_EQ(w->organizationBox()->count(), 2);
    // Emits the box's signal directly, as if the user had picked the second entry, without opening
    // its list.
    w->organizationBox()->activated(1);
    EXPECT_EQ(w->historyTable()->model()->rowCount(), 1);
    EXPECT_EQ(w->selectedOrganization(), u"o2"_s);

    // Back and again: the held history is shown again, the first organization selected.
    QTest::mouseClick(w->backButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isHistoryShown());
    w->showHistory();
    // The pause has to be under way before the clock is moved; advancing earlier would spend the
    // 100 ms before anything waited for it.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<referral::ReferralLoadedState>(&w->bloc()->state());
        return s && s->loadingHistory;
    }));
    clock->advance(std::chrono::milliseconds(100)); // held history: no second request, only the pause
    // Beta was selected on leaving, so finding o1 here shows that the selection was reset.
    ASSERT_TRUE(test::waitUntil([&] { return w->bloc()->isIdle() && w->selectedOrganization() == u"o1"_s; }));
}

// The width of the text a box's own painting has room for.
int nameRoom(QComboBox *box)
{
    // The option is filled by hand because the box's own initStyleOption is protected. Whether the
    // box is editable or framed can change the rectangle the style returns, so both are copied
    // from the box.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = box->currentText();
    option.frame = box->hasFrame();
    return box->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
        .width();
}

// Opens wide, where the box takes its full preferred width, then narrows the same window to 470,
// where the box has to shrink to stay inside its parent.
TEST_F(ReferralWindowTest, TheOrganizationBoxShowsWholeNamesWhereThereIsRoomAndFitsWhereThereIsNot)
{
    const QString longName = u"Whitfield & Ortega Medical Record Review Partners of North America LLP"_s;
    repo->codes = {{u"o1"_s, longName, u"A1"_s}};
    repo->history = {referral(u"o1"_s, longName, u"Jordan"_s), referral(u"o2"_s, u"Beta"_s, u"Priya"_s)};
    auto *w = open(1280);
    w->showHistory();
    // One row is expected, as the first organization has a single referral and the other belongs
    // to Beta.
    ASSERT_TRUE(test::waitUntil([&] { return w->historyTable()->model()->rowCount() == 1; }));
    auto *box = w->organizationBox();
    ASSERT_TRUE(test::waitUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(box->currentText(), longName);
    // The box asked for the room of its longest name when it was filled; the layout gives it on its turn.
    ASSERT_TRUE(test::waitUntil([&] { return box->width() == box->sizeHint().width(); }))
        << box->width() << " vs " << box->sizeHint().width();
    EXPECT_GE(nameRoom(box), box->fontMetrics().horizontalAdvance(longName)) << "the whole name";

    ui->window->resize(470, 800);
    // A widget's geometry is in its parent's coordinates, so it can be held against the parent's
    // contents directly. Both conditions are polled, since the layout follows the resize later.
    ASSERT_TRUE(test::waitUntil([&] {
        return w->width() <= 470 && box->parentWidget()->contentsRect().contains(box->geometry());
    })) << "within the window";
    // The name no longer fits, yet some room for text must remain; together the two checks show
    // that the box shrank without collapsing.
    EXPECT_LT(nameRoom(box), box->fontMetrics().horizontalAdvance(longName));
    EXPECT_GT(nameRoom(box), 0);
}

TEST_F(ReferralWindowTest, NoReferralsYet)
{
    // Only codes are set; the history list stays empty, which is the case under test.
    repo->codes = {{u"o1"_s, u"Alpha"_s, u"A1"_s}};
    auto *w = open();
    w->showHistory();
    ASSERT_TRUE(test::waitUntil([&] { return w->bloc()->isIdle() && !w->emptyHistory()->isHidden(); }));
    // isHidden() looks at the widget's own flag alone, while isVisibleTo() also fails if a parent
    // between it and the window is hidden.
    EXPECT_TRUE(w->emptyHistory()->isVisibleTo(w));
}

} // namespace
} // namespace vesparo
