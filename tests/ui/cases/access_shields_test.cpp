// The access shields: a control's three looks by level, and the shields that follow the selected case.
#include "bloc/case_list/case_list_bloc.h"
#include "presentation/components/access_shield.h"
#include "presentation/components/case_action_access_shield.h"
#include "presentation/components/page_access_shield.h"

#include "ui/cases/cases_fixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// A row of three buttons whose middle one is shielded.
struct ShieldedRow {
    // Builds the row inside `parent`, which must already have a layout because the row is added to
    // it. With `separateReadOnly` false, `readOnly` is null and the shield gets `write` as its one
    // control for both levels.
    explicit ShieldedRow(QWidget *parent, AccessType level, bool separateReadOnly = true)
    {
        auto *row = new QWidget(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        // Margins, spacing and button widths are fixed so that positions can be worked out.
        // `before` spans 0 to 99, so with the shield hidden `after` must start at 99 + 1 + 10 =
        // 110.
        layout->setSpacing(10);
        before = new QPushButton(u"Before"_s);
        write = new QPushButton(u"Upload"_s);
        readOnly = separateReadOnly ? new QPushButton(u"Upload (read)"_s) : nullptr;
        after = new QPushButton(u"After"_s);
        for (auto *b : {before, write, after})
            b->setFixedWidth(100);
        // The read-only button may be null, so it cannot join the loop above.
        if (readOnly)
            readOnly->setFixedWidth(100);
        shield = new AccessShield(level, write, readOnly);
        layout->addWidget(before);
        layout->addWidget(shield);
        layout->addWidget(after);
        // The stretch takes the width left over, so the buttons stay packed to the left instead of
        // being spread along the row.
        layout->addStretch(1);
        parent->layout()->addWidget(row);
        widget = row;
    }
    // The row belongs to the parent widget; these pointers own nothing and hold only while that
    // parent lives.
    QWidget *widget;
    QPushButton *before;
    QPushButton *write;
    QPushButton *readOnly;
    QPushButton *after;
    AccessShield *shield;
};

class AccessShieldTest : public ::testing::Test {
protected:
    test::UiTestWindow ui{QSize(600, 300)};
};

// Takes one shield through write, read, none and back to write, so the changes between levels are
// checked as well as the levels. The click counts add up over the whole test.
TEST_F(AccessShieldTest, EachLevelShowsItsVersion)
{
    ShieldedRow row(ui.page, AccessType::write);
    QSignalSpy writes(row.write, &QPushButton::clicked);
    QSignalSpy reads(row.readOnly, &QPushButton::clicked);
    // Qt posts layout work as events, so they are run here, and after each change of level, before
    // visibility or geometry is read.
    QCoreApplication::processEvents();

    EXPECT_TRUE(row.write->isVisible());
    EXPECT_FALSE(row.readOnly->isVisible());
    QTest::mouseClick(row.write, Qt::LeftButton);
    EXPECT_EQ(writes.size(), 1);
    EXPECT_TRUE(row.shield->toolTip().isEmpty());

    row.shield->setAccessType(AccessType::read);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row.write->isVisible());
    EXPECT_TRUE(row.readOnly->isVisible());
    EXPECT_EQ(row.shield->toolTip(), u"Read Access Only"_s);
    // The pointer goes through to the shield, which shows the hint; the control never hears it.
    const QPoint centre = row.readOnly->mapTo(ui.window.get(), row.readOnly->rect().center());
    // `childAt` skips widgets that are transparent to the mouse, so finding the shield at the
    // button's centre shows that the button lets the pointer through.
    EXPECT_EQ(ui.window->childAt(centre), row.shield);
    QTest::mouseClick(row.shield, Qt::LeftButton, {}, row.readOnly->geometry().center());
    EXPECT_EQ(reads.size(), 0);

    row.shield->setAccessType(AccessType::none);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row.shield->isVisible());
    // No gap: the next button moves up to the one before.
    EXPECT_EQ(row.after->x(), row.before->geometry().right() + 1 + 10);

    // Coming back from none must leave the control working: the second click brings the count to
    // 2.
    row.shield->setAccessType(AccessType::write);
    QCoreApplication::processEvents();
    EXPECT_TRUE(row.write->isVisible());
    QTest::mouseClick(row.write, Qt::LeftButton);
    EXPECT_EQ(writes.size(), 2);
}

// Tries each way a key could reach an inert control: by Tab, by a direct `setFocus` and by key
// events sent straight to the widget. A button and a text field are both covered.
TEST_F(AccessShieldTest, AnInertControlIgnoresTheKeyboardToo)
{
    // One control for both levels, as a case action without a read-only version has.
    ShieldedRow row(ui.page, AccessType::read, false);
    auto *field = new QLineEdit;
    auto *typing = new AccessShield(AccessType::read, field, nullptr);
    ui.pageLayout->addWidget(typing);
    QSignalSpy clicks(row.write, &QPushButton::clicked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(row.write->isVisible());
    EXPECT_EQ(row.write->focusPolicy(), Qt::NoFocus);

    // Tab from the button before goes past the inert one; Space there fires nothing.
    row.before->setFocus();
    QTest::keyClick(row.before, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), row.write);
    // Space goes to whichever widget Tab reached. Only clicks of the shielded button are counted,
    // so a neighbour reacting does no harm.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // This key is delivered to the button although it has no focus, so the focus policy alone
    // would not stop it; the shield has to drop the key itself.
    QTest::keyClick(row.write, Qt::Key_Space);
    row.write->setFocus();
    EXPECT_FALSE(row.write->hasFocus());
    QTest::keyClicks(field, u"text"_s);
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_TRUE(field->text().isEmpty());

    // Back to write: the control takes focus and keys again.
    row.shield->setAccessType(AccessType::write);
    typing->setAccessType(AccessType::write);
    // The policy was `NoFocus` while inert, so the shield has to give back the button's own policy
    // when write access returns.
    EXPECT_EQ(row.write->focusPolicy(), Qt::StrongFocus);
    row.write->setFocus();
    QTest::keyClick(row.write, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 1);
    QTest::keyClicks(field, u"ok"_s);
    EXPECT_EQ(field->text(), u"ok"_s);
}

class CaseShieldsTest : public test::CasesFixture {
protected:
    // Selects a case and waits until the list state carries its id. The event is not assumed to be
    // handled at once; without the wait, the next check could still see the previous selection.
    void selectCase(const QString &caseId)
    {
        scope->caseListBloc()->add(case_list::SelectCaseEvent{caseId});
        ASSERT_TRUE(test::waitUntil([&] { return caseList() && caseList()->selectedCaseId == caseId; }));
    }
};

// Puts three shields on one case list bloc and checks them before loading, with no selection, with
// two different cases and during a reload.
TEST_F(CaseShieldsTest, CaseActionShieldsFollowTheSelectedCase)
{
    signInAs(local::demoAccount());
    startSignedIn();
    ui = std::make_unique<test::UiTestWindow>(QSize(600, 400));
    const auto bloc = scope->caseListBloc();
    // Both arrays are indexed by the feature's enum value, so 0 is document, 1 is report and 2 is
    // contact in the checks below.
    CaseActionAccessShield *shields[3];
    QPushButton *buttons[3];
    for (const auto feature : {FeatureType::document, FeatureType::report, FeatureType::contact}) {
        auto *button = new QPushButton(toString(feature));
        buttons[int(feature)] = button;
        shields[int(feature)] = new CaseActionAccessShield(bloc, feature, button);
        ui->pageLayout->addWidget(shields[int(feature)]);
    }
    QCoreApplication::processEvents();
    for (auto *shield : shields)
        EXPECT_FALSE(shield->isVisible()) << "nothing before the list has loaded";

    bloc->add(case_list::LoadCaseListEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return caseList() && !caseList()->loading; }));
    for (auto *shield : shields)
        EXPECT_FALSE(shield->isVisible()) << "nothing while no case is selected";

    // Emma Stone: documents write, reports read, contact none.
    selectCase(u"case-stone"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shields[0]->isVisible());
    EXPECT_FALSE(shields[0]->shield()->isInert());
    EXPECT_TRUE(shields[1]->isVisible());
    EXPECT_TRUE(shields[1]->shield()->isInert()) << "the normal control serves for read, inert";
    EXPECT_EQ(shields[1]->shield()->current(), buttons[1]);
    EXPECT_FALSE(shields[2]->isVisible());

    // A reload keeps what the selected case allows.
    QList<bool> shownWhileLoading;
    // Declared after the list it fills, so it is destroyed first and the connection ends before
    // the captured list goes.
    QObject watcher;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, &watcher, [&] {
        if (caseList() && caseList()->loading)
            shownWhileLoading << shields[0]->isVisibleTo(ui->page);
    });
    bloc->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    // Waiting for `loading` to be false would not be enough, as that is still true of the old
    // state before the reload begins. A recorded entry proves that the loading state was passed
    // through.
    ASSERT_TRUE(test::waitUntil([&] { return !shownWhileLoading.isEmpty() && !caseList()->loading; }));
    // One entry, and it is true: the reload gave a single loading state, and the document shield
    // stayed shown in it.
    EXPECT_EQ(shownWhileLoading, QList<bool>{true});

    // Noah Patel: documents read, reports none, contact write.
    selectCase(u"case-patel"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shields[0]->shield()->isInert());
    EXPECT_FALSE(shields[1]->isVisible());
    EXPECT_TRUE(shields[2]->isVisible());
    EXPECT_FALSE(shields[2]->shield()->isInert());
}

// Needs no session, since the shield is built directly as ready with no access, which brings up
// the notice. Each width gets its own window.
TEST(PageAccessShield, TheNoticeKeepsToOneLineWhereThePageHasRoomAndWrapsOnlyWhereItHasNot)
{
    for (const auto &[width, oneLine] :
         {std::pair{1280, true}, std::pair{800, true}, std::pair{300, false}}) {
        SCOPED_TRACE(width);
        test::UiTestWindow ui({width, 500});
        // Without margins the shield gets the full width under test.
        ui.pageLayout->setContentsMargins(0, 0, 0, 0);
        auto *shield = new PageAccessShield(true, AccessType::none, new QLabel(u"The page"_s));
        ui.pageLayout->addWidget(shield);
        auto *text = shield->notice()->findChild<QLabel *>();
        ASSERT_TRUE(text);
        ASSERT_TRUE(test::waitUntil([&] { return text->isVisible(); }));
        QCoreApplication::processEvents();
        const QFontMetrics metrics(text->font());
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "no line is cut";
        EXPECT_TRUE(shield->rect().contains(QRect(text->mapTo(shield, QPoint(0, 0)), text->size())));
        if (oneLine) {
            // Two line spacings divide the cases: with a spacing of 16, a single line must be
            // under 32 high and wrapped text at least 32.
            EXPECT_LT(text->height(), 2 * metrics.lineSpacing()) << "one line in a page wide enough for it";
        } else {
            EXPECT_GE(text->height(), 2 * metrics.lineSpacing()) << "wrapped in a page too narrow for it";
        }
    }
}

// Follows one contact page through not ready, write, reloading, none and a case without a
// permission. The shield has three things to show: the page, the notice, or a blank that is
// neither.
TEST_F(CaseShieldsTest, APageShowsNothingWhileNotReadyAndTheNoticeWithoutAccess)
{
    signInAs(local::demoAccount());
    startSignedIn();
    ui = std::make_unique<test::UiTestWindow>(QSize(600, 400));
    const auto bloc = scope->caseListBloc();
    auto *page = new QLabel(u"The contact sheet"_s);
    auto *shield = PageAccessShield::forCasePage(bloc, FeatureType::contact, page);
    ui->pageLayout->addWidget(shield);
    EXPECT_FALSE(shield->isReady());
    // Neither the notice nor the page is current, so a user is not told of missing access before
    // it is known.
    EXPECT_NE(shield->current(), shield->notice());
    EXPECT_NE(shield->current(), page);

    bloc->add(case_list::LoadCaseListEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return caseList() && !caseList()->loading; }));
    EXPECT_FALSE(shield->isReady()) << "no case selected";

    selectCase(u"case-patel"_s); // contact write
    EXPECT_EQ(shield->current(), page);
    // While the list reloads: nothing, not the notice; the page is kept.
    QList<QWidget *> shownWhileLoading;
    QObject watcher;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, &watcher, [&] {
        if (caseList() && caseList()->loading)
            shownWhileLoading << shield->current();
    });
    bloc->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    ASSERT_TRUE(test::waitUntil([&] { return !shownWhileLoading.isEmpty() && !caseList()->loading; }));
    ASSERT_EQ(shownWhileLoading.size(), 1);
    EXPECT_NE(shownWhileLoading.front(), shield->notice());
    EXPECT_NE(shownWhileLoading.front(), page);
    EXPECT_EQ(shield->current(), page);
    // Recording stops here, as the list is loaded once more below.
    QObject::disconnect(bloc.get(), nullptr, &watcher, nullptr);

    selectCase(u"case-stone"_s); // contact none
    EXPECT_EQ(shield->current(), shield->notice());
    EXPECT_EQ(shield->notice()->toolTip(), u"No Access"_s);
    auto *text = shield->notice()->findChild<QLabel *>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), u"Please contact the case owner for the access"_s);

    // A row without a permission counts as owned with no access at all.
    auto &carter = service.store().data().cases[0];
    carter.ownerId = u"user-second"_s; // the demo user no longer holds it: the list leaves it out
    local::Fault fault;
    fault.path = u"users/{uid}/cases"_s;
    // With status 200 the fault stands in for a successful reply: its body lists one case that has
    // an owner but no permission field.
    fault.status = 200;
    fault.body = R"({"cases":[{"id":"case-bare","name":"Bare","owner_id":"user-demo"}]})";
    service.injectFault(fault);
    bloc->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = true});
    // The old list is also not loading and holds at least the two cases selected above, so the
    // count of 1 tells that the new reply has arrived.
    ASSERT_TRUE(test::waitUntil([&] { return !caseList()->loading && caseList()->cases.size() == 1; }));
    selectCase(u"case-bare"_s);
    // The notice, not the blank, shows that the shield is ready and has taken the missing
    // permission as no access, even for the owner.
    EXPECT_EQ(shield->current(), shield->notice());
}

} // namespace
} // namespace vesparo
