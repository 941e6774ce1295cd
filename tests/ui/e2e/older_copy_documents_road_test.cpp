// Two people on one case's documents: the application under test (A, the demo user, through its pages) and
// another person's client (B, the second user, given write access to Carter's documents) on the same local
// service. Each row: A's page shows the case; B saves a change; A goes on from the older copy where the page
// would (a reload where the page makes one, the cached listing where it keeps it) and saves. B's change is
// kept, or A is asked, or told what is gone; the service's journal shows what was stored.
#include "data/models/request/update_file_request/update_file_request.h"
#include "data/repositories/signed_in_user.h"
#include "local_service.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/content_area/documents/control_area.h"
#include "presentation/home/content_area/documents/control_button.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/file_list_item.h"
#include "presentation/home/content_area/documents/file_list_title_area.h"
#include "presentation/home/content_area/documents/file_list_view.h"
#include "presentation/home/content_area/documents/file_path_area.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/home/content_area/documents/multi_organize_label_window.h"
#include "presentation/home/content_area/documents/organize_label_window.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/snack_bar.h"
#include "route/router_view.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/other_client.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Drives the application's documents pages and a second client against one local service, then
// compares what the screen says, what the journal recorded and what the store holds. The fixture
// supplies sign-in, navigation, selection and dialog helpers; a table feeds one parameterized
// test, and three more tests use the same helpers directly. A table row passes through start,
// prepare, a journal clear, other, mine and check. The order matters: the page must have read its
// listing before the other person saves, and the journal must be empty by then for the request
// counts to hold.
const QString kIntake = u"file-intake"_s;
const QString kCard = u"file-carter-card"_s;
const QString kDemand = u"file-demand"_s;
const QString kLetters = u"folder-carter-letters"_s;

// The window and service come from the base fixture; B's client is added by start(). Helpers that
// use ASSERT return void, as gtest demands, and a failed ASSERT leaves just the helper, so the
// tests look at HasFatalFailure() before going on. Helpers that return a value report trouble
// through that value or through a non-fatal failure.
class OlderCopyDocumentsFixture : public test::RoadFixture {
public:
    // The rows reach these from outside the fixture.
    using RoadFixture::dialog;
    using RoadFixture::service;
    using RoadFixture::window;

    void SetUp() override
    {
        // The referral pop-up is not due on this machine: it would cover the pages.
        QSettings().setValue(u"NextReferralPopupTime"_s,
                             QDateTime::currentDateTime().addYears(1).toString(Qt::ISODateWithMs));
        // The fetcher and the setting above outlive a single test, so they are put in place before
        // the base set-up and undone again in TearDown().
        PageImageCache::setSharedFetcher({});
        RoadFixture::SetUp();
    }
    // Shapes the demo data for the rows. The texts and counts expected further down depend on what
    // is set here.
    void seed() override
    {
        auto &data = service.store().data();
        // Pending invitations would open their window over the pages.
        data.members.removeIf([](const local::MemberRecord &m) { return m.status == u"pending"; });
        data.caseGrants.removeIf([](const local::CaseGrant &g) { return !g.active; });
        // The second user may change Carter's documents.
        for (auto &grant : data.caseGrants)
            if (grant.id == u"grant-carter-sam"_s)
                grant.access.document = u"write"_s;
        // An unlabelled file among the labelled ones of "Medical Records".
        local::FileRecord notes;
        // With the "Non-Labeled" filter off this file drops out of the listing of its folder; it
        // is the "1 is hidden" that the select-all test expects.
        notes.id = u"file-carter-notes"_s;
        notes.name = u"Nurse Notes.pdf"_s;
        notes.ownerId = local::demoAccount().userId;
        notes.parentId = u"folder-carter-medical"_s;
        notes.caseId = u"case-carter"_s;
        notes.created = notes.updated = QDateTime::currentDateTimeUtc();
        data.files.append(notes);
    }
    void TearDown() override
    {
        // B's client is released first, while the service and window of the base fixture still
        // stand.
        other.reset();
        RoadFixture::TearDown();
        PageImageCache::setSharedFetcher({});
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    // Looks the page up again at each call, as navigation can replace it. Null means that no
    // documents page is up, and body() passes that null on.
    DocumentsManagement *documents() const
    {
        return window->routerView() ? window->routerView()->findChild<DocumentsManagement *>() : nullptr;
    }
    DocumentsScreenBody *body() const { return documents() ? documents()->body() : nullptr; }
    DocumentsTree *tree() const
    {
        return window->routerView() ? window->routerView()->findChild<DocumentsTree *>() : nullptr;
    }
    // Null until the tree has a loaded state. Waits that can run during a reload therefore test
    // the pointer at each poll, as idle() does, and do not keep it.
    const DocumentsTreeFields *state() const { return tree() ? tree()->loaded() : nullptr; }
    // The order of the tests counts: the null check comes before the fields are read, and the body
    // is asked about its covering layer last.
    bool idle() const { return state() && !state()->loading && !body()->hasWhiteLayer(); }
    // Compares whole names against the loaded listing, not against painted rows. It is false while
    // the page loads, so a bare !lists(x) would pass during a reload; waits for something to
    // disappear pair it with idle() or showsFolder().
    bool lists(const QString &name) const
    {
        return idle() && std::any_of(state()->documents.cbegin(), state()->documents.cend(),
                                     [&](const DocumentEntity &e) { return e.name() == name; });
    }
    // The empty string stands for the case's root, where there is no current folder. Like lists(),
    // it is false while the page loads.
    bool showsFolder(const QString &folderId) const
    {
        return idle() && (state()->currentFolder ? state()->currentFolder->id() : QString()) == folderId;
    }

    // The first button with exactly this label, or null when the current folder offers none;
    // callers assert on it before clicking.
    ControlButton *controlButton(const QString &label) const
    {
        for (auto *button : body()->controlArea()->buttons())
            if (button->label() == label)
                return button;
        return nullptr;
    }

    // Signs A in and opens Carter's documents from the case list; B signs in beside it.
    void start()
    {
        startApp({1280, 800});
        signIn(local::demoAccount());
        auto *cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
        // The page pointer is fetched again inside the wait, because right after sign-in the cases
        // screen may not exist yet or may not show its list.
        ASSERT_TRUE(test::waitUntil([&] {
            cases = page<CasesScreen>() ? page<CasesScreen>()->desktop() : nullptr;
            return cases && cases->content() == CasesScreenDesktop::Content::list;
        }));
        CaseListView *list = cases->list();
        // The row is found by the case's id, so the order of the list does not matter; -1 stays if
        // the case is missing and stops the helper before a click.
        int carter = -1;
        for (int row = 0; row < list->caseModel()->rowCount(); ++row)
            if (list->caseModel()->cases().at(row).id == u"case-carter"_s)
                carter = row;
        ASSERT_GE(carter, 0);
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the list itself.
        const QRect rowRect = list->visualRect(list->caseModel()->index(carter));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rowRect.left() + 40, rowRect.center().y()));
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases/case-carter/documents"_s; }));
        // The address can change before the documents have been read. Waiting for a known file at
        // the root makes sure that A holds a listing which B can then make older.
        ASSERT_TRUE(test::waitUntil([&] { return showsFolder({}) && lists(u"Intake Notes.pdf"_s); }));
        // B's client is made last, so no helper for B's writes may be used before start() has
        // finished.
        other = std::make_unique<test::OtherClient>(local::secondAccount());
        ASSERT_TRUE(other->signedIn);
        // Drops what sign-in and the first listing sent, so that later checks see the requests of
        // the test proper.
        service.journal().clear();
    }

    // B's writes, as B's client sends them.
    QString otherUser() const { return signedInUserId(*other->provider).value_or(QString()); }
    // Reads the file as it is stored now, copies its fields into a full request and lets `change`
    // alter what the row is about. A rename thus sends the current labels and parent along
    // unchanged. The result of the write is not checked here; if the file cannot be read, the
    // ASSERT ends the helper and the test stops at its next failure check.
    void otherUpdates(const QString &fileId, const std::function<void(UpdateFileRequest &)> &change)
    {
        const auto stored = test::await(other->documents->getSourceFile(fileId));
        ASSERT_TRUE(stored);
        UpdateFileRequest request{stored->id,       stored->labels,     stored->name,  stored->ownerId,
                                  stored->parentId, stored->sourceFile, stored->status};
        change(request);
        test::await(other->api->updateFile(fileId, request, otherUser()));
    }
    // Waits for the deletion to be answered, so A's next step starts after it. Either list may be
    // empty: rows delete a file alone or a folder alone.
    void otherDeletes(QList<QString> files, QList<QString> folders = {})
    {
        test::await(other->documents->deleteFilesFolders(std::move(files), std::move(folders)));
    }

    // Null means that the file is gone. The pointer leads into the store's live list, so use it at
    // once and do not hold it across anything that can add or delete files.
    const local::FileRecord *stored(const QString &id)
    {
        for (const auto &f : service.store().data().files)
            if (f.id == id)
                return &f;
        return nullptr;
    }
    bool folderStored(const QString &id)
    {
        return std::any_of(service.store().data().folders.cbegin(), service.store().data().folders.cend(),
                           [&](const local::FolderRecord &f) { return f.id == id; });
    }
    // One entry for each matching request, so size() counts requests. A body that is not a JSON
    // object gives an empty object and still counts.
    QList<QJsonObject> bodies(const QString &pattern, const QByteArray &method) const
    {
        QList<QJsonObject> out;
        for (const auto &request : service.journal().matching(pattern, method))
            out << QJsonDocument::fromJson(request.body).object();
        return out;
    }
    // B's write of the file and then A's are in the journal, and A's page has settled.
    bool savedAfterThem()
    {
        // Exactly two: one write from B, one from A. The count holds because the journal is
        // cleared just before B acts; a third write seen before the page settles would make the
        // wait run out and the row fail. idle() is needed as well, since the request can be
        // recorded before the page has dealt with the answer.
        return test::waitUntil(
            [&] { return bodies(u"users/{uid}/file/file-intake"_s, "POST").size() == 2 && idle(); });
    }
    // An empty string means that no notice is up, so waits can poll for a non-empty one.
    QString shownError() const
    {
        auto *notice = dialog<NoticeDialog>();
        return notice ? notice->message() : QString();
    }

    // Where the row of `name` shows its part `part`, in the file list's viewport.
    QPoint rowPart(const QString &name, FileListItem::Part part) const
    {
        FileListView *view = body()->fileListView();
        const auto &entries = state()->documents;
        for (qsizetype row = 0; row < entries.size(); ++row) {
            if (entries[row].name() != name)
                continue;
            const QRect rect = view->list()->visualRect(view->model()->index(int(row), 0));
            const auto g = view->rows()->geometry(rect, entries[row]);
            switch (part) {
            case FileListItem::Part::check:
                return g.check.center();
            // Editing labels and the status share one area of the row, so both give the same
            // point.
            case FileListItem::Part::editLabels:
            case FileListItem::Part::status:
                return g.status.center();
            case FileListItem::Part::remove:
                return g.remove.center();
            default:
                return g.name.center();
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    void press(const QString &name, FileListItem::Part part)
    {
        QTest::mouseClick(body()->fileListView()->list()->viewport(), Qt::LeftButton, {},
                          rowPart(name, part));
    }
    // Waits for the folder's row first, as pressing during a load would find no such row, and then
    // for the folder's id, since a name need not be unique.
    void openFolder(const QString &name, const QString &id)
    {
        ASSERT_TRUE(test::waitUntil([&] { return lists(name); }));
        press(name, FileListItem::Part::name);
        ASSERT_TRUE(test::waitUntil([&] { return showsFolder(id); }));
    }
    void backToRoot()
    {
        // The first crumb of the path bar is the case's root, however deep the page is.
        QLabel *root = body()->pathArea()->crumbs().first();
        QTest::mouseClick(root, Qt::LeftButton, {}, root->rect().center());
        ASSERT_TRUE(test::waitUntil([&] { return showsFolder({}); }));
    }
    // Opens the "More" menu and presses `text`; false when it is missing or greyed.
    bool choose(const QString &text)
    {
        SafePopupMenuButton *menu = nullptr;
        // The title area can hold more than one such menu; the visible one is the one a user could
        // press.
        for (auto *candidate : body()->fileListView()->titleArea()->findChildren<SafePopupMenuButton *>())
            if (candidate->button()->isVisible())
                menu = candidate;
        if (!menu)
            return false;
        QTest::mouseClick(menu->button(), Qt::LeftButton);
        if (!test::waitUntil([&] { return menu->isMenuOpen() && menu->menu()->isVisible(); }))
            return false;
        for (auto *item : menu->menu()->findChildren<QAbstractButton *>()) {
            if (item->text() != text)
                continue;
            // Read before the click, because choosing an entry may close the menu and take the
            // item with it. A greyed entry is not pressed; the menu is closed instead, so that it
            // does not lie over the page for the next step.
            const bool enabled = item->isEnabled();
            if (enabled)
                QTest::mouseClick(item, Qt::LeftButton);
            else
                menu->hideMenu();
            return enabled;
        }
        // No entry had this text. The menu is closed here too, and the caller's ASSERT on the
        // result fails.
        menu->hideMenu();
        return false;
    }
    void selectMultiple()
    {
        ASSERT_TRUE(choose(u"Select Multiple"_s));
        // The mode is part of the page's state; the boxes are ticked after it is on.
        ASSERT_TRUE(test::waitUntil([&] { return state() && state()->multiSelectMode; }));
    }
    void tick(const QString &name)
    {
        // The selection is counted over all folders, so the check is for growth by one and not for
        // a fixed size. In the download row it goes from 0 to 1 at the root and from 1 to 2 inside
        // the folder. Ticking a file that is already chosen would fail here.
        const auto before = state()->selectedDocumentIds.size();
        press(name, FileListItem::Part::check);
        ASSERT_TRUE(test::waitUntil([&] { return state()->selectedDocumentIds.size() == before + 1; }));
    }
    // The question on top, answered; its text.
    QString answer(bool yes)
    {
        WarningDialog *ask = nullptr;
        // Without a dialog a marker text is returned, so the caller's comparison fails with
        // readable output instead of a null pointer being followed.
        if (!test::waitUntil([&] { return (ask = dialog<WarningDialog>()) != nullptr; }))
            return u"<no question>"_s;
        // The text is taken before the click, since the dialog may be gone afterwards.
        const QString text = ask->message();
        QTest::mouseClick(yes ? ask->yesButton() : ask->noButton(), Qt::LeftButton);
        // Waits until this dialog is no longer the one found, not until there is none: the answer
        // can bring up a second question at once. The delete rows rely on that, answering yes in
        // `mine` and no to the next question in `check`.
        EXPECT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != ask; }));
        return text;
    }
    // "Edit labels" of one file's row, switching `label` on, saved.
    void labelOneFile(const QString &name, const QString &label)
    {
        ASSERT_TRUE(test::waitUntil([&] { return lists(name); }));
        press(name, FileListItem::Part::editLabels);
        OrganizeLabelWindow *labels = nullptr;
        // The window can be up before its labels have arrived, so the wait asks for chips as well.
        ASSERT_TRUE(test::waitUntil([&] {
            labels = dialog<OrganizeLabelWindow>();
            return labels && !labels->chips().isEmpty();
        }));
        // A label the user already has, as the window offers it.
        LabelChip *chip = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            for (auto *c : labels->chips())
                if (c->text() == label)
                    chip = c;
            return chip != nullptr;
        }));
        QTest::mouseClick(chip, Qt::LeftButton);
        // Checked before saving: a click that missed the chip would otherwise save without the
        // label and show up later as a puzzling result in the store.
        ASSERT_TRUE(labels->selectedLabels().contains(label));
        QTest::mouseClick(labels->saveButton(), Qt::LeftButton);
        // The window must close even when the file is gone, as the row for a deleted file passes
        // through here before it looks for the notice.
        ASSERT_TRUE(test::waitUntil([&] { return dialog<OrganizeLabelWindow>() == nullptr; }));
    }
    // "Edit Labels" of the selection, `label` dropped on every file, saved.
    void labelSelection(const QString &label)
    {
        ASSERT_TRUE(choose(u"Edit Labels"_s));
        MultiOrganizeLabelWindow *labels = nullptr;
        ASSERT_TRUE(
            test::waitUntil([&] { return (labels = dialog<MultiOrganizeLabelWindow>()) != nullptr; }));
        // Qt's drag events keep a pointer to this data and do not own it, so it has to outlive
        // both of them. sendEvent() delivers at once, which makes a local object enough.
        LabelDragData data(label);
        QWidget *all = labels->dropTarget(MultiOrganizeLabelWindow::kAllFiles);
        // The enter event comes before the drop, as in a real drag, so that the target can accept
        // the data first. No real drag loop is started; it would wait for mouse movement.
        QDragEnterEvent enter(all->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(all, &enter);
        QDropEvent dropped(all->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(all, &dropped);
        QTest::mouseClick(labels->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return dialog<MultiOrganizeLabelWindow>() == nullptr; }));
    }

    // Null until start() has signed B in; released at the top of TearDown().
    std::unique_ptr<test::OtherClient> other;
};

// One row of the table: what B saves, then what A does from the older copy and what must come of it.
struct Row {
    // Does two jobs: it becomes the end of the gtest name, so it must be unique and made of
    // letters and digits, and prepare() compares it to choose A's starting point. Renaming a row
    // means changing prepare() too, or the row starts at the root with nothing chosen.
    const char *name;
    // The three steps run in this order on one fixture. They are generic lambdas without captures,
    // so what one step learns reaches the next through the page, the service or the journal.
    std::function<void(OlderCopyDocumentsFixture &)> other;
    std::function<void(OlderCopyDocumentsFixture &)> mine;
    std::function<void(OlderCopyDocumentsFixture &)> check;
};

// Adds the table row as parameter; everything else is inherited, so the plain tests below can
// share the fixture without having parameters.
class OlderCopyDocumentsRoadTest : public OlderCopyDocumentsFixture,
                                   public ::testing::WithParamInterface<Row> {};

// The user part stays a placeholder, so the pattern takes in the writes of both people. After
// savedAfterThem(), last() is A's.
const QString kFilePath = u"users/{uid}/file/file-intake"_s;

const Row kRows[] = {
    {"LabelsKeepTheirRename",
     [](auto &f) {
         f.otherUpdates(kIntake, [](UpdateFileRequest &r) { r.name = u"Intake Notes (signed).pdf"_s; });
     },
     [](auto &f) { f.labelOneFile(u"Intake Notes.pdf"_s, u"Legal"_s); },
     [](auto &f) {
         ASSERT_TRUE(f.savedAfterThem());
         ASSERT_TRUE(test::waitUntil([&] { return f.lists(u"Intake Notes (signed).pdf"_s); }));
         // A's listing still said "Intake Notes.pdf" when the label was saved. Both changes must
         // be in the store, and the request body shows that A's client itself sent the new name.
         EXPECT_EQ(f.stored(kIntake)->name, u"Intake Notes (signed).pdf"_s);
         EXPECT_EQ(f.stored(kIntake)->labels, QStringList{u"Legal"_s});
         EXPECT_EQ(f.bodies(kFilePath, "POST").last().value(u"name"_s).toString(),
                   u"Intake Notes (signed).pdf"_s);
     }},
    {"LabelsKeepTheirMove",
     [](auto &f) { f.otherUpdates(kIntake, [](UpdateFileRequest &r) { r.parentId = kLetters; }); },
     [](auto &f) { f.labelOneFile(u"Intake Notes.pdf"_s, u"Legal"_s); },
     [](auto &f) {
         ASSERT_TRUE(f.savedAfterThem());
         // The file now lies in the letters folder, so A's root must lose it. showsFolder({})
         // keeps a page that is still loading from passing as one without the file.
         ASSERT_TRUE(test::waitUntil([&] { return f.showsFolder({}) && !f.lists(u"Intake Notes.pdf"_s); }));
         EXPECT_EQ(f.stored(kIntake)->parentId, kLetters);
         EXPECT_EQ(f.stored(kIntake)->labels, QStringList{u"Legal"_s});
         EXPECT_EQ(f.bodies(kFilePath, "POST").last().value(u"parent_id"_s).toString(), kLetters);
     }},
    {"LabelsKeepTheirLabels",
     [](auto &f) { f.otherUpdates(kIntake, [](UpdateFileRequest &r) { r.labels = {u"Billing"_s}; }); },
     [](auto &f) { f.labelOneFile(u"Intake Notes.pdf"_s, u"Legal"_s); },
     [](auto &f) {
         ASSERT_TRUE(f.savedAfterThem());
         // The file had no labels in A's older copy. B made that [Billing], A switched on Legal,
         // and the result is [Billing, Legal], B's label first. Sending A's own list would have
         // stored [Legal] and dropped B's.
         EXPECT_EQ(f.stored(kIntake)->labels, (QStringList{u"Billing"_s, u"Legal"_s}));
         EXPECT_EQ(f.bodies(kFilePath, "POST").last().value(u"labels"_s).toArray(),
                   (QJsonArray{u"Billing"_s, u"Legal"_s}));
     }},
    {"LabelsOfAFileTheyDeletedSayItIsGone", [](auto &f) { f.otherDeletes({kIntake}); },
     [](auto &f) { f.labelOneFile(u"Intake Notes.pdf"_s, u"Legal"_s); },
     [](auto &f) {
         // The notice is awaited before the journal is looked at, so A's attempt has been dealt
         // with by then.
         ASSERT_TRUE(test::waitUntil([&] { return !f.shownError().isEmpty(); }));
         EXPECT_EQ(
             f.shownError(),
             u"\"Intake Notes.pdf\" is no longer there: someone else has deleted it. No labels were saved."_s);
         test::processEventsFor(std::chrono::milliseconds(100)); // asserting that nothing more is sent
         EXPECT_TRUE(f.bodies(kFilePath, "POST").isEmpty()) << "nothing is written to a file that is gone";
     }},
    {"LabelsOfSeveralFilesOneTheyDeleted", [](auto &f) { f.otherDeletes({kCard}); },
     [](auto &f) { f.labelSelection(u"Legal"_s); },
     [](auto &f) {
         ASSERT_TRUE(test::waitUntil([&] { return !f.shownError().isEmpty(); }));
         EXPECT_EQ(f.shownError(), u"\"insurance card.tif\" is no longer there: someone else has deleted it. "
                                   "The labels of the other files were saved."_s);
         // Two files were chosen and one is gone, so there is one batch request with one file in
         // it; the missing file must not keep the other from being labelled.
         const auto sent = f.bodies(u"users/{uid}/batch/files"_s, "POST");
         ASSERT_EQ(sent.size(), 1);
         const QJsonArray files = sent[0].value(u"files"_s).toArray();
         ASSERT_EQ(files.size(), 1);
         EXPECT_EQ(files[0].toObject().value(u"id"_s).toString(), kIntake);
         EXPECT_EQ(f.stored(kIntake)->labels, QStringList{u"Legal"_s});
         // What was stored shows, and the gone file is no longer chosen.
         ASSERT_TRUE(test::waitUntil([&] {
             // May be null during a reload. lists() stands first in the condition and is false
             // then, so the documents are not read through a null pointer.
             const auto *s = f.state();
             return f.lists(u"Intake Notes.pdf"_s) &&
                    std::any_of(s->documents.cbegin(), s->documents.cend(), [](const DocumentEntity &e) {
                        return e.id() == kIntake && e.file()->labels == QList<QString>{u"Legal"_s};
                    });
         }));
         EXPECT_EQ(f.state()->selectedDocumentIds, QSet<QString>{kIntake});
     }},
    {"DeleteFolderAfterTheyAddedToItAsks",
     [](auto &f) { test::await(f.other->documents->createFolders({u"Expert Reports"_s}, kLetters)); },
     [](auto &f) {
         ASSERT_TRUE(f.controlButton(u"Delete Folder"_s));
         QTest::mouseClick(f.controlButton(u"Delete Folder"_s), Qt::LeftButton);
         EXPECT_EQ(f.answer(true), u"Are you sure you want to delete this folder?"_s);
     },
     [](auto &f) {
         // The second question follows the yes to the ordinary one in `mine` and names what was
         // added. It is answered no, so the journal must show no deletion, and the page, still in
         // the folder, must now list B's new subfolder.
         EXPECT_EQ(f.answer(false), u"Someone else has changed this folder since you opened it (added "
                                    "\"Expert Reports\"). Do you want to delete it with everything in it?"_s);
         ASSERT_TRUE(test::waitUntil([&] { return f.lists(u"Expert Reports"_s); }));
         EXPECT_TRUE(f.bodies(u"users/{uid}/files"_s, "DELETE").isEmpty());
         EXPECT_TRUE(f.folderStored(kLetters));
     }},
    {"DeleteFileAfterTheyRenamedItAsks",
     [](auto &f) {
         f.otherUpdates(kIntake, [](UpdateFileRequest &r) { r.name = u"Intake Notes (signed).pdf"_s; });
     },
     [](auto &f) {
         f.press(u"Intake Notes.pdf"_s, FileListItem::Part::remove);
         EXPECT_EQ(f.answer(true), u"Are you sure you want to remove this file?"_s);
     },
     [](auto &f) {
         // The question quotes both names: the one A still sees in the row and the one B gave it.
         // With no as the answer the file must stay.
         EXPECT_EQ(f.answer(false),
                   u"Someone else has changed \"Intake Notes.pdf\" since you opened it: it is "
                   "now called \"Intake Notes (signed).pdf\". Do you want to delete it?"_s);
         EXPECT_TRUE(f.bodies(u"users/{uid}/files"_s, "DELETE").isEmpty());
         EXPECT_TRUE(f.stored(kIntake));
     }},
    {"DeleteSelectedAfterTheyRelabelledAsks",
     [](auto &f) { f.otherUpdates(kIntake, [](UpdateFileRequest &r) { r.labels = {u"Billing"_s}; }); },
     [](auto &f) {
         ASSERT_TRUE(f.choose(u"Delete Selected"_s));
         EXPECT_EQ(f.answer(true), u"Are you sure you want to delete the selected files/folders?"_s);
     },
     [](auto &f) {
         // Two files are chosen but B changed one, and the question names that one. Answering no
         // must keep both, not just the changed file.
         EXPECT_EQ(f.answer(false),
                   u"Someone else has changed \"Intake Notes.pdf\" since you selected it. Do "
                   "you want to delete the selected files/folders?"_s);
         EXPECT_TRUE(f.bodies(u"users/{uid}/files"_s, "DELETE").isEmpty());
         EXPECT_TRUE(f.stored(kIntake) && f.stored(kCard));
     }},
    {"DownloadSelectedAfterTheyDeletedAFolderLetsItGo", [](auto &f) { f.otherDeletes({}, {kLetters}); },
     [](auto &f) {
         ASSERT_TRUE(f.choose(u"Download Selected"_s));
         // The count comes from the whole selection: "Intake Notes.pdf" here at the root and
         // "Demand Letter.pdf" in "Correspondence" make 2, of which 1 is not in the folder shown.
         EXPECT_EQ(f.answer(true), u"Download 2 files? 1 is in other folders."_s);
     },
     [](auto &f) {
         // B deleted the folder and did not name the file, yet the file went with it. The download
         // stops as a whole, though "Intake Notes.pdf" is still there, and the selection shrinks
         // from two files to one so that A can try again.
         ASSERT_TRUE(test::waitUntil([&] { return !f.shownError().isEmpty(); }));
         EXPECT_EQ(f.shownError(), u"\"Demand Letter.pdf\" is no longer there: someone else has deleted it. "
                                   "It was taken out of the selection and nothing was downloaded."_s);
         EXPECT_TRUE(f.bodies(u"users/{uid}/batch/download"_s, "POST").isEmpty());
         EXPECT_EQ(f.state()->selectedDocumentIds, QSet<QString>{kIntake});
     }},
    {"NewFolderInAFolderTheyDeletedSaysItIsGone", [](auto &f) { f.otherDeletes({}, {kLetters}); },
     [](auto &f) {
         ASSERT_TRUE(f.controlButton(u"New Folder"_s));
         QTest::mouseClick(f.controlButton(u"New Folder"_s), Qt::LeftButton);
         CreateFolderWindow *window = nullptr;
         // `f` has a deduced type in this lambda, so the call to dialog() needs the `template`
         // keyword to parse.
         ASSERT_TRUE(
             test::waitUntil([&] { return (window = f.template dialog<CreateFolderWindow>()) != nullptr; }));
         QTest::keyClicks(window->nameField(), u"Replies"_s);
         QTest::mouseClick(window->createButton(), Qt::LeftButton);
     },
     [](auto &f) {
         ASSERT_TRUE(test::waitUntil([&] { return !f.shownError().isEmpty(); }));
         EXPECT_EQ(f.shownError(), u"This folder is no longer there: someone else has deleted it."_s);
         // With its folder gone the page falls back to the root, and the root is listed without
         // it.
         ASSERT_TRUE(test::waitUntil([&] { return f.showsFolder({}) && !f.lists(u"Correspondence"_s); }));
         // Searches all folders by name, so a "Replies" created at the root or anywhere else would
         // be noticed too.
         EXPECT_FALSE(std::any_of(f.service.store().data().folders.cbegin(),
                                  f.service.store().data().folders.cend(),
                                  [](const local::FolderRecord &r) { return r.name == u"Replies"_s; }));
     }},
};

// Where A stands when B saves, by row: most rows at Carter's root; the selection rows with files chosen.
void prepare(OlderCopyDocumentsFixture &f, const std::string &row)
{
    // Runs before B's change, so the selection and the open folder belong to the older copy. A row
    // without a branch here stays at the root where start() left it.
    if (row == "LabelsOfSeveralFilesOneTheyDeleted") {
        f.selectMultiple();
        f.tick(u"Intake Notes.pdf"_s);
        f.tick(u"insurance card.tif"_s);
    } else if (row == "DeleteSelectedAfterTheyRelabelledAsks") {
        f.selectMultiple();
        f.tick(u"Intake Notes.pdf"_s);
        f.tick(u"insurance card.tif"_s);
    } else if (row == "DeleteFolderAfterTheyAddedToItAsks" ||
               row == "NewFolderInAFolderTheyDeletedSaysItIsGone") {
        f.openFolder(u"Correspondence"_s, kLetters);
    } else if (row == "DownloadSelectedAfterTheyDeletedAFolderLetsItGo") {
        // Chosen in two folders; back at the root from the path bar, as the page keeps it (no reload).
        f.selectMultiple();
        // The root file is ticked before the folder is opened; tick() inside the folder then also
        // proves that the first choice survived the move.
        f.tick(u"Intake Notes.pdf"_s);
        f.openFolder(u"Correspondence"_s, kLetters);
        f.tick(u"Demand Letter.pdf"_s);
        f.backToRoot();
    }
}

TEST_P(OlderCopyDocumentsRoadTest, AnOlderCopyKeepsTheirChangeOrAsks)
{
    const Row &row = GetParam();
    start();
    // Repeated after the steps because an ASSERT that fails inside a helper or a lambda returns
    // from that function alone and the test would run on.
    ASSERT_FALSE(HasFatalFailure());
    prepare(*this, row.name);
    ASSERT_FALSE(HasFatalFailure());
    // prepare() may have opened folders and sent requests of its own. From here the journal begins
    // with B's write, as the counts in the checks expect.
    service.journal().clear();
    row.other(*this);
    ASSERT_FALSE(HasFatalFailure());
    row.mine(*this);
    ASSERT_FALSE(HasFatalFailure());
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, OlderCopyDocumentsRoadTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &row) {
                             // Takes the row's name for the test name, so a failing row can be
                             // read from the report and run on its own with a filter.
                             return std::string(row.param.name);
                         });

// A suite of its own, since TEST_F cannot be used with the parameterized class.
class OlderCopySelectionRoadTest : public OlderCopyDocumentsFixture {};

// A's own "Delete Folder" takes with it what A chose inside it: Edit Labels, Delete Selected and Download
// Selected act on what is left.
TEST_F(OlderCopySelectionRoadTest, DeletingAFolderLetsGoOfWhatWasChosenInIt)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    selectMultiple();
    tick(u"Intake Notes.pdf"_s);
    openFolder(u"Correspondence"_s, kLetters);
    tick(u"Demand Letter.pdf"_s);
    ControlButton *deleteFolder = controlButton(u"Delete Folder"_s);
    ASSERT_TRUE(deleteFolder);
    QTest::mouseClick(deleteFolder, Qt::LeftButton);
    EXPECT_EQ(answer(true), u"Are you sure you want to delete this folder?"_s);
    // The page leaves the deleted folder for the root, and the folder's own row has gone from
    // there.
    ASSERT_TRUE(test::waitUntil([&] { return showsFolder({}) && !lists(u"Correspondence"_s); }));
    // Two files were chosen, one of them inside the folder. The deletion must take that one out of
    // the selection, or the bulk actions below would act on a file that no longer exists.
    EXPECT_EQ(state()->selectedDocumentIds, QSet<QString>{kIntake});

    ASSERT_TRUE(choose(u"Edit Labels"_s));
    MultiOrganizeLabelWindow *labels = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (labels = dialog<MultiOrganizeLabelWindow>()) != nullptr; }));
    // The window has a drop target for each chosen file, found by its id; null means that the file
    // is not among them.
    EXPECT_EQ(labels->dropTarget(kDemand), nullptr) << "the deleted file is not offered";
    // Cancelled, so the selection goes to the next action as it was.
    QTest::mouseClick(labels->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<MultiOrganizeLabelWindow>() == nullptr; }));

    ASSERT_TRUE(choose(u"Delete Selected"_s));
    EXPECT_EQ(answer(true), u"Are you sure you want to delete the selected files/folders?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return idle() && !lists(u"Intake Notes.pdf"_s); }));
    // The folder's deletion also came after the journal was cleared, so the last request is the
    // one to read. It must name the remaining file alone.
    const auto sent = bodies(u"users/{uid}/files"_s, "DELETE");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last().value(u"files_ids"_s).toArray(), QJsonArray{kIntake});
    // An empty text: nobody else changed anything in this test, so A's own deletion must not be
    // reported as someone else's.
    EXPECT_EQ(shownError(), QString());
    EXPECT_FALSE(stored(kIntake));
}

// Select all under a label filter takes the hidden files on purpose; the bulk actions say so, and the next
// folder shows its files whatever filter the last one had.
TEST_F(OlderCopySelectionRoadTest, SelectAllUnderALabelFilterSaysWhatItActsOn)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    openFolder(u"Medical Records"_s, u"folder-carter-medical"_s);
    ASSERT_TRUE(test::waitUntil([&] { return lists(u"Nurse Notes.pdf"_s); }));
    // "Non-Labeled" off in the filter sheet.
    FileListTitleArea *title = body()->fileListView()->titleArea();
    // The filter control appears for a folder whose files carry labels, so it is awaited before
    // the click.
    ASSERT_TRUE(test::waitUntil([&] { return title->filterButton()->isVisible(); }));
    QTest::mouseClick(title->filterButton(), Qt::LeftButton);
    QAbstractButton *nonLabeled = nullptr;
    // The filter sheet is a route on the overlay. The chip is looked up again at each poll, as the
    // sheet or its content may not be there at first.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *route = window->overlay()->topRoute();
        auto *content = route ? route->content()->findChild<QWidget *>(u"LabelFilterContent"_s) : nullptr;
        if (content)
            for (auto *chip : content->findChildren<QAbstractButton *>())
                if (chip->text() == u"Non-Labeled"_s)
                    nonLabeled = chip;
        return nonLabeled != nullptr;
    }));
    QTest::mouseClick(nonLabeled, Qt::LeftButton);
    // The pause for idle() matters: without it a listing still being read would count as one
    // without the file.
    ASSERT_TRUE(
        test::waitUntil([&] { return idle() && !state()->showNonLabeled && !lists(u"Nurse Notes.pdf"_s); }));
    window->overlay()->topRoute()->pop();
    // The sheet has to be off the overlay before the clicks on the page below it.
    ASSERT_TRUE(test::waitUntil([&] { return window->overlay()->routes().isEmpty(); }));
    EXPECT_FALSE(title->filterButton()->property("filled").toBool()) << "the funnel shows a filter is on";

    selectMultiple();
    QTest::mouseClick(title->selectAllBox(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return state()->allCurrentDocumentsSelected; }));
    ASSERT_TRUE(choose(u"Delete Selected"_s));
    // The folder holds 3 files and 1 folder. "Nurse Notes.pdf" has no label and is filtered out,
    // so 2 files and the folder are listed while the selection has all 4 entries: 1 hidden.
    // Answering no leaves the selection alone, which is why the download question can give the
    // same numbers.
    EXPECT_EQ(answer(false), u"Delete 3 files and 1 folder? 1 is hidden by the label filter."_s);
    ASSERT_TRUE(choose(u"Download Selected"_s));
    EXPECT_EQ(answer(false), u"Download 3 files and 1 folder? 1 is hidden by the label filter."_s);
    test::processEventsFor(std::chrono::milliseconds(100)); // asserting that nothing was sent
    EXPECT_TRUE(bodies(u"users/{uid}/files"_s, "DELETE").isEmpty());
    EXPECT_TRUE(bodies(u"users/{uid}/batch/download"_s, "POST").isEmpty());

    // The root has no labels, so no filter control: its unlabelled files show.
    backToRoot();
    ASSERT_TRUE(
        test::waitUntil([&] { return lists(u"Intake Notes.pdf"_s) && lists(u"insurance card.tif"_s); }));
    // The filter was switched off for the other folder; carried over, it would hide these files
    // with no control on the page to bring them back.
    EXPECT_TRUE(state()->showNonLabeled);
}

// A folder or file another person deleted since A's listing was read: opening it says it is gone, and the
// listing shows what is there now.
TEST_F(OlderCopySelectionRoadTest, OpeningWhatSomeoneElseDeletedSaysItIsGoneAndListsWhatIsThere)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(test::waitUntil([&] { return lists(u"Correspondence"_s) && lists(u"Intake Notes.pdf"_s); }));
    // Kept inside the test because the deletions capture the fixture. The file comes first: its
    // round ends with a fresh listing that still has the folder, which the second round then makes
    // older in turn.
    const struct {
        const char *what;
        std::function<void()> deleteIt;
        QString name, said;
    } rows[] = {
        {"a file", [&] { otherDeletes({kIntake}); }, u"Intake Notes.pdf"_s,
         u"\"Intake Notes.pdf\" is no longer there: someone else has deleted it."_s},
        {"a folder", [&] { otherDeletes({}, {kLetters}); }, u"Correspondence"_s,
         u"This folder is no longer there: someone else has deleted it."_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        row.deleteIt();
        // Presses the row from the listing read before the deletion, so the page learns of it when
        // it tries to open the entry.
        press(row.name, FileListItem::Part::name);
        ASSERT_TRUE(test::waitUntil([&] { return !shownError().isEmpty(); }));
        EXPECT_EQ(shownError(), row.said);
        dialog<NoticeDialog>()->okButton()->click();
        // Closing the notice and reading the listing again can end in either order; both must be
        // done before the checks below.
        ASSERT_TRUE(test::waitUntil([&] { return idle() && dialog<NoticeDialog>() == nullptr; }));
        EXPECT_TRUE(showsFolder({})) << "the user stays where they were";
        EXPECT_FALSE(lists(row.name)) << "the listing was read again";
        // The deleted file must not be left as the one being viewed.
        EXPECT_FALSE(state()->selectedSourceFile);
    }
}

} // namespace
} // namespace vesparo
