/*
 * Drives the research page the way a person would and checks what it shows, what it asks of the
 * service and which usage events it records. Tests put conversations and files into the service's
 * store, open the page, act by click, key or bloc event, and then wait until the bloc state or a
 * widget shows the outcome. Seeding comes before openPage() where the page has to find the data on
 * opening; a later change to the store plays the part of something that happens meanwhile. An
 * effect that must not happen cannot be waited for, so such checks let pending work settle first.
 */
#include "bloc/user_event/user_event_names.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/research/chatroom.h"
#include "presentation/home/research/conversation_list_area.h"
#include "presentation/home/research/source_files_area.h"
#include "presentation/home/research/source_files_explorer.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/url_launcher.h"

#include "ui/research/research_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace global_directory;

// Adds two actions that wait for the bloc state to catch up, select() and openFolder(), so that a
// test can read the page straight after them, and two readers, historyLoads() and shownNames(),
// that tests compare before and after a step.
class ResearchScreenTest : public test::ResearchFixture {
protected:
    // Counts the requests for one conversation's messages. The total includes the load made by
    // opening the conversation, so tests take a count first and compare against it instead of
    // expecting a fixed number.
    qsizetype historyLoads(const QString &conversationId) const
    {
        return received(u"users/{user}/conversations/"_s + conversationId + u"/messages"_s).size();
    }
    // Sends the event straight to the bloc instead of clicking a row. Waiting for chatroomLoading
    // to end matters as much as the id: a history load still under way would upset the request
    // counts that a test takes next.
    void select(const QString &conversationId)
    {
        conversations->add(SelectConversationEvent{conversationId});
        ASSERT_TRUE(test::waitUntil([&] {
            return loaded() && loaded()->selectedConversationId == conversationId &&
                   !loaded()->chatroomLoading;
        }));
    }
    // Works on the folder shown now, so a nested folder is reached by one call for each level. The
    // row is waited for first because the listing may still be arriving, then looked up again to
    // be clicked.
    void openFolder(const QString &name)
    {
        auto *view = screen()->sourceFilesArea()->explorer()->listView();
        ASSERT_TRUE(test::waitUntil([&] {
            for (int row = 0; row < view->model()->rowCount(); ++row)
                if (view->model()->index(row).data().toString() == name)
                    return true;
            return false;
        }));
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const auto index = view->model()->index(row);
            if (index.data().toString() == name) {
                // visualRect() is in viewport coordinates, so the click has to go to the viewport
                // and not to the list widget around it.
                QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                                  view->list()->visualRect(index).center());
                // The click may replace the rows being walked, so the loop stops here; with equal
                // names the first row is taken.
                break;
            }
        }
        // The folder's name alone is not enough: until loading ends, the rows may not yet be those
        // of the new folder.
        ASSERT_TRUE(test::waitUntil([&] {
            return directoryState() && directoryState()->currentFolder &&
                   directoryState()->currentFolder->name() == name && !directoryState()->loading;
        }));
    }
    // Reads the view's own model, so the names come in row order and reflect the search filter,
    // not the folder's full contents.
    QStringList shownNames() const
    {
        QStringList names;
        auto *model = screen()->sourceFilesArea()->explorer()->listView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row).data().toString();
        return names;
    }
};

TEST_F(ResearchScreenTest, ColumnsFollowTheWindowWidth)
{
    openPage();
    struct Case {
        int width;
        bool narrow;
        int side;
    };
    // 869 has the top bar in place of both side columns; 1000 and 1280 show the columns at 260 and
    // 360. The 0 of the narrow case is not compared with anything. The widest case comes last, so
    // the checks after the loop run with the side column on show.
    for (const auto &c : {Case{869, true, 0}, Case{1000, false, 260}, Case{1280, false, 360}}) {
        SCOPED_TRACE(c.width);
        resize(c.width);
        EXPECT_EQ(screen()->chatroom()->topBar()->isVisible(), c.narrow);
        EXPECT_EQ(screen()->conversationList()->isVisible(), !c.narrow);
        EXPECT_EQ(screen()->sideColumn()->isVisible(), !c.narrow);
        if (!c.narrow) {
            ASSERT_TRUE(test::waitUntil([&] { return screen()->conversationList()->width() == c.side; }));
            EXPECT_EQ(screen()->sideColumn()->width(), c.side);
        }
    }
    // Shutting "Selected Files" gives "Source Files" all the column but the shut header.
    auto *selected = screen()->selectedFilesArea();
    QTest::mouseClick(selected->header(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !selected->isExpanded(); }));
    // The two heights add up to the column: on a screen 700 high, the source files take 649 and
    // the shut header 51.
    EXPECT_EQ(screen()->sourceFilesArea()->height(), screen()->height() - 51);
    EXPECT_EQ(selected->height(), 51);
}

TEST_F(ResearchScreenTest, PollingFollowsTheOpenConversationUntilItsHistoryEndsWithAnAnswer)
{
    // Both histories hold a question and no answer, which is what makes the page poll once either
    // conversation is open.
    const QString first = seedConversation(u"First"_s, {}, {stored(u"question"_s, u"One?"_s)});
    const QString second = seedConversation(u"Second"_s, {}, {stored(u"question"_s, u"Two?"_s)});
    openPage();
    select(first);
    ASSERT_TRUE(test::waitUntil([&] { return screen()->isPolling(); }));
    // Taken after the opening load, so the one extra request seen after five seconds on the test's
    // clock comes from the polling tick.
    const auto firstLoads = historyLoads(first);
    window->clock->advance(5s);
    ASSERT_TRUE(test::waitUntil([&] { return historyLoads(first) == firstLoads + 1; }));

    // After a switch the tick asks for the conversation open now.
    select(second);
    ASSERT_TRUE(screen()->isPolling());
    // Counted again after the switch, since selecting the second conversation loads its history
    // too and that load must not pass for a tick.
    const auto firstAfterSwitch = historyLoads(first);
    const auto secondLoads = historyLoads(second);
    window->clock->advance(5s);
    ASSERT_TRUE(test::waitUntil([&] { return historyLoads(second) == secondLoads + 1; }));
    // Checked once the second conversation's reload has arrived, so the tick is known to have run
    // and to have left the first one alone.
    EXPECT_EQ(historyLoads(first), firstAfterSwitch);

    // The answer lands in the stored history: the next reload ends the polling.
    auto &record = service.store().conversations().conversation(userId, second, {});
    // The record is a reference into the store, so the next reload finds the change. The answer
    // goes in front of the question, the place where it counts as the latest message.
    record.messages.prepend(stored(u"answer"_s, u"Yes."_s));
    window->clock->advance(5s);
    ASSERT_TRUE(test::waitUntil([&] { return !screen()->isPolling(); }));
    EXPECT_FALSE(loaded()->isAwaitingAnswer);
    const auto settled = historyLoads(second);
    // Fifteen seconds would hold three ticks of five, so polling that had gone on would show up as
    // extra loads.
    window->clock->advance(15s);
    test::SessionFixture::settle(); // nothing more is asked for
    EXPECT_EQ(historyLoads(second), settled);
}

TEST_F(ResearchScreenTest, OpeningAFolderSelectsTheConversationsFilesAgain)
{
    const QString id = seedConversation(u"Retainer"_s, {u"file-retainer"_s}, {});
    openPage();
    select(id);
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds() == QStringList{u"file-retainer"_s}; }));

    // The event toggles: sent for a file that is already selected, it takes the selection away.
    management->directory()->add(
        SelectFileEvent{FileSelection{u"file-retainer"_s, u"Retainer Agreement.pdf"_s}});
    // Without this wait the last check could pass on the selection made when the conversation was
    // opened, before the folder had done anything.
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().isEmpty(); }));
    openFolder(u"My Files"_s);
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds() == QStringList{u"file-retainer"_s}; }));
}

TEST_F(ResearchScreenTest, DeletingAskFirstThenShowsOneSnackBarAndOneUsageEvent)
{
    const QString id = seedConversation(u"To delete"_s, {}, {});
    openPage();
    auto *list = screen()->conversationList();
    ASSERT_TRUE(test::waitUntil([&] { return list->model()->rowCount() >= 1; }));
    int row = -1;
    // The row is found by id because the list may hold other conversations; row stays -1 if the id
    // is missing, and the assertion below stops the test.
    for (int i = 0; i < list->model()->rowCount(); ++i)
        if (list->model()->index(i).data(ConversationListModel::IdRole).toString() == id)
            row = i;
    ASSERT_GE(row, 0);

    // Goes through the whole path once: menu, its first button, dialog, then Yes or No. The
    // message check also proves that the first button is the one for deleting. The wait accepts
    // any route on top, so a dialog from an earlier call has to be gone before the next one.
    const auto answer = [&](bool yes) {
        list->openMenu(row);
        ASSERT_TRUE(test::waitUntil([&] { return list->openMenuWidget() != nullptr; }));
        auto buttons = list->openMenuWidget()->findChildren<QAbstractButton *>();
        ASSERT_FALSE(buttons.isEmpty());
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return window->host->topRoute() != nullptr; }));
        auto *dialog = qobject_cast<WarningDialog *>(window->host->topRoute()->content());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message(), u"Are you sure you want to delete this conversation?"_s);
        QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
    };
    answer(false);
    test::SessionFixture::settle(); // "No" sends nothing
    EXPECT_TRUE(received(u"users/{user}/conversations/"_s + id).isEmpty());

    answer(true);
    ASSERT_TRUE(test::waitUntil([&] { return window->host->currentSnackBar() != nullptr; }));
    EXPECT_EQ(window->host->currentSnackBar()->text(), u"The conversation has been deleted"_s);
    // The list must have finished reloading as well as lost the conversation, so the counts below
    // are read after the deletion has run its course.
    ASSERT_TRUE(test::waitUntil([&] {
        return loaded() && !loaded()->conversationListLoading &&
               std::none_of(loaded()->conversations.cbegin(), loaded()->conversations.cend(),
                            [&](const Conversation &c) { return c.conversationId == id; });
    }));
    // Exactly one, although the dialog was opened twice: the refusal must not be recorded as a
    // deletion.
    EXPECT_EQ(trackedCount(user_event_names::kResearchConversationDeleted), 1);
    // The message on show is not counted as pending, so a second one queued behind it would make
    // this fail.
    EXPECT_EQ(window->host->pendingSnackBars(), 0);
}

TEST_F(ResearchScreenTest, FileRowsFollowTheirStatusAndSearchNarrowsTheFolder)
{
    auto &documents = service.store().documents();
    for (const auto &[id, name] :
         {std::pair{u"file-report"_s, u"Report.pdf"_s}, std::pair{u"file-summary"_s, u"summary.pdf"_s}}) {
        local::FileRecord file;
        file.id = id;
        file.name = name;
        file.ownerId = userId;
        file.parentId = u"folder-demo-forms"_s;
        file.created = file.updated = QDateTime::currentDateTimeUtc();
        documents.addFile(file);
    }
    // The folder matches the later search as the file "Report.pdf" does, so the filter is tried on
    // both kinds of row.
    documents.createFolder(userId, u"Reports"_s, u"folder-demo-forms"_s);
    openPage();
    openFolder(u"My Files"_s);
    openFolder(u"Forms"_s);
    auto *view = screen()->sourceFilesArea()->explorer()->listView();
    struct Row {
        QString name;
        bool selectable;
        QString icon;
    };
    // Icon and selectability are checked separately because one does not follow from the other:
    // "W-9 Form.pdf" has the same icon as the selectable "Retainer Agreement.pdf" and still cannot
    // be chosen.
    const std::vector<Row> expected = {
        {u"Retainer Agreement.pdf"_s, true, u"description"_s},
        {u"W-9 Form.pdf"_s, false, u"description"_s},
        {u"Scanned Intake.tif"_s, false, u"pending"_s},
        {u"Old Forms"_s, true, u"folder"_s},
    };
    for (const auto &row : expected) {
        SCOPED_TRACE(row.name.toStdString());
        // Without this flag a row missing from the folder would skip the checks in the loop and
        // pass unnoticed.
        bool found = false;
        for (int i = 0; i < view->model()->rowCount(); ++i) {
            const auto index = view->model()->index(i);
            if (index.data().toString() != row.name)
                continue;
            found = true;
            EXPECT_EQ(index.data(research::FileListModel::SelectableRole).toBool(), row.selectable);
            EXPECT_EQ(index.data(research::FileListModel::IconRole).toString(), row.icon);
            // A click on a row that is not selectable does nothing.
            if (!row.selectable) {
                QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                                  view->list()->visualRect(index).center());
                test::SessionFixture::settle();
                EXPECT_FALSE(selectedIds().contains(view->model()->entry(i).id()));
            }
        }
        EXPECT_TRUE(found);
    }

    // The header's "Select All" box is the rows' box: same size, same column.
    auto *title = view->titleArea();
    auto *all = title->selectAllBox();
    EXPECT_EQ(all->size(), QSize(18, 18));
    // Both points are mapped into the view to share one origin. The rows draw their box 16 pixels
    // from the viewport's left edge, so the header's box has to start there too.
    EXPECT_EQ(all->mapTo(view, QPoint()).x(), view->list()->viewport()->mapTo(view, QPoint(16, 0)).x());

    // Search: "rep" keeps Report.pdf and Reports, not summary.pdf.
    QTest::mouseClick(title->searchButton(), Qt::LeftButton);
    EXPECT_EQ(trackedCount(user_event_names::kResearchSourceFilesSearchButtonClicked), 1);
    ASSERT_TRUE(test::waitUntil([&] { return title->searchField()->isVisible(); }));
    // Typed in lower case while both names begin with a capital, so the match has to ignore case.
    QTest::keyClicks(title->searchField(), u"rep"_s);
    ASSERT_TRUE(test::waitUntil([&] { return !shownNames().contains(u"summary.pdf"_s); }));
    // The wait above would also end on an empty list, so the two matches are checked for as well.
    EXPECT_TRUE(shownNames().contains(u"Report.pdf"_s));
    EXPECT_TRUE(shownNames().contains(u"Reports"_s));
    // Emptying the field keeps the filter; the close button shows all again.
    title->searchField()->selectAll();
    QTest::keyClick(title->searchField(), Qt::Key_Backspace);
    test::SessionFixture::settle();
    EXPECT_FALSE(shownNames().contains(u"summary.pdf"_s));
    QTest::mouseClick(title->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return shownNames().contains(u"summary.pdf"_s); }));

    // Ticking a ready file lists it under "Selected Files"; its remove button unticks it.
    for (int i = 0; i < view->model()->rowCount(); ++i) {
        const auto index = view->model()->index(i);
        if (index.data().toString() == u"Report.pdf"_s)
            QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                              view->list()->visualRect(index).center());
    }
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds() == QStringList{u"file-report"_s}; }));
    auto *section = screen()->selectedFilesArea()->section();
    // Page 2 is the one that holds the list of files; with nothing selected the section goes back
    // to page 0, as the wait after the removal expects.
    ASSERT_TRUE(test::waitUntil([&] { return section->page() == 2; }));
    QTest::mouseClick(section->list()->viewport(), Qt::LeftButton, {}, section->removeRect(0).center());
    ASSERT_TRUE(test::waitUntil([&] { return selectedIds().isEmpty() && section->page() == 0; }));
    // Ticking and removing make two changes; the lower bound leaves room for further events.
    EXPECT_GE(trackedCount(user_event_names::kResearchSelectedFilesChanged), 2);
}

TEST_F(ResearchScreenTest, NarrowWindowOpensTheListAndThePanelsAsSheets)
{
    const QString id = seedConversation(u"Narrow"_s, {}, {});
    openPage();
    resize(800);
    auto *bar = screen()->chatroom()->topBar();
    ASSERT_TRUE(bar->isVisible());

    QTest::mouseClick(bar->sourceFilesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->host->topRoute() != nullptr; }));
    auto *sheet = window->host->topRoute();
    EXPECT_EQ(sheet->content()->height(), window->window->height() - 60);
    const auto panels = sheet->content()->findChildren<research::ExpandablePanel *>();
    // The sheet holds both panels, source files and selected files, and neither can be folded
    // there.
    ASSERT_EQ(panels.size(), 2);
    for (auto *panel : panels) {
        EXPECT_TRUE(panel->isExpanded());
        EXPECT_FALSE(panel->arrow()->isVisible()) << "fixed open";
    }
    sheet->pop();
    // The next wait is for any route on top, so this sheet has to be gone first or it would be
    // taken for the list's sheet.
    ASSERT_TRUE(test::waitUntil([&] { return window->host->topRoute() == nullptr; }));

    QTest::mouseClick(bar->conversationsButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return window->host->topRoute() != nullptr; }));
    // Looked up inside the sheet, because the screen's own conversation list is hidden at this
    // width.
    auto *list = window->host->topRoute()->content()->findChild<ConversationListArea *>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(test::waitUntil([&] { return list->model()->rowCount() > 0 && list->list()->isVisible(); }));
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const auto index = list->model()->index(row);
        if (index.data(ConversationListModel::IdRole).toString() == id)
            QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {},
                              list->list()->visualRect(index).center());
    }
    ASSERT_TRUE(test::waitUntil([&] { return loaded() && loaded()->selectedConversationId == id; }));
    ASSERT_TRUE(test::waitUntil([&] { return window->host->topRoute() == nullptr; }))
        << "choosing closes the sheet";
}

// An answer's links follow the rule of every link in the service's text, as a section's do.
TEST_F(ResearchScreenTest, AnswerLinksOpenCitationsInTheViewerAndOtherAddressesByTheServiceTextRule)
{
    QList<QUrl> opened;
    // Records the addresses in order instead of opening them, and holds the local list by
    // reference.
    setExternalUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    openPage();
    auto *room = screen()->chatroom();
    // None of these four may reach the opener. The comparison below covers the whole list, so one
    // extra entry fails it.
    for (const auto *href : {"javascript:alert(1)", "file:///etc/passwd",
                             "mailto:someone@example.com?attach=/etc/passwd", "mailto:?body=Hello"})
        room->openLink(QString::fromLatin1(href));
    room->openLink(u"https://example.com/guide"_s);
    room->openLink(u"mailto:someone@example.com"_s);
    EXPECT_EQ(opened,
              (QList<QUrl>{QUrl(u"https://example.com/guide"_s), QUrl(u"mailto:someone@example.com"_s)}));
    // Has to come before the test ends, since the opener set above refers to a local variable.
    setExternalUrlOpener({});

    // A citation whose page is not a whole number opens the file at its first page.
    const QString viewer = AppConfig::instance().documentViewerUrl();
    // An address that begins with the viewer's own is taken as a citation: the file and the page
    // come from the part after "#", and the file opens inside the page. Here "page=x" gives no
    // number, so page 1 is expected.
    room->openLink(viewer +
                   u"file-retainer/x#file_id=file-retainer&file_name=Retainer%20Agreement.pdf&page=x"_s);
    ASSERT_TRUE(test::waitUntil(
        [&] { return loaded() && loaded()->sourceFile && loaded()->sourceFile->id == u"file-retainer"_s; }));
    EXPECT_EQ(loaded()->sourcePage, 1);
    ASSERT_TRUE(test::waitUntil([&] { return screen()->isShowingSource(); }));
    // Reads the width the column is heading for, so the check need not wait until it gets there.
    EXPECT_EQ(screen()->conversationList()->targetWidth(), 0);
}

// A citation to a file deleted since the answer was written: the same words as in a report, and the
// viewer closes again.
TEST_F(ResearchScreenTest, ACitationToADeletedFileSaysItIsNoLongerAvailable)
{
    openPage();
    // Deleted after the page has opened, so the loss comes to light when the citation is followed.
    service.store().documents().deleteEntries(userId, {u"file-retainer"_s}, {});
    screen()->chatroom()->openLink(
        AppConfig::instance().documentViewerUrl() +
        u"file-retainer/2#file_id=file-retainer&file_name=Retainer%20Agreement.pdf&page=2"_s);
    ASSERT_TRUE(test::waitUntil([&] { return !shownErrorTexts.isEmpty(); }));
    // Comparing the whole list also proves that the message is shown once and that no other error
    // comes with it.
    EXPECT_EQ(shownErrorTexts, QStringList{u"This file is no longer available. It may have been deleted."_s});
    ASSERT_TRUE(test::waitUntil([&] { return loaded() && !loaded()->loadingSourceFile; }));
    EXPECT_FALSE(loaded()->sourceFile);
    EXPECT_TRUE(test::waitUntil([&] { return !screen()->isShowingSource(); }));
}

} // namespace
} // namespace vesparo
