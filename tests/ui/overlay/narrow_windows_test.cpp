// Windows opened in a narrow main window, as the program opens them: each fits the room's width, its
// content narrowed and wrapped rather than scrolled sideways, and its buttons lie in view.
#include "bloc/notification/notification_bloc.h"
#include "presentation/components/protected_files_warning_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/documents/organize_label_window.h"
#include "presentation/home/home_base.h"
#include "presentation/notification/invitation_item.h"
#include "presentation/notification/invitation_window.h"
#include "presentation/overlay/overlay_route.h"
#include "teams/team_store.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/documents/documents_views_fixture.h"
#include "ui/ui_test_window.h"

#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// `window` must be an ancestor of `part`, as mapTo() requires. The rectangle is the part's full
// one, not clipped to what a scroll area shows of it.
QRect shown(const QWidget *part, const QWidget *window)
{
    return QRect(part->mapTo(window, QPoint(0, 0)), part->size());
}

// What keeps the user from seeing or reaching the window's controls: a sideways scroll bar, a window
// wider than the room, a control outside the main window or outside the window's visible frame.
QString faults(OverlayRoute *route, const QList<QRect> &controls, QWidget *window)
{
    auto *frame = route->findChild<QScrollArea *>(u"OverlayFrame"_s);
    if (!frame)
        return u"the window has no frame"_s;
    if (frame->horizontalScrollBar()->isVisible())
        return u"the window scrolls sideways"_s;
    // `content` is the whole opened window, which may be larger than its frame; `seen` is the
    // viewport, the piece of it that can show at one time.
    const QRect content = shown(route->content(), window);
    const QRect seen = shown(frame->viewport(), window);
    if (!window->rect().contains(seen))
        return u"the window's frame %1..%2 reaches past the main window"_s.arg(seen.left()).arg(seen.right());
    // Just the sides are compared, so a window taller than the room passes here and may scroll
    // downwards in its frame.
    if (content.left() < seen.left() || content.right() > seen.right())
        return u"the window is %1 px wide in a room of %2"_s.arg(content.width()).arg(seen.width());
    // Here all four sides count: a control below the visible part fails as well as one beyond its
    // side. The index in the message is the place in the list that the case's `controls` returned.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (!seen.contains(controls[i]))
            return u"control %1 at %2..%3 is out of view"_s.arg(i)
                .arg(controls[i].left())
                .arg(controls[i].right());
    }
    return {};
}

class NarrowWindowsTest : public test::AppSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        // The page in the window was built on `*scope` and `*router`, so it is destroyed before
        // the base class tears the session down.
        ui.reset();
        AppSessionFixture::TearDown();
    }

    OverlayRoute *topRoute() const { return ui->host->topRoute(); }
    template <typename T> T *top() const
    {
        // Null also when the top window is of another type, which lets the `ready` checks poll it
        // until the expected window is up.
        auto *route = topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    // The Accept and Decline buttons of each invitation the list shows, in the main window.
    QList<QRect> invitationButtons(InvitationWindow *w) const
    {
        // The model's rows have no button widgets to ask, so the window supplies the rectangles in
        // the list's viewport coordinates, and they are mapped to the main window here.
        QList<QRect> out;
        auto *viewport = w->list()->viewport();
        for (int row = 0; row < w->model()->rowCount(); ++row) {
            // The Accept button alone decides whether a row counts. Its Decline button is then
            // added unconditionally, so one that is cut off shows up in faults().
            if (!viewport->rect().contains(w->acceptButtonRect(row)))
                continue; // scrolled out of the list, which scrolls down
            for (const QRect &r : {w->acceptButtonRect(row), w->declineButtonRect(row)})
                out << QRect(viewport->mapTo(ui->window.get(), r.topLeft()), r.size());
        }
        return out;
    }
    QRect of(const QWidget *control) const { return shown(control, ui->window.get()); }

    std::unique_ptr<test::UiTestWindow> ui;
    // Owned by the test window through its page layout, so it is gone once `ui` is reset.
    HomeBase *home = nullptr;
};

TEST_P(NarrowWindowsTest, AWindowFitsTheRoomAndItsButtonsLieInView)
{
    // A long list of invitations to organizations of the second user, with long names.
    auto &teams = service.store().teams();
    // These must exist before sign-in, since the invitations open by themselves after it. The loop
    // adds nine, while the first case waits for at least 12 rows, so it also relies on rows from
    // elsewhere in the service's data.
    for (int i = 0; i < 9; ++i) {
        const QString id =
            teams.upsertTeam(local::secondAccount().userId, local::TeamKind::Organization, QString(),
                             u"Northwest Medical Record Review Partners %1"_s.arg(i));
        teams.invite(local::secondAccount().userId, local::TeamKind::Organization, id,
                     {local::demoAccount().email});
    }
    signInAs(local::demoAccount());
    startSignedIn();
    // The router already stands on the cases page when HomeBase is built on it.
    ASSERT_TRUE(router->go(u"/home/cases"_s));
    ui = std::make_unique<test::UiTestWindow>(QSize(GetParam(), 800));
    home = new HomeBase(*scope, *router);
    ui->pageLayout->setContentsMargins(0, 0, 0, 0);
    ui->pageLayout->addWidget(home);
    // Declared outside the cases because one lambda hands its address to the label window, which
    // is still open while later lambdas run.
    test::FakeTree tree(DocumentsTree::Kind::caseTree);

    struct Case {
        const char *name;
        // Opens the window as the program does; true once it is up and filled. `close` closes it again.
        std::function<void()> open;
        std::function<bool()> ready;
        std::function<QList<QRect>()> controls;
        std::function<void()> close;
    };
    // The order matters: the second case clicks in the window that the first leaves open, and
    // closes both.
    const Case cases[] = {
        {"the invitations, a long list",
         [] {}, // they open by themselves after sign-in
         [&] {
             // The window may not be there yet, so null is tested first. Rows are counted once the
             // spinner is gone.
             auto *w = top<InvitationWindow>();
             return w && !w->isShowingSpinner() && w->model()->rowCount() >= 12;
         },
         [&] { return invitationButtons(top<InvitationWindow>()); },
         {}}, // stays open for the next
        {"the question before declining an invitation",
         [&] {
             // Row 0 is at the top of the unscrolled list, so its Decline button can be clicked
             // without scrolling.
             auto *w = top<InvitationWindow>();
             const QRect decline = w->declineButtonRect(0);
             QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, decline.center());
         },
         [&]() -> bool { return top<WarningDialog>() != nullptr; },
         [&] {
             return QList<QRect>{of(top<WarningDialog>()->noButton()), of(top<WarningDialog>()->yesButton())};
         },
         [&] {
             // "No" keeps the invitation. The wait ensures that the pop() below closes the
             // invitations and not the question, which may still be the top route just after the
             // click.
             QTest::mouseClick(top<WarningDialog>()->noButton(), Qt::LeftButton);
             (void)test::waitUntil([&] { return top<InvitationWindow>() != nullptr; });
             topRoute()->pop(); // and the invitations
         }},
        {"the label window with many labels",
         [&] {
             // The labels are in the tree before the window opens. The number is padded to two
             // digits, so they run from "Label number 00" to "Label number 11".
             QList<QString> labels;
             for (int i = 0; i < 12; ++i)
                 labels << u"Label number %1"_s.arg(i, 2, 10, QLatin1Char('0'));
             auto s = test::fields({});
             s.allLabels = LabelSet(labels);
             tree.setState(s);
             OrganizeLabelWindow::open(ui->page, *test::file(u"f1"_s, u"scan.pdf"_s).file(), &tree);
         },
         [&]() -> bool {
             // One chip per label: 12 chips mean that the window has taken in the whole set.
             return top<OrganizeLabelWindow>() && top<OrganizeLabelWindow>()->chips().size() == 12;
         },
         [&] {
             auto *l = top<OrganizeLabelWindow>();
             return QList<QRect>{of(l->cancelButton()), of(l->saveButton())};
         },
         [&] { QTest::mouseClick(top<OrganizeLabelWindow>()->cancelButton(), Qt::LeftButton); }},
        {"the protected files warning",
         [&] {
             // A long file name beside a short one shows whether the list narrows with the room.
             ui->host->showDialog(new ProtectedFilesWarningDialog(
                 {u"Discharge summary, Harborview Medical Center, 2019.pdf"_s, u"Imaging.pdf"_s}, {}));
         },
         [&]() -> bool { return top<ProtectedFilesWarningDialog>() != nullptr; },
         [&] {
             auto *d = top<ProtectedFilesWarningDialog>();
             return QList<QRect>{of(d->okButton()), of(d->fileList())};
         },
         [&] { topRoute()->pop(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(test::waitUntil(c.ready));
        // Taken after `ready`, when the case's own window is on top. After `close` the pointer is
        // merely compared, not dereferenced, since the route may be deleted by then.
        auto *route = topRoute();
        // Measured once the layout has run.
        EXPECT_TRUE(test::waitUntil([&] { return faults(route, c.controls(), ui->window.get()).isEmpty(); }))
            << faults(route, c.controls(), ui->window.get()).toStdString();
        // The number is the case's index, found by subtracting addresses, so `c` must stay a
        // reference into `cases`. The protected files warning gives "narrow_3_470".
        test::saveScreenshot(ui->window.get(), u"narrow_%1_%2"_s.arg(&c - cases).arg(GetParam()));
        // An empty `close` leaves the window open for the next case.
        if (c.close) {
            c.close();
            ASSERT_TRUE(test::waitUntil([&] { return topRoute() != route; }));
        }
    }
}

// The second argument names each instance after its width, so this one ends in "/470".
INSTANTIATE_TEST_SUITE_P(Widths, NarrowWindowsTest, ::testing::Values(470),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
