// The first-report flow's screen and pages against the demo service, inside a themed window. With
// VESPARO_SCREENSHOT_DIR set the walk through the pages also writes PNGs at 1280 and 800 px:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_tests --gtest_filter='*CreateReportScreens*'
#include "bloc/create_report/create_report_bloc.h"
#include "data/repositories/signup_repository.h"
#include "documents/upload_store.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/create_report/create_report_navigation_screen.h"
#include "presentation/create_report/create_report_page_frame.h"
#include "presentation/create_report/first_report_files.h"
#include "presentation/create_report/pages/case_info_page.h"
#include "presentation/create_report/pages/first_report_upload_list.h"
#include "presentation/create_report/pages/report_selection_page.h"
#include "presentation/create_report/pages/upload_files_page.h"
#include "presentation/file_upload/upload_dialogs.h"
#include "presentation/home/content_area/reports/build_report/report_type_row.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/signup/signup_widgets.h"

#include "support/recording_delay.h"
#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/drag_events.h"
#include "ui/ui_test_window.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace first_report;

class CreateReportScreensTest : public test::AppSessionFixture {
protected:
    void SetUp() override
    {
        AppSessionFixture::SetUp();
        // An hour is far longer than a test waits, so nothing timed by this delay comes due while
        // a test is looking at its rows.
        service.store().uploads().setProcessingDelay(std::chrono::hours(1));
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down, because the screen inside it was
        // handed the scope, the router and other objects that the fixture holds.
        ui.reset();
        AppSessionFixture::TearDown();
    }

    // The flow on "/create-report" of the demo user in a window `width` wide. Its files come from
    // `picked` instead of the file dialog.
    void openFlow(int width, bool settingsLoaded = true)
    {
        signInAs(local::demoAccount());
        if (settingsLoaded) {
            startSignedIn();
        } else {
            // The same three objects a signed-in start would provide, built by hand so that
            // startSignedIn is skipped and the flow opens without loaded settings. The order
            // matters: the context refers to the scope, and the router to the context.
            scope = std::make_shared<AppScope>();
            routeContext = std::make_unique<AppRouteContext>(*scope);
            router = std::make_unique<AppRouter>(appPages().routes(), *routeContext);
        }
        ui = std::make_unique<test::UiTestWindow>(QSize(width, 800));
        ui->pageLayout->setContentsMargins(0, 0, 0, 0);
        // The test's own delay goes into the repository, so setHeld, pending and release on it let
        // a test stop an upload halfway and let it go on.
        auto repository = std::make_shared<SignupRepository>(
            api, api, preferences,
            SignupRepository::FirstReportApis{
                .cases = api, .documents = api, .reports = api, .log = log, .clock = clock, .delay = delay});
        screen = new CreateReportNavigationScreen(
            *scope, *router, repository, errors, clock,
            [this](QWidget *, std::function<void(const QStringList &)> done) {
                // The count goes up even if nothing is chosen. With an empty `picked` the callback
                // is not called at all, as if the user had cancelled the dialog; otherwise it runs
                // at once, inside the click.
                ++pickerOpened;
                if (!picked.isEmpty())
                    done(picked);
            });
        // Adding the screen to the layout puts it under the window's ownership, so ui.reset()
        // deletes it and `screen` must not be used again until the next openFlow.
        ui->pageLayout->addWidget(screen);
    }

    // Null when the flow is on a page of another type, so it also serves to ask which page is
    // showing.
    template <typename T> T *page() const { return qobject_cast<T *>(screen->page()); }
    template <typename T> T *waitForPage() const
    {
        // Written on each poll, so the pointer returned belongs to the poll that succeeded. A page
        // that exists but is still hidden does not count, and a timeout gives null.
        T *found = nullptr;
        return test::waitUntil([&] { return (found = page<T>()) != nullptr && found->isVisible(); })
                   ? found
                   : nullptr;
    }
    // Looks at the topmost route alone. Null means that no route is open or that the top one holds
    // something else, which is why tests can also wait for null to see a dialog close.
    template <typename T> T *dialog() const
    {
        auto *route = ui->host->topRoute();
        return route ? qobject_cast<T *>(route->content()) : nullptr;
    }
    // Null as long as the bloc has no page state. Tests call it afresh in each check instead of
    // keeping the pointer across a wait, since the state may change meanwhile.
    const CreateReportPageState *state() const
    {
        const auto &p = screen->bloc()->pageState();
        return p ? &*p : nullptr;
    }
    bool idle() const { return screen->bloc()->isIdle(); }
    // Counts the requests in the journal since it was last cleared; tests clear it just before the
    // press they examine, so that requests from the way there do not add to the number.
    qsizetype count(const QString &pattern, const QByteArray &method) const
    {
        return service.journal().matching(pattern, method).size();
    }

    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns a pointer. A failure therefore comes back as null, and callers have to check
    // for it.
    CaseInfoPage *onCasePage()
    {
        auto *casePage = waitForPage<CaseInfoPage>();
        EXPECT_TRUE(casePage);
        return casePage;
    }
    ReportSelectionPage *onTemplatePage()
    {
        auto *casePage = onCasePage();
        if (!casePage)
            return nullptr;
        type(casePage->firstNameField(), u"Ann"_s);
        type(casePage->lastNameField(), u"Lee"_s);
        click(casePage->nextButton());
        auto *templates = waitForPage<ReportSelectionPage>();
        EXPECT_TRUE(templates);
        // Seeing the page is not enough: tests dereference selectedReportTemplate right after this
        // helper, so it waits until the bloc has settled with a template selected.
        EXPECT_TRUE(test::waitUntil([&] { return idle() && state()->selectedReportTemplate; }));
        return templates;
    }
    UploadFilesPage *onUploadPage()
    {
        auto *templates = onTemplatePage();
        if (!templates)
            return nullptr;
        // A press on a disabled button would be lost and the wait for the upload page would then
        // run out, so Next has to be enabled first.
        EXPECT_TRUE(test::waitUntil([&] { return templates->nextButton()->isEnabled(); }));
        click(templates->nextButton());
        auto *uploads = waitForPage<UploadFilesPage>();
        EXPECT_TRUE(uploads);
        return uploads;
    }

    // Writes `size` bytes into the temporary folder and returns the full path. A name used before
    // is truncated and written again under the same path, so calling it twice for b.exe is
    // harmless.
    QString file(const QString &name, qsizetype size = 100)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    }
    // Plays a drag as an enter followed by a drop at the middle of the target. sendEvent delivers
    // synchronously and the events merely point to the mime data, so it has to live until both
    // have been handled and is deleted here afterwards.
    void drop(QWidget *target, const QList<QUrl> &urls)
    {
        auto *data = new QMimeData;
        data->setUrls(urls);
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent e(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
        delete data;
    }
    // Names in the order of the bloc's rows, so comparing two lists checks the order as well as
    // the content.
    QStringList rowNames() const
    {
        QStringList names;
        for (const auto &row : state()->uploadedFiles)
            names << row.filename;
        return names;
    }
    void shoot(const QString &name)
    {
        // The window's width is part of the name, which keeps the shots of the two widths apart:
        // "case" at 1280 becomes first_report_case_1280.
        test::saveScreenshot(ui->window.get(),
                             u"first_report_"_s + name + u"_"_s + QString::number(ui->window->width()));
    }

    std::unique_ptr<test::UiTestWindow> ui;
    std::shared_ptr<test::RecordingDelay> delay = std::make_shared<test::RecordingDelay>();
    CreateReportNavigationScreen *screen = nullptr;
    QStringList picked;
    int pickerOpened = 0;
    QTemporaryDir files;
};

TEST_F(CreateReportScreensTest, UnloadedSettingsAreRefusedAndOkLeadsHome)
{
    openFlow(1280, false);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Access Restricted"_s);
    EXPECT_EQ(dialog<NoticeDialog>()->message(), CreateReportBloc::settingsNotLoadedText());
    const QString before = router->hasLocation() ? router->location() : QString();
    QStringList visited;
    // Connected before OK is pressed, so that a navigation made during the click itself is
    // recorded too.
    QObject::connect(router.get(), &AppRouter::navigated, screen,
                     [&](const RouteMatch &match) { visited << match.location.toString(); });
    click(dialog<NoticeDialog>()->okButton());
    EXPECT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() == nullptr; }));
    // OK must lead away from the flow, towards home (whatever the guards then make of it).
    ASSERT_TRUE(test::waitUntil([&] { return !visited.isEmpty(); })) << "OK navigated nowhere";
    EXPECT_NE(visited.last(), before);
    // Without loaded settings the guards send the way home through sign-in, which keeps the goal.
    const QString where = visited.last();
    // Either the location is home itself, or it is the sign-in detour whose redirect_to carries
    // "/home" with its slash encoded as %2F.
    EXPECT_TRUE(where.startsWith(u"/home"_s) || where.endsWith(u"redirect_to=%2Fhome"_s))
        << visited.join(u", "_s).toStdString();
}

TEST_F(CreateReportScreensTest, TheCasePageSendsOneCaseForADoublePress)
{
    openFlow(1280);
    auto *casePage = onCasePage();
    ASSERT_TRUE(casePage);
    // Wide: Next shows only once both names hold more than blanks.
    type(casePage->firstNameField(), u"  "_s);
    type(casePage->lastNameField(), u"Lee"_s);
    EXPECT_FALSE(casePage->wideNextButton()->isVisible());
    // Typing adds to what the field already holds, so after the two blanks above the field now
    // contains three blanks, "Ann" and one blank.
    type(casePage->firstNameField(), u" Ann "_s);
    ASSERT_TRUE(casePage->wideNextButton()->isVisible());
    service.journal().clear();
    click(casePage->wideNextButton());
    // Pressed again with no wait in between, so the second press arrives before the test has
    // waited for any answer to the first.
    click(casePage->wideNextButton());
    ASSERT_TRUE(waitForPage<ReportSelectionPage>());
    // Counting waits until the bloc is idle; otherwise a second request still on its way could be
    // missed.
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(count(u"users/{uid}/case"_s, "POST"), 1);
    EXPECT_EQ(count(u"users/{uid}/folders"_s, "POST"), 1);
    const auto sent = bodyOf(service.journal().matching(u"users/{uid}/case"_s, "POST").first());
    // Nothing is trimmed: three blanks, "Ann", its trailing blank, the blank that joins the names,
    // then "Lee". Blanks matter for showing Next but are not removed from the name sent.
    EXPECT_EQ(sent.value(u"name"_s).toString(), u"   Ann  Lee"_s) << "the names as typed";
}

TEST_F(CreateReportScreensTest, NarrowCasePageKeepsNextInTheBarDisabledUntilBothNames)
{
    openFlow(599);
    auto *casePage = onCasePage();
    ASSERT_TRUE(casePage);
    // The narrow layout is waited for rather than assumed, because the buttons checked next belong
    // to that layout. Unlike the wide button, which hides until both names are there, this one
    // stays visible and is merely disabled.
    ASSERT_TRUE(test::waitUntil([&] { return casePage->frame()->isNarrow(); }));
    EXPECT_TRUE(casePage->narrowNextButton()->isVisible());
    EXPECT_FALSE(casePage->narrowNextButton()->isEnabled());
    type(casePage->firstNameField(), u"Ann"_s);
    EXPECT_FALSE(casePage->narrowNextButton()->isEnabled());
    type(casePage->lastNameField(), u"Lee"_s);
    EXPECT_TRUE(casePage->narrowNextButton()->isEnabled());
}

TEST_F(CreateReportScreensTest, TheTemplatePageOffersEveryTypeAndChoosesByTile)
{
    openFlow(1280);
    auto *templates = onTemplatePage();
    ASSERT_TRUE(templates);
    QStringList types;
    for (auto *tile : templates->tiles())
        types << tile->reportType();
    // Compares the first five alone, so further types may follow them. This order is also what
    // makes index 2 below the "pi" tile.
    EXPECT_EQ(types.mid(0, 5), (QStringList{u"medical"_s, u"medmal"_s, u"pi"_s, u"ssdi"_s, u"va"_s}));
    EXPECT_EQ(state()->selectedReportTemplate->reportType, u"medical"_s);
    EXPECT_TRUE(templates->nextButton()->isEnabled());
    auto *pi = templates->tiles().at(2);
    click(pi);
    ASSERT_TRUE(test::waitUntil([&] { return state()->selectedReportTemplate->reportType == u"pi"_s; }));
    // The tile is waited for separately from the state, since the bloc may hold the new choice
    // before the page has redrawn it.
    ASSERT_TRUE(test::waitUntil([&] { return pi->isSelected(); }));
    EXPECT_EQ(templates->templateList()->count(), state()->reportTemplatesMap.value(u"pi"_s).size());
}

TEST_F(CreateReportScreensTest, TheTypeTilesShareOneRowFrom870AndScrollBelowIt)
{
    openFlow(1280);
    auto *templates = onTemplatePage();
    ASSERT_TRUE(templates);
    ASSERT_GE(templates->tiles().size(), 7);
    QScrollArea *row = templates->tileScroll();
    auto *card = templates->findChild<QFrame *>(u"ReportSelectionBox"_s);
    ASSERT_TRUE(card);
    // Every tile whole inside the row and the card, the row not scrolling, the tiles equally wide.
    const auto sharesOneRow = [&] {
        // The first tile is the measure for the others. A difference of one pixel is allowed,
        // because a row's width does not always divide evenly among its tiles.
        const int width = templates->tiles().first()->width();
        for (auto *tile : templates->tiles()) {
            // The tile's rectangle is moved into the viewport's and the card's coordinates; a tile
            // cut off or scrolled out of either is then not contained in it.
            const QRect inRow(tile->mapTo(row->viewport(), QPoint(0, 0)), tile->size());
            const QRect inCard(tile->mapTo(card, QPoint(0, 0)), tile->size());
            if (!row->viewport()->rect().contains(inRow) || !card->rect().contains(inCard) ||
                std::abs(tile->width() - width) > 1 || !tile->isVisible())
                return false;
        }
        // A scroll range of zero means the content fits the viewport, so there is nothing to
        // scroll to.
        return row->horizontalScrollBar()->maximum() == 0;
    };
    for (const int width : {1280, 870}) {
        ui->window->resize(width, 800);
        EXPECT_TRUE(test::waitUntil(sharesOneRow)) << width;
        test::saveScreenshot(ui->window.get(), u"first_report_types_%1"_s.arg(width));
    }
    // One pixel below the limit the tiles drop to their fixed narrow width and the row gets a
    // scroll range.
    ui->window->resize(869, 800);
    ASSERT_TRUE(test::waitUntil([&] {
        return templates->tiles().first()->width() == ReportTypeItem::kNarrowWidth &&
               row->horizontalScrollBar()->maximum() > 0;
    }));
}

TEST_F(CreateReportScreensTest, DropsKeepLocalFilesOfTheAcceptedKinds)
{
    openFlow(1280);
    auto *uploads = onUploadPage();
    ASSERT_TRUE(uploads);
    // A folder whose name ends in an accepted extension shows that the name alone does not get an
    // entry in.
    QDir(files.path()).mkdir(u"folder.pdf"_s);
    const QUrl folder = QUrl::fromLocalFile(files.filePath(u"folder.pdf"_s));
    const QUrl web(u"https://example.test/remote.pdf"_s);
    struct Case {
        const char *what;
        QList<QUrl> urls;
        QStringList added; // rows that the drop adds
        bool unsupported;  // the "Unsupported File Type" dialog opens
    };
    // The dialog is for drops that leave nothing to add: b.exe beside a.pdf is passed over
    // silently, while b.exe alone opens it. The last extension decides, so report.pdf.zip counts
    // as a zip, and its letter case does not matter.
    const QList<Case> cases{
        {"a.pdf with b.exe",
         {QUrl::fromLocalFile(file(u"a.pdf"_s)), QUrl::fromLocalFile(file(u"b.exe"_s))},
         {u"a.pdf"_s},
         false},
        {"b.exe alone", {QUrl::fromLocalFile(file(u"b.exe"_s))}, {}, true},
        {"upper-case kind", {QUrl::fromLocalFile(file(u"REPORT.PDF"_s))}, {u"REPORT.PDF"_s}, false},
        {"zip inside a pdf name", {QUrl::fromLocalFile(file(u"report.pdf.zip"_s))}, {}, true},
        {"a folder and a web link", {folder, web}, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Rows pile up over the cases, so each one is compared with the list just before it. By
        // the end a.pdf and REPORT.PDF are left, which is why the model is expected to have two
        // rows, with the upper-case name at index 1.
        const QStringList before = rowNames();
        drop(uploads->dropArea(), c.urls);
        if (c.unsupported) {
            ASSERT_TRUE(test::waitUntil([&] { return dialog<UnsupportedFileTypeDialog>() != nullptr; }));
            click(dialog<UnsupportedFileTypeDialog>()->okButton());
            // The overlay has to be gone before the next drop, or this dialog could be taken for
            // the one that the next case expects.
            ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return rowNames().size() == before.size() + c.added.size(); }));
            EXPECT_EQ(dialog<UnsupportedFileTypeDialog>(), nullptr);
        }
        ASSERT_TRUE(test::waitUntil([&] { return idle() && !state()->isUploading; }));
        EXPECT_EQ(rowNames(), before + c.added);
    }
    // The PDF icon for the upper-case name; the row's name is the file's own name, never its path.
    const auto *model = uploads->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(
        FirstReportFiles::iconName(model->index(1).data(FirstReportUploadModel::ExtensionRole).toString()),
        u"picture_as_pdf"_s);
    for (const auto &row : state()->uploadedFiles)
        EXPECT_FALSE(row.filename.contains(u'/'));
    EXPECT_FALSE(uploads->dropArea()->isHighlighted());
}

// The program the files come from hears "copy" whatever it proposed, so it never deletes the user's file;
// a source that offers only a move is refused. Files whose source has quit by the drop are the ones it
// showed while dragging.
TEST_F(CreateReportScreensTest, DroppedFilesAreTakenAsACopyEvenWhenTheirSourceHasQuit)
{
    openFlow(1280);
    auto *uploads = onUploadPage();
    ASSERT_TRUE(uploads);
    FirstReportDropArea *area = uploads->dropArea();
    const QPoint at = area->rect().center();
    int n = 0;
    for (const auto &offer : {test::kOfferCopy, test::kOfferAllProposingMove, test::kOfferAllProposingLink,
                              test::kOfferMoveOnly}) {
        SCOPED_TRACE(offer.name);
        // Tests the copy bit in the set of offered actions, not the proposed action: an offer of
        // everything that proposes a move still counts as a copy, and one without the bit is
        // refused at enter, move and drop alike.
        const bool copies = offer.actions & Qt::CopyAction;
        const QString name = u"scan-"_s + QString::number(++n) + u".pdf"_s;
        const QStringList before = rowNames();
        test::DraggedFiles data({file(name)});
        const auto enter = test::dragEnter(area, at, &data, offer);
        EXPECT_EQ(enter.proposed, offer.proposed);
        EXPECT_EQ(area->isHighlighted(), copies);
        const auto move = test::dragMove(area, at, &data, offer);
        const auto dropped = test::dropOn(area, at, &data, offer);
        for (const auto &answer : {enter, move, dropped}) {
            EXPECT_EQ(answer.accepted, copies);
            EXPECT_EQ(answer.action, copies ? Qt::CopyAction : Qt::IgnoreAction);
        }
        EXPECT_FALSE(area->isHighlighted());
        // Waited for after a refused offer too, so that a row wrongly added a little later would
        // show up in the comparison below.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && !state()->isUploading; }));
        EXPECT_EQ(rowNames(), copies ? before + QStringList{name} : before);
    }

    const QStringList before = rowNames();
    test::DraggedFiles data({file(u"late.pdf"_s)});
    test::dragEnter(area, at, &data, test::kOfferAllProposingMove);
    test::dragMove(area, at, &data, test::kOfferAllProposingMove);
    // The source goes away between the last move and the drop, so the drop has to make do with
    // what the area learned while the drag was over it.
    data.sourceQuits();
    const auto dropped = test::dropOn(area, at, &data, test::kOfferAllProposingMove);
    EXPECT_EQ(dropped.action, Qt::CopyAction);
    ASSERT_TRUE(test::waitUntil([&] { return rowNames().size() == before.size() + 1; }));
    EXPECT_EQ(rowNames().last(), u"late.pdf"_s);
    EXPECT_EQ(dialog<UnsupportedFileTypeDialog>(), nullptr);
}

TEST_F(CreateReportScreensTest, SizesAndPercentsFollowTheLimits)
{
    const auto path = [&](const QString &name) {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return files.filePath(name);
    };
    const QString a = path(u"a.pdf"_s);
    const QString b = path(u"b.pdf"_s);
    // Sizes are supplied by a function, so the limit can be tried with empty files on disk. The
    // inner lambda captures by value because it outlives this call, and references to `first` and
    // `second` would dangle.
    const auto sized = [&](qint64 first, qint64 second) {
        return [=](const QString &p) { return p == a ? first : second; };
    };
    EXPECT_EQ(FirstReportFiles::check({a, b}, sized(1'000'000'000, 1'000'000'000)).paths,
              (QStringList{a, b}));
    // Two files of 1,000,000,000 bytes pass, but one byte more on the second changes the outcome
    // to tooLarge. The refusal covers the whole selection: the first file, which is unchanged, is
    // not returned either.
    EXPECT_EQ(FirstReportFiles::check({a, b}, sized(1'000'000'000, 1'000'000'001)).outcome,
              FirstReportFiles::Outcome::tooLarge);
    EXPECT_TRUE(FirstReportFiles::check({a, b}, sized(1'000'000'000, 1'000'000'001)).paths.isEmpty());
    // The percentage is cut off, not rounded: 0.999 gives 99, so 100 appears for a finished upload
    // and not just before it.
    EXPECT_EQ(FirstReportFiles::percent(0.999), u"99"_s);
    EXPECT_EQ(FirstReportFiles::percent(1.0), u"100"_s);
    EXPECT_EQ(FirstReportFiles::percent(0.0), u"0"_s);
}

TEST_F(CreateReportScreensTest, PickedFilesAreCheckedAgainAfterTheDialog)
{
    openFlow(1280);
    auto *uploads = onUploadPage();
    ASSERT_TRUE(uploads);
    // An .exe handed over by the picker gets the same dialog as a dropped one, so the check does
    // not rely on the file dialog's own filter.
    picked = {file(u"typed.exe"_s)};
    click(uploads->dropArea()->chooseButton());
    EXPECT_EQ(pickerOpened, 1);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<UnsupportedFileTypeDialog>() != nullptr; }));
    click(dialog<UnsupportedFileTypeDialog>()->okButton());
    picked = {file(u"one.pdf"_s), file(u"two.txt"_s)};
    click(uploads->dropArea()->chooseButton());
    ASSERT_TRUE(test::waitUntil([&] { return rowNames().size() == 2; }));
    // Rows follow their uploads' latest news, which two uploads running at once give in either order.
    QStringList names = rowNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{u"one.pdf"_s, u"two.txt"_s}));
}

TEST_F(CreateReportScreensTest, BuildReportGoesOutOnceAndItsDialogShowsOnce)
{
    openFlow(1280);
    auto *uploads = onUploadPage();
    ASSERT_TRUE(uploads);
    // While the file uploads, Build Report spins and cannot be pressed.
    delay->setHeld(true);
    uploads->handlePickedPaths({file(u"a.pdf"_s)});
    ASSERT_TRUE(test::waitUntil([&] { return delay->pending() == 1; }));
    EXPECT_TRUE(uploads->uploadingNotice()->isVisible());
    EXPECT_TRUE(uploads->buildButton()->isBusy());
    EXPECT_FALSE(uploads->buildButton()->isEnabled());
    delay->release();
    ASSERT_TRUE(test::waitUntil([&] { return idle() && !state()->isUploading; }));
    ASSERT_TRUE(test::waitUntil([&] { return uploads->buildButton()->isEnabled(); }));
    EXPECT_FALSE(uploads->uploadingNotice()->isVisible());

    service.journal().clear();
    click(uploads->buildButton());
    // Checked straight after the click with no wait, so Back must be disabled as part of handling
    // the press and not when the service answers.
    EXPECT_FALSE(uploads->backButton()->isEnabled()) << "Back waits for the report";
    click(uploads->buildButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Report Creation Started"_s);
    // Later states of the same report open nothing more.
    screen->bloc()->add(GetReportTemplatesEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(ui->host->routes().size(), 1);
    EXPECT_EQ(count(u"users/{uid}/case/{caseId}/report"_s, "POST"), 1);
    click(dialog<NoticeDialog>()->okButton());
    // Confirming the dialog clears reportCreated in the state.
    ASSERT_TRUE(test::waitUntil([&] { return !state()->reportCreated; }));
}

TEST_F(CreateReportScreensTest, APaymentRefusalShowsTheErrorAndItsOkLeadsHome)
{
    openFlow(1280);
    auto *uploads = onUploadPage();
    ASSERT_TRUE(uploads);
    uploads->handlePickedPaths({file(u"a.pdf"_s)});
    ASSERT_TRUE(test::waitUntil([&] { return idle() && uploads->buildButton()->isEnabled(); }));
    local::Fault f;
    // The fault matches the request that creates the report, and it is injected after the upload
    // has finished, so the walk up to here is unaffected.
    f.path = u"users/{uid}/case/{caseId}/report"_s;
    f.status = 402;
    service.injectFault(f);
    click(uploads->buildButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Error"_s);
    // Compares pointers, so it must be the very same page object and not a rebuilt one.
    EXPECT_EQ(page<UploadFilesPage>(), uploads) << "the page stays";
    EXPECT_TRUE(uploads->backButton()->isEnabled());
    click(dialog<NoticeDialog>()->okButton());
    EXPECT_TRUE(
        test::waitUntil([&] { return router->hasLocation() && router->location().startsWith(u"/home"_s); }));
}

TEST_F(CreateReportScreensTest, ThePagesAtBothWidths)
{
    for (const int width : {1280, 800}) {
        // Both widths run in one test, so each pass builds the flow from the start and has to take
        // it down again at the end.
        SCOPED_TRACE(width);
        openFlow(width);
        auto *casePage = onCasePage();
        ASSERT_TRUE(casePage);
        type(casePage->firstNameField(), u"Ann"_s);
        type(casePage->lastNameField(), u"Lee"_s);
        shoot(u"case"_s);
        click(casePage->nextButton());
        auto *templates = waitForPage<ReportSelectionPage>();
        ASSERT_TRUE(templates);
        ASSERT_TRUE(test::waitUntil([&] { return idle() && state()->selectedReportTemplate; }));
        shoot(u"templates"_s);
        click(templates->nextButton());
        auto *uploads = waitForPage<UploadFilesPage>();
        ASSERT_TRUE(uploads);
        shoot(u"upload_empty"_s);
        delay->setHeld(true);
        uploads->handlePickedPaths({file(u"Medical Records 2024.pdf"_s, 3000), file(u"notes.txt"_s)});
        // One pending wait for each of the two files, so both are in progress when the picture is
        // taken.
        ASSERT_TRUE(test::waitUntil([&] { return delay->pending() == 2; }));
        shoot(u"upload_running"_s);
        delay->release();
        // The hold is lifted as well as released, so that the later upload of scan.tif runs
        // through without stopping.
        delay->setHeld(false);
        ASSERT_TRUE(test::waitUntil([&] { return idle() && !state()->isUploading; }));
        shoot(u"upload_done"_s);
        // Files dragged over the area.
        {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file(u"more.pdf"_s))});
            QDragEnterEvent enter(uploads->dropArea()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QCoreApplication::sendEvent(uploads->dropArea(), &enter);
            ASSERT_TRUE(uploads->dropArea()->isHighlighted());
            EXPECT_EQ(uploads->dropArea()->dropLine()->text(), u"Release to upload files"_s);
            shoot(u"upload_dragging"_s);
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(uploads->dropArea(), &leave);
            EXPECT_FALSE(uploads->dropArea()->isHighlighted());
        }
        // A file whose parts are refused keeps a failed row.
        local::Fault refused;
        refused.path = u"users/{uid}/file/s3/multipart/presign_url/*"_s;
        refused.status = 500;
        refused.count = 3;
        service.injectFault(refused);
        uploads->handlePickedPaths({file(u"scan.tif"_s)});
        // The two finished files plus the refused one make three rows, with the failed one last.
        ASSERT_TRUE(test::waitUntil([&] {
            return idle() && state()->uploadedFiles.size() == 3 &&
                   state()->uploadedFiles.last().status == FileUploadStatus::error;
        }));
        shoot(u"upload_failed_row"_s);
        click(uploads->frame()->closeButton());
        ASSERT_TRUE(test::waitUntil([&] { return dialog<SkipCaseSetupDialog>() != nullptr; }));
        shoot(u"skip_dialog"_s);
        // Cancelling leaves the flow on the upload page with its rows, so the report can still be
        // built below, the failed row notwithstanding.
        click(dialog<SkipCaseSetupDialog>()->cancelButton());
        ASSERT_TRUE(test::waitUntil([&] { return ui->host->topRoute() == nullptr; }));
        // The service takes its time with the report: the page says it is being built.
        local::Fault slow;
        slow.path = u"users/{uid}/case/{caseId}/report"_s;
        // Without this pause the creatingReport state could come and go between two polls, and
        // neither the check nor the picture would catch it.
        slow.delayMs = 400;
        service.injectFault(slow);
        click(uploads->buildButton());
        ASSERT_TRUE(test::waitUntil([&] { return state()->creatingReport; }));
        EXPECT_TRUE(uploads->buildingView()->isVisible());
        shoot(u"building"_s);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
        shoot(u"report_created"_s);
        // Taken down in the reverse of the order in which it was built: the screen uses the
        // router, the router the context, and the context the scope. The logout follows, since the
        // next openFlow signs in again.
        ui.reset();
        router.reset();
        routeContext.reset();
        scope.reset();
        test::await(provider->logout());
        // A new delay for the next pass, so that no held or recorded waits carry over from this
        // one.
        delay = std::make_shared<test::RecordingDelay>();
    }
}

} // namespace
} // namespace vesparo
