// The windows that send what the user typed or chose (a new case, a new folder, one file's labels, the
// labels of several files), through the real start-up against the local service: a write the service
// refuses (a status, a dropped connection) is said in the "Error" dialog and leaves its window open with
// everything as the user left it; sent again and taken, the window closes. A name typed in a new-case or
// new-folder window outlives a refused session for the same user, and goes with a sign-out the user asks
// for.
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/file_list_item.h"
#include "presentation/home/content_area/documents/file_list_title_area.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/home/content_area/documents/multi_organize_label_window.h"
#include "presentation/home/content_area/documents/organize_label_window.h"
#include "presentation/home/organizations/team_actions_bar.h"
#include "presentation/home/organizations/team_name_window.h"
#include "presentation/home/organizations/teams_layout.h"
#include "presentation/overlay/overlay_host.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QComboBox>
#include <QListView>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString kCarterDocuments = u"/home/cases/case-carter/documents"_s;
// Ids under which the store keeps "Intake Notes.pdf" and "insurance card.tif". The tests press
// rows by displayed name but look up stored labels by these ids.
const QString kIntake = u"file-intake"_s;
const QString kCard = u"file-carter-card"_s;

// Helpers shared by the tests below. The using-declarations make these base members public,
// because the lambdas in kWindows and kNames are not members and reach the fixture from outside
// through a reference.
class WindowWritesFixture : public test::RoadFixture {
public:
    using RoadFixture::dialog;
    using RoadFixture::service;
    using RoadFixture::window;

    void SetUp() override
    {
        // The referral pop-up is not due on this machine: it would cover the pages.
        QSettings().setValue(u"NextReferralPopupTime"_s,
                             QDateTime::currentDateTime().addYears(1).toString(Qt::ISODateWithMs));
        // The fetcher is shared through a static setter, so one installed by an earlier test in
        // the same process could still be there; an empty one takes its place before the base sets
        // up.
        PageImageCache::setSharedFetcher({});
        RoadFixture::SetUp();
    }
    void seed() override
    {
        // Pending invitations would open their window over the pages.
        service.store().data().members.removeIf(
            [](const local::MemberRecord &m) { return m.status == u"pending"; });
        // Grants are told by a flag rather than a status, so whatever is not active goes here.
        service.store().data().caseGrants.removeIf([](const local::CaseGrant &g) { return !g.active; });
    }
    void TearDown() override
    {
        // The base is taken down first, so the setting is still in place until that is done.
        // QSettings outlives the test, hence the key has to be removed by hand.
        RoadFixture::TearDown();
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    // Signed in, on the case list.
    void start()
    {
        startApp({1280, 800});
        signIn(local::demoAccount());
    }

    // Expects to be on the cases page, with its desktop layout. Returns null when the page or the
    // window does not come, so callers assert on the result before typing.
    CreateCaseWindow *openNewCase()
    {
        CasesScreenDesktop *cases = nullptr;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function returning a pointer. The null check after it does the early return instead.
        EXPECT_TRUE(test::waitUntil([&] {
            cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
            return cases != nullptr;
        }));
        if (!cases)
            return nullptr;
        QTest::mouseClick(cases->filterBar()->newCaseButton(), Qt::LeftButton);
        CreateCaseWindow *made = nullptr;
        // A window on screen is not enough: it counts as open once an organization is chosen,
        // because the new-case row later checks that this choice survived the refusal.
        EXPECT_TRUE(test::waitUntil([&] {
            made = dialog<CreateCaseWindow>();
            return made && made->chosenOrganizationId();
        }));
        return made;
    }
    // A count and not a yes or no, so that a case made twice shows: the callers compare with 1,
    // which fails for 2 as well as for 0.
    qsizetype casesNamed(const QString &name)
    {
        const auto &all = service.store().data().cases;
        return std::count_if(all.cbegin(), all.cend(), [&](const auto &c) { return c.name == name; });
    }

    // Carter's documents at the case root, settled.
    void openCarter()
    {
        // The case list drops a load within 3 s of the last one, which a sign-in right after a refused
        // session is here (a person takes longer): the load the cases page asked for is made as it would be.
        window->appScope()->caseListBloc()->add(case_list::LoadCaseListEvent{.force = true});
        ASSERT_TRUE(window->router()->go(kCarterDocuments));
        // Waiting for a file known to be at the root shows that this case's documents have
        // arrived, not just that nothing is loading.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && lists(u"Intake Notes.pdf"_s); }));
    }
    // This and the next accessors each give null until what they look into exists, so idle() and
    // lists() can be polled from the moment of navigation. They look things up afresh on each
    // call, which keeps them right after the page is rebuilt.
    DocumentsManagement *documents() const
    {
        return window->routerView() ? window->routerView()->findChild<DocumentsManagement *>() : nullptr;
    }
    DocumentsScreenBody *body() const { return documents() ? documents()->body() : nullptr; }
    DocumentsTree *tree() const
    {
        return window->routerView() ? window->routerView()->findChild<DocumentsTree *>() : nullptr;
    }
    const DocumentsTreeFields *state() const { return tree() ? tree()->loaded() : nullptr; }
    // Settled means that the tree has a loaded state, no load is running and no white layer lies
    // over the body. A click made earlier could land on the layer instead of the row or button.
    bool idle() const { return state() && !state()->loading && body() && !body()->hasWhiteLayer(); }
    bool lists(const QString &name) const
    {
        return idle() && std::any_of(state()->documents.cbegin(), state()->documents.cend(),
                                     [&](const DocumentEntity &e) { return e.name() == name; });
    }
    // Needs the documents page open, as body() is used unchecked. The label must match exactly;
    // otherwise the result is null, which openNewFolder() hands on without a check.
    ControlButton *controlButton(const QString &label) const
    {
        for (auto *button : body()->controlArea()->buttons())
            if (button->label() == label)
                return button;
        return nullptr;
    }
    CreateFolderWindow *openNewFolder()
    {
        QTest::mouseClick(controlButton(u"New Folder"_s), Qt::LeftButton);
        CreateFolderWindow *made = nullptr;
        // The assignment inside the condition keeps the window found by the last poll; after a
        // timeout `made` is null and the caller's assertion stops the row.
        EXPECT_TRUE(test::waitUntil([&] { return (made = dialog<CreateFolderWindow>()) != nullptr; }));
        return made;
    }
    // Looks through the folders of all cases, so the name has to be one that the seed does not use
    // anywhere.
    bool folderStored(const QString &name)
    {
        const auto &all = service.store().data().folders;
        return std::any_of(all.cbegin(), all.cend(), [&](const auto &f) { return f.name == name; });
    }
    // An unknown id gives the same empty list as a file without labels, so a mistyped id shows up
    // as a label that never arrives.
    QStringList labelsOf(const QString &fileId)
    {
        for (const auto &f : service.store().data().files)
            if (f.id == fileId)
                return f.labels;
        return {};
    }
    // Clicks one part of the first row with this name. The row must be in view, since the click
    // goes to a point of the viewport.
    void press(const QString &name, FileListItem::Part part)
    {
        FileListView *view = body()->fileListView();
        const auto &entries = state()->documents;
        for (qsizetype row = 0; row < entries.size(); ++row) {
            if (entries[row].name() != name)
                continue;
            // The position in the state's list serves as the model row, so both must keep the same
            // order. For example, the second entry is looked up as model row 1.
            const QRect rect = view->list()->visualRect(view->model()->index(int(row), 0));
            const auto g = view->rows()->geometry(rect, entries[row]);
            // Any part other than the check box is pressed at the centre of the status area;
            // `editLabels` on "Intake Notes.pdf" therefore clicks there, which opens its label
            // window.
            const QPoint at = part == FileListItem::Part::check ? g.check.center() : g.status.center();
            QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, at);
            // Leaves at once: the click may have replaced the state that `entries` refers to.
            return;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // Opens the file list's "More" menu and presses `text`.
    void choose(const QString &text)
    {
        SafePopupMenuButton *menu = nullptr;
        // The title area can hold several of these buttons, so the choice goes by visibility; if
        // more than one were visible, the last would be used.
        for (auto *candidate : body()->fileListView()->titleArea()->findChildren<SafePopupMenuButton *>())
            if (candidate->button()->isVisible())
                menu = candidate;
        ASSERT_TRUE(menu);
        QTest::mouseClick(menu->button(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return menu->isMenuOpen() && menu->menu()->isVisible(); }));
        // Only an enabled item with exactly this text is pressed. One that is present but disabled
        // ends in the failure below, as a missing one does.
        for (auto *item : menu->menu()->findChildren<QAbstractButton *>()) {
            if (item->text() == text && item->isEnabled()) {
                QTest::mouseClick(item, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no item " << text.toStdString();
    }

    // "New Group" on the groups page.
    void openNewGroup()
    {
        // Asserts in here return from this helper alone. The tests notice through
        // HasFatalFailure() after opening.
        ASSERT_TRUE(window->router()->go(u"/home/groups"_s));
        TeamsLayout *teams = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            teams = window->routerView()->findChild<TeamsLayout *>();
            return teams && teams->actionsBar() && teams->actionsBar()->newButton()->isVisible();
        }));
        QTest::mouseClick(teams->actionsBar()->newButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<TeamNameWindow>() != nullptr; }));
    }
    bool groupStored(const QString &name)
    {
        const auto &all = service.store().data().groups;
        return std::any_of(all.cbegin(), all.cend(), [&](const auto &g) { return g.name == name; });
    }
};

// One way the service fails a write.
struct Failure {
    // Last part of the generated test name, so letters, digits and no spaces.
    const char *name;
    int status; // 0: the connection drops
    // What the "Error" dialog must say, compared as a whole.
    QString text;
};

const Failure kFailures[] = {
    {"Status500", 500, u"500 Internal Server Error"_s},
    {"Dropped", 0, u"Connection to server failed due to internet connection"_s},
};

// One window: how it is opened and filled, the request its button sends, what it must still hold after a
// refusal, and what the service holds once it is taken.
struct WindowRow {
    const char *name;
    // Which request gets the fault. `{uid}` is handed to injectFault() as written, while the file
    // id in the "FileLabels" row is spelled out.
    QString path;
    // Opens the window and fills it, leaving it one press of its button away from sending.
    std::function<void(WindowWritesFixture &)> open;
    // Looks the window up anew on each call and gives null when it is not there, so the test can
    // tell whether the same window is still open.
    std::function<QWidget *(WindowWritesFixture &)> shown;
    // This and `stillHolds` cast the widget without a check, so they must be given the one that
    // the same row's `shown` returned.
    std::function<QAbstractButton *(QWidget *)> button;
    std::function<void(QWidget *)> stillHolds;
    // Must be false before the write is taken, as the test checks it after the refusal too, and
    // must change nothing, as it is polled.
    std::function<bool(WindowWritesFixture &)> stored;
};

// The lambdas take `auto &f`, which makes the fixture's type a dependent one; that is why calls to
// dialog need the word `template`.
const WindowRow kWindows[] = {
    {"NewCase", u"users/{uid}/case"_s,
     [](auto &f) {
         auto *w = f.openNewCase();
         ASSERT_TRUE(w);
         // The stored case is named after both fields: "Ann" and "Lee" become "Ann Lee", the name
         // looked for below.
         QTest::keyClicks(w->firstNameField(), u"Ann"_s);
         QTest::keyClicks(w->lastNameField(), u"Lee"_s);
     },
     [](auto &f) -> QWidget * { return f.template dialog<CreateCaseWindow>(); },
     [](QWidget *w) -> QAbstractButton * { return static_cast<CreateCaseWindow *>(w)->createButton(); },
     [](QWidget *w) {
         auto *window = static_cast<CreateCaseWindow *>(w);
         EXPECT_EQ(window->firstNameField()->text(), u"Ann"_s);
         EXPECT_EQ(window->lastNameField()->text(), u"Lee"_s);
         EXPECT_EQ(window->chosenOrganizationId(), u"org-demo"_s);
         // The fields must accept typing again, or the user could resend the name but not correct
         // it.
         EXPECT_FALSE(window->firstNameField()->isReadOnly());
     },
     [](auto &f) { return f.casesNamed(u"Ann Lee"_s) == 1; }},
    {"NewFolder", u"users/{uid}/folders"_s,
     [](auto &f) {
         f.openCarter();
         auto *w = f.openNewFolder();
         ASSERT_TRUE(w);
         QTest::keyClicks(w->nameField(), u"Hospital Records"_s);
     },
     [](auto &f) -> QWidget * { return f.template dialog<CreateFolderWindow>(); },
     [](QWidget *w) -> QAbstractButton * { return static_cast<CreateFolderWindow *>(w)->createButton(); },
     [](QWidget *w) {
         auto *window = static_cast<CreateFolderWindow *>(w);
         EXPECT_EQ(window->nameField()->text(), u"Hospital Records"_s);
         EXPECT_FALSE(window->nameField()->isReadOnly());
     },
     [](auto &f) { return f.folderStored(u"Hospital Records"_s); }},
    {"FileLabels", u"users/{uid}/file/file-intake"_s,
     [](auto &f) {
         f.openCarter();
         f.press(u"Intake Notes.pdf"_s, FileListItem::Part::editLabels);
         OrganizeLabelWindow *w = nullptr;
         // The window can be up before its labels are, so the wait is for the chips.
         ASSERT_TRUE(test::waitUntil([&] {
             w = f.template dialog<OrganizeLabelWindow>();
             return w && !w->chips().isEmpty();
         }));
         LabelChip *legal = nullptr;
         for (auto *chip : w->chips())
             if (chip->text() == u"Legal"_s)
                 legal = chip;
         ASSERT_TRUE(legal);
         // "Legal" must not be among the labels the seed gives this file, or the check that
         // nothing was stored would fail.
         QTest::mouseClick(legal, Qt::LeftButton);
     },
     [](auto &f) -> QWidget * { return f.template dialog<OrganizeLabelWindow>(); },
     [](QWidget *w) -> QAbstractButton * { return static_cast<OrganizeLabelWindow *>(w)->saveButton(); },
     [](QWidget *w) {
         EXPECT_TRUE(static_cast<OrganizeLabelWindow *>(w)->selectedLabels().contains(u"Legal"_s));
     },
     [](auto &f) { return f.labelsOf(kIntake).contains(u"Legal"_s); }},
    {"SeveralFilesLabels", u"users/{uid}/batch/files"_s,
     [](auto &f) {
         f.openCarter();
         f.choose(u"Select Multiple"_s);
         // The rows are pressed once the mode is on, since the check boxes belong to it.
         ASSERT_TRUE(test::waitUntil([&] { return f.state() && f.state()->multiSelectMode; }));
         f.press(u"Intake Notes.pdf"_s, FileListItem::Part::check);
         f.press(u"insurance card.tif"_s, FileListItem::Part::check);
         // Both files have to be selected before "Edit Labels", because the window opens on the
         // selection and the checks below want the label on each.
         ASSERT_TRUE(test::waitUntil([&] { return f.state()->selectedDocumentIds.size() == 2; }));
         f.choose(u"Edit Labels"_s);
         MultiOrganizeLabelWindow *w = nullptr;
         ASSERT_TRUE(test::waitUntil([&] { return (w = f.template dialog<MultiOrganizeLabelWindow>()); }));
         // The drag is played by sending its events straight to the target, with no mouse
         // movement. sendEvent() returns after delivery, so label data on the stack lives long
         // enough for both events.
         LabelDragData data(u"Legal"_s);
         QWidget *all = w->dropTarget(MultiOrganizeLabelWindow::kAllFiles);
         // A drop is preceded by an enter event, as in a real drag, in which the target accepts
         // the data. The positions are in the target's own coordinates.
         QDragEnterEvent enter(all->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(all, &enter);
         QDropEvent dropped(all->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(all, &dropped);
     },
     [](auto &f) -> QWidget * { return f.template dialog<MultiOrganizeLabelWindow>(); },
     [](QWidget *w) -> QAbstractButton * { return static_cast<MultiOrganizeLabelWindow *>(w)->saveButton(); },
     [](QWidget *w) {
         auto *window = static_cast<MultiOrganizeLabelWindow *>(w);
         EXPECT_TRUE(window->labelsOf(kIntake).contains(u"Legal"_s));
         EXPECT_TRUE(window->labelsOf(kCard).contains(u"Legal"_s));
     },
     [](auto &f) {
         return f.labelsOf(kIntake).contains(u"Legal"_s) && f.labelsOf(kCard).contains(u"Legal"_s);
     }},
};

// The tuple's order must match Combine() and the std::get indexes in the name function. Two
// failures times four windows make eight tests.
class WindowWritesRoadTest : public WindowWritesFixture,
                             public ::testing::WithParamInterface<std::tuple<Failure, WindowRow>> {};

TEST_P(WindowWritesRoadTest, ARefusedWriteIsSaidAndItsWindowStaysWithItsInputToSendAgain)
{
    const auto &[failure, row] = GetParam();
    start();
    row.open(*this);
    // An ASSERT inside the row's lambda leaves just that lambda, so the test has to ask whether
    // one failed before going on.
    ASSERT_FALSE(HasFatalFailure());
    QWidget *shown = row.shown(*this);
    ASSERT_TRUE(shown);

    // Injected after the window is open, so that the requests made while opening it are not hit.
    // The second press below relies on the fault being used up by the first. A status of 0 sets
    // `drop`, 500 does not.
    service.injectFault(
        {.path = row.path, .method = "POST", .status = failure.status, .drop = failure.status == 0});
    QTest::mouseClick(row.button(shown), Qt::LeftButton);
    EXPECT_EQ(closeTheError(), failure.text);
    // Compared by pointer: a new window of the same type, even with the same text, would not count
    // as having stayed. It also guards the uses of `shown` that follow.
    ASSERT_EQ(row.shown(*this), shown) << "the window stays";
    EXPECT_TRUE(row.button(shown)->isEnabled());
    row.stillHolds(shown);
    EXPECT_FALSE(row.stored(*this)) << "nothing was stored";

    QTest::mouseClick(row.button(shown), Qt::LeftButton);
    // Stored and closed are both needed: an empty overlay also means that no second error dialog
    // came up.
    ASSERT_TRUE(test::waitUntil([&] { return row.stored(*this) && window->overlay()->routes().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowWritesRoadTest,
                         ::testing::Combine(::testing::ValuesIn(kFailures), ::testing::ValuesIn(kWindows)),
                         [](const auto &param) {
                             // Window first, then failure, such as "NewCaseStatus500" or
                             // "FileLabelsDropped". The names must differ from each other within
                             // the suite.
                             return std::string(std::get<1>(param.param).name) +
                                    std::get<0>(param.param).name;
                         });

// A case made whose first folder the service refuses exists: its window closes, so that pressing "Create"
// again cannot make a second one, and the error is said.
TEST_F(WindowWritesFixture, ACaseMadeWhoseFolderFailedClosesItsWindow)
{
    start();
    auto *made = openNewCase();
    ASSERT_TRUE(made);
    QTest::keyClicks(made->firstNameField(), u"Ann"_s);
    QTest::keyClicks(made->lastNameField(), u"Lee"_s);
    // The fault is on the folder request, not on `users/{uid}/case`, so the case itself goes
    // through and the failure comes from the step after it.
    service.injectFault({.path = u"users/{uid}/folders"_s, .method = "POST", .status = 500});
    QTest::mouseClick(made->createButton(), Qt::LeftButton);
    EXPECT_EQ(closeTheError(), u"500 Internal Server Error"_s);
    ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    // Exactly one: 0 would mean that the case was lost with its folder, 2 that it was sent again.
    EXPECT_EQ(casesNamed(u"Ann Lee"_s), 1);
}

// A name window's text through a refused session: sent as the session is refused, nothing is made; the
// same user's next window holds it; a sign-out the user asks for lets it go.
struct NameRow {
    const char *name;
    // Called three times in one test, each time after a fresh sign-in, so it must find its own way
    // to the window.
    std::function<void(WindowWritesFixture &)> open;
    // The field to type into and to check later, or null when the window is not up.
    std::function<QLineEdit *(WindowWritesFixture &)> field;
    // Uses the window without a null check, so it is called while the window is known to be open.
    std::function<QAbstractButton *(WindowWritesFixture &)> button;
    std::function<bool(WindowWritesFixture &)> stored;
};

// The stored checks here are expected to stay false, so "more than none" is enough for the case,
// where the table above wants exactly one.
const NameRow kNames[] = {
    {"NewCase", [](auto &f) { ASSERT_TRUE(f.openNewCase()); },
     [](auto &f) -> QLineEdit * {
         auto *w = f.template dialog<CreateCaseWindow>();
         return w ? w->lastNameField() : nullptr;
     },
     [](auto &f) -> QAbstractButton * { return f.template dialog<CreateCaseWindow>()->createButton(); },
     [](auto &f) { return f.casesNamed(u"Ann Lee"_s) > 0; }},
    {"NewFolder",
     [](auto &f) {
         f.openCarter();
         ASSERT_TRUE(f.openNewFolder());
     },
     [](auto &f) -> QLineEdit * {
         auto *w = f.template dialog<CreateFolderWindow>();
         return w ? w->nameField() : nullptr;
     },
     [](auto &f) -> QAbstractButton * { return f.template dialog<CreateFolderWindow>()->createButton(); },
     [](auto &f) { return f.folderStored(u"Lee"_s); }},
    {"NewGroup", [](auto &f) { f.openNewGroup(); },
     [](auto &f) -> QLineEdit * {
         auto *w = f.template dialog<TeamNameWindow>();
         return w ? w->nameField() : nullptr;
     },
     [](auto &f) -> QAbstractButton * { return f.template dialog<TeamNameWindow>()->confirmButton(); },
     [](auto &f) { return f.groupStored(u"Lee"_s); }},
};

// No failure is paired with the rows here: the refusal comes from the session, so the window is
// the one parameter.
class NameWindowSessionRoadTest : public WindowWritesFixture,
                                  public ::testing::WithParamInterface<NameRow> {};

TEST_P(NameWindowSessionRoadTest, TheTypedNameOutlivesARefusedSessionForItsUserOnly)
{
    const auto &row = GetParam();
    start();
    row.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    // Just the new-case window has a second field. For the other rows the lookup gives null and
    // "Lee" is the whole name.
    if (auto *first = dialog<CreateCaseWindow>())
        QTest::keyClicks(first->firstNameField(), u"Ann"_s);
    QTest::keyClicks(row.field(*this), u"Lee"_s);

    // Refused after the typing, so that opening the window still works and the press of the button
    // is what meets the refusal.
    refuseTheSession();
    QTest::mouseClick(row.button(*this), Qt::LeftButton);
    expectSessionExpired();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(row.stored(*this)) << "nothing reached the service";

    // The same user, back: the window holds what was typed.
    signIn(local::demoAccount());
    row.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    // Asserted before use, because the field is null if the window closed again after `open`
    // returned.
    ASSERT_TRUE(row.field(*this));
    EXPECT_EQ(row.field(*this)->text(), u"Lee"_s);
    if (auto *again = dialog<CreateCaseWindow>()) {
        EXPECT_EQ(again->firstNameField()->text(), u"Ann"_s);
    }

    // Taken away by a sign-out the user asks for, it goes.
    window->appScope()->authBloc()->add(LogoutEvent{});
    // The event is handled later, so the test waits for the sign-in page before signing in again.
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    signIn(local::demoAccount());
    row.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    // The same account came back, so a change of user cannot be what cleared the text. A null
    // QString equals an empty one in Qt, so the check is for an empty field.
    EXPECT_EQ(row.field(*this)->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Windows, NameWindowSessionRoadTest, ::testing::ValuesIn(kNames),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace vesparo
