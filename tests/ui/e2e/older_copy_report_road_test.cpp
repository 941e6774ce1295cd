// Two people on one report, each from a client of their own on the same service: the second person's page
// still shows the report as it was before the first one's write. Whatever the page sends from that older
// copy must not undo the other person's work unasked: the other person's change is kept, or the user is
// asked and told what is stored, and the service's journal shows that nothing was written meanwhile.
#include "bloc/directory/directory_bloc.h"
#include "data/models/request/create_report_request/create_report_request.h"
#include "domain/entities/report/markdown_section.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_dialog.h"
#include "presentation/home/content_area/reports/report_list/report_list_delegate.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "presentation/home/content_area/reports/report_list/report_list_view.h"
#include "presentation/home/content_area/reports/reports_management.h"
#include "support/other_client.h"
#include "support/screenshots.h"
#include "ui/contact/contact_page_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;
using namespace report_detail;

// The ids must match records that the fixture's service starts with, and the page paths below
// spell them out again, so a change here has to be made in the paths too.
const QString kCase = u"case-carter"_s;
const QString kReport = u"report-carter-chronology"_s;
const QString kReportPage = u"/home/cases/case-carter/reports/report-carter-chronology"_s;
const QString kListPage = u"/home/cases/case-carter/reports"_s;
const QString kSummary = u"Summary"_s;
const QString kNotes = u"Notes"_s;
// The text as the store holds it. For notes, Sam sends the header "Notes" and the body "Sam's
// notes." separately, and the stored markdown joins them under a heading line. The summary is sent
// with its heading already in place.
const QString kSamsNotes = u"# Notes\n\nSam's notes."_s;
const QString kSamsSummary = u"# Summary\n\nSam's summary."_s;

// Row's functions take the test class by reference, while the class needs Row as its parameter
// type, so the class is declared ahead of both.
class OlderCopyReportRoadTest;

// One write made from the older copy: what the other person (Sam) saves first, and what the user of the
// page under test (Dana) then does and must find.
struct Row {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char *name;
    // The page Dana has open: the report, or the case's report list.
    QString page;
    // Dana's page before Sam writes (an open editor, reorder mode, a chat answer).
    std::function<void(OlderCopyReportRoadTest &)> prepare;
    // Runs once Dana's page is loaded and prepared. It has to wait until the store holds Sam's
    // change, or Dana could act while her copy is still the current one.
    std::function<void(OlderCopyReportRoadTest &)> samWrites;
    std::function<void(OlderCopyReportRoadTest &)> danaWritesAndFinds;
};

// Drives Dana's real window with mouse and keys, and Sam through his blocs or API, both against
// one service. Results are read from three places: the widgets, the service's store and its
// journal of requests. Helpers that use ASSERT return early on failure, so the test body checks
// for that between stages.
class OlderCopyReportRoadTest : public test::ContactPageFixture, public ::testing::WithParamInterface<Row> {
public:
    using ContactPageFixture::errorsShown;
    using ContactPageFixture::location;

    // The base is set up first because the lines after it change the service's data. The short
    // step interval keeps the scripted chat answer quick. The loop widens a grant that the second
    // account already has on the case; it does not create one.
    void SetUp() override
    {
        ContactPageFixture::SetUp();
        service.chat().setStepInterval(5ms);
        // The second user may write the case's reports.
        for (auto &grant : service.store().data().caseGrants) {
            if (grant.caseId == kCase && grant.userId == local::secondAccount().userId)
                grant.access = local::Access::all(u"write"_s);
        }
    }

    // Looks the widget up afresh at each call, so a page that was replaced is not held on to. The
    // result is null before the window or router exists, and helpers such as list() use it
    // unchecked: wait for shown() before calling them.
    ReportDetailView *view() const
    {
        return window && window->routerView() ? window->routerView()->findChild<ReportDetailView *>()
                                              : nullptr;
    }
    // Asks for more than a visible page: a section must be displayed and the docked chat must
    // exist, because the rows go on to use both without checking again.
    bool shown() const
    {
        auto *v = view();
        return v && v->isVisible() && v->stack()->currentIndex() == 1 && v->contentSection()->section() &&
               v->dockedChat();
    }
    // Takes the first open dialog of the type in the overlay's order. Finished routes are skipped,
    // so a dialog that was answered but is still listed does not count as open.
    template <typename T> T *dialogOf() const
    {
        for (auto *route : window->overlay()->routes()) {
            if (auto *content = qobject_cast<T *>(route->content()); content && !route->isFinished())
                return content;
        }
        return nullptr;
    }
    // Matches on the whole message because a delete can raise two warning dialogs in turn: first
    // "Are you sure...", then the one about the other person's change. Waiting for any
    // WarningDialog could catch the first and answer the wrong question.
    WarningDialog *question(const QString &message) const
    {
        auto *asked = dialogOf<WarningDialog>();
        return asked && asked->message() == message ? asked : nullptr;
    }

    // Gives direct access to the stored record and throws when the report is gone; storedHeaders()
    // and stored() pass through here and throw as well. Rows in which the report is deleted ask
    // reportStored() instead. Fetch it again after a write rather than keeping the reference.
    local::ReportRecord &report()
    {
        for (auto &r : service.store().data().reports) {
            if (r.id == kReport)
                return r;
        }
        throw std::logic_error("no report");
    }
    QStringList storedHeaders()
    {
        QStringList out;
        for (const auto &s : report().sections)
            out << s.header;
        return out;
    }
    // An empty optional means that no section has this header, which differs from a section whose
    // text is empty. That lets callers use it both as a test of presence and in a comparison with
    // the expected text.
    std::optional<QString> stored(const QString &header)
    {
        for (const auto &s : report().sections) {
            if (s.header == header)
                return s.markdown;
        }
        return std::nullopt;
    }
    // The writes to the report's sections that Dana's client sent, by method.
    qsizetype danasWrites(const QByteArray &method, const QString &what)
    {
        // The path carries Dana's user id, so Sam's requests for the same report are not counted.
        // With "section" it ends in report/report-carter-chronology/section, with "order" in
        // report/report-carter-chronology/order.
        return service.journal()
            .matching(u"users/"_s + local::demoAccount().userId + u"/case/"_s + kCase + u"/report/"_s +
                          kReport + u'/' + what,
                      method)
            .size();
    }
    // Compares the event's name alone, not the account it belongs to. Rows use it to tell whether
    // the page treated an action as done.
    bool recorded(const QString &name)
    {
        for (const auto &event : service.store().data().usageEvents) {
            if (event.event == name)
                return true;
        }
        return false;
    }

    // Sam's client, with the report loaded as his page would have it.
    test::OtherClient &sam()
    {
        // Sam's client is made at the first call, which the rows leave to samWrites, so he loads
        // the report after Dana's page has. Later calls in the same test return the same client
        // with its state.
        if (!m_sam) {
            m_sam = std::make_unique<test::OtherClient>(local::secondAccount());
            // EXPECT is used here because ASSERT returns without a value, which a function
            // returning a reference does not allow.
            EXPECT_TRUE(m_sam->signedIn);
            m_sam->reportBloc->add(LoadReportDetailEvent{kCase, kReport});
            EXPECT_TRUE(test::waitUntil([&] {
                const auto *s = std::get_if<ReportDetailLoadedState>(&m_sam->reportBloc->state());
                return s && s->report && !s->isLoading;
            }));
        }
        return *m_sam;
    }
    // The wait looks at the store, not at Sam's bloc, since what matters to Dana's next step is
    // that the service has the section.
    void samAdds(const QString &header, const QString &content)
    {
        sam().reportBloc->add(AddMarkdownSectionEvent{header, content});
        ASSERT_TRUE(test::waitUntil([&] { return stored(header).has_value(); }));
    }

    ReportSectionList *list() const { return view()->sectionList(); }
    // The rectangle is in the viewport's coordinates, which is why the mouse events built from it
    // are sent to the viewport and not to the list.
    QRect row(int index) const { return list()->visualRect(list()->sectionModel()->index(index)); }
    // Drags the row at `from` by its handle onto the top of the list, as the mouse does.
    void dragToTop(int from)
    {
        // Aims 20 pixels in and 5 below the top left corner of the first row, near its upper edge,
        // so that the drop lands before that row. The press has to hit the handle's rectangle, and
        // the release repeats the position of the move.
        const QPoint top = row(0).topLeft() + QPoint(20, 5);
        QTest::mousePress(list()->viewport(), Qt::LeftButton, {},
                          ReportSectionItemDelegate::handleRect(row(from)).center());
        QTest::mouseMove(list()->viewport(), top);
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, top);
    }
    // With sections A, B and C, the last index is 2, C is dragged up and the working order becomes
    // C, A, B. The header is copied before the drag because the list changes under it. Nothing is
    // saved yet: the store keeps its order until the save button is pressed.
    void startReorderAndMoveLastToTop()
    {
        QTest::mouseClick(view()->reorderButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return view()->reorderSaveButton()->isVisible(); }));
        const int last = int(view()->workingHeaders().size()) - 1;
        const QString moved = view()->workingHeaders().at(last);
        dragToTop(last);
        ASSERT_TRUE(test::waitUntil([&] { return view()->workingHeaders().first() == moved; }));
    }
    // Returns null on a timeout instead of asserting, so the caller has to check it. The wait
    // covers the editor inside the sheet as well, since keys typed before it is shown would have
    // nowhere to go.
    SectionEditSheet *openEditorOfFirstRow()
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          ReportSectionItemDelegate::editRect(row(0)).center());
        SectionEditSheet *sheet = nullptr;
        const bool open = test::waitUntil([&] {
            sheet = dialogOf<SectionEditSheet>();
            return sheet && sheet->isEditorShown();
        });
        return open ? sheet : nullptr;
    }
    // Returns as soon as Yes is clicked, without waiting for the outcome. Depending on the row, a
    // second question or a finished delete follows, and the caller waits for whichever it expects.
    void pressDeleteOfFirstRowAndYes()
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          ReportSectionItemDelegate::deleteRect(row(0)).center());
        ASSERT_TRUE(test::waitUntil(
            [&] { return question(u"Are you sure you want to delete this section?"_s) != nullptr; }));
        QTest::mouseClick(dialogOf<WarningDialog>()->yesButton(), Qt::LeftButton);
    }
    // An answer in Dana's docked chat, whose Add To New Section she can press.
    void askTheChat()
    {
        // The script is queued before the question is sent, so the answer is there when the
        // service needs it.
        service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"A disc bulge at L4-L5."_s, true)});
        ReportChatroom *chat = view()->dockedChat();
        ASSERT_TRUE(test::waitUntil([&] { return !chat->input()->isReadOnly(); }));
        chat->send(UserMessage{u"What did the MRI show?"_s, {}});
        // The answer's text alone is not enough: the row must show its actions, because
        // pressAddToNewSection() clicks one of them, and the input must be writable again, which
        // shows that the exchange has ended.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto &rows = chat->messageList()->rows();
            return !rows.isEmpty() && rows.last().kind == ChatRowData::Kind::Answer &&
                   rows.last().showActions && !chat->input()->isReadOnly();
        }));
    }
    void pressAddToNewSection()
    {
        auto *messages = view()->dockedChat()->messageList();
        // The action is found by its position within the last message, so the click goes to a
        // point in the viewport. If the action is not there, the assertion stops the helper before
        // the position is read.
        const auto add =
            messages->findHit(messages->rows().size() - 1, ChatMessageItem::Hit::AddToNewSection);
        ASSERT_TRUE(add);
        QTest::mouseClick(messages->viewport(), Qt::LeftButton, {}, *add);
        ASSERT_TRUE(test::waitUntil([&] { return dialogOf<AddMarkdownSectionWindow>() != nullptr; }));
    }

    ReportsManagement *reportsPage() const
    {
        return window && window->routerView() ? window->routerView()->findChild<ReportsManagement *>()
                                              : nullptr;
    }
    // Waits for exactly one report in the model. The row actions work on index 0, so this also
    // makes sure that the row they press is the report under test.
    bool listShown() const
    {
        auto *p = reportsPage();
        return p && p->isVisible() && p->listView()->isVisible() &&
               p->listView()->model()->allReports().size() == 1;
    }
    bool reportStored()
    {
        for (const auto &r : service.store().data().reports) {
            if (r.id == kReport)
                return true;
        }
        return false;
    }
    // The writes to the report itself that Dana's client sent.
    qsizetype danasReportWrites(const QByteArray &method)
    {
        // A delete is addressed to a single report and its path ends in the report's id, whereas
        // the POST of a rebuild goes to the path without one. Dana's user id again keeps Sam's
        // requests out of the count.
        const QString reports =
            u"users/"_s + local::demoAccount().userId + u"/case/"_s + kCase + u"/report"_s;
        return service.journal()
            .matching(method == "DELETE" ? reports + u'/' + kReport : reports, method)
            .size();
    }
    // Presses a button of the report's row in the list where it is drawn.
    void pressRowAction(ReportActionSlot::Kind kind)
    {
        // The buttons are placed by the delegate rather than being widgets, so their rectangles
        // are asked from it for the first row. An action that is not offered there is reported as
        // a failure, but the caller carries on to its own wait.
        auto *list = reportsPage()->listView();
        const QRect rect = list->listView()->visualRect(list->model()->index(0));
        for (const auto &[slot, at] : list->delegate()->placedSlots(rect, list->model()->reportAt(0))) {
            if (slot.kind == kind) {
                QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, at.center());
                return;
            }
        }
        ADD_FAILURE() << "no such action on the row";
    }
    void pressDeleteReportAndYes()
    {
        pressRowAction(ReportActionSlot::Kind::remove);
        ASSERT_TRUE(test::waitUntil(
            [&] { return question(u"Are you sure you want to delete this report?"_s) != nullptr; }));
        QTest::mouseClick(dialogOf<WarningDialog>()->yesButton(), Qt::LeftButton);
    }
    // The rebuild form of the row, submitted with the files it preselects.
    void pressRebuildAndSubmit()
    {
        pressRowAction(ReportActionSlot::Kind::rebuild);
        RebuildReportDialog *rebuild = nullptr;
        // Submitting has to wait for the preselected files: the dialog can be open while its
        // directory is still loading, and get_if gives null until the loaded state is reached.
        ASSERT_TRUE(test::waitUntil([&] {
            rebuild = dialogOf<RebuildReportDialog>();
            const auto *d = rebuild
                                ? std::get_if<directory::DirectoryLoadedState>(&rebuild->directory()->state())
                                : nullptr;
            return d && !d->selectedFilesloading && !d->selectedFiles.isEmpty();
        }));
        QTest::mouseClick(rebuild->form()->rebuildButton(), Qt::LeftButton);
    }
    // Sam rebuilds the report from his own client, with another instruction.
    void samRebuilds()
    {
        // Goes through the API instead of the report bloc. The new instruction marks the stored
        // report as Sam's, so a later check can tell whether Dana's rebuild replaced it.
        CreateReportRequest request;
        request.reportId = kReport;
        request.reportName = u"Medical Chronology"_s;
        request.workflow = u"medical_report"_s;
        request.instruction = u"Sam's instruction."_s;
        request.fileIds = {u"file-er-visit"_s};
        test::await(sam().api->createReport(kCase, request, local::secondAccount().userId));
        ASSERT_EQ(report().instruction, u"Sam's instruction."_s);
    }

    void shoot(const QString &name) { test::saveScreenshot(window.get(), name); }

private:
    // Empty until sam() is first called, so each test starts with a fresh second client. As a
    // member of the derived class it is destroyed before the members of the base.
    std::unique_ptr<test::OtherClient> m_sam;
};

// The same wording is expected under the page's own input and in the chat's add window.
const QString kHeaderExists = u"Header exists, please try a different header."_s;

// An empty prepare is skipped by the test body. The rows copy the page paths when the file's
// constants are initialised, so the table must stay below those constants.
const Row kRows[] = {
    {"AddingASectionThroughTheInput",
     kReportPage,
     {},
     [](OlderCopyReportRoadTest &t) { t.samAdds(kNotes, u"Sam's notes."_s); },
     [](OlderCopyReportRoadTest &t) {
         QTest::keyClicks(t.view()->newSectionInput(), kNotes);
         QTest::mouseClick(t.view()->addButton(), Qt::LeftButton);
         // Waits for two things: the refusal, and Sam's section turning up in Dana's list, which
         // shows that the page took over the stored report and did not just reject the header.
         ASSERT_TRUE(test::waitUntil([&] {
             return t.view()->newSectionError()->isVisible() && t.view()->workingHeaders().contains(kNotes);
         }));
         EXPECT_EQ(t.view()->newSectionError()->text(), kHeaderExists);
         EXPECT_EQ(t.view()->newSectionInput()->text(), kNotes) << "the header stays to be changed";
         t.shoot(u"older_copy_add_section_1280"_s);
         EXPECT_EQ(t.stored(kNotes), kSamsNotes);
         // The stored text alone would not show whether a write was sent and refused. A count of
         // zero shows that the clash was found before Dana's client sent a PUT.
         EXPECT_EQ(t.danasWrites("PUT", u"section"_s), 0);
         EXPECT_FALSE(t.recorded(u"vs_user_report-detail-section_added"_s)) << "not told it was added";
     }},
    {"AddingAChatAnswerAsANewSection", kReportPage, [](OlderCopyReportRoadTest &t) { t.askTheChat(); },
     [](OlderCopyReportRoadTest &t) { t.samAdds(kNotes, u"Sam's notes."_s); },
     [](OlderCopyReportRoadTest &t) {
         t.pressAddToNewSection();
         auto *window = t.dialogOf<AddMarkdownSectionWindow>();
         QTest::keyClicks(window->field(), kNotes);
         QTest::mouseClick(window->addButton(), Qt::LeftButton);
         // The window, still open, holds the header and says why.
         ASSERT_TRUE(test::waitUntil([&] {
             auto *again = t.dialogOf<AddMarkdownSectionWindow>();
             return again == window && again->errorLabel()->isVisible() && again->addButton()->isEnabled();
         }));
         window = t.dialogOf<AddMarkdownSectionWindow>();
         EXPECT_EQ(window->errorLabel()->text(), kHeaderExists);
         EXPECT_EQ(window->field()->text(), kNotes);
         EXPECT_EQ(t.stored(kNotes), kSamsNotes);
         EXPECT_EQ(t.danasWrites("PUT", u"section"_s), 0);
         EXPECT_FALSE(t.recorded(u"vs_user_report-detail-section_added"_s));
         // Under another header the answer is added.
         window->field()->selectAll();
         QTest::keyClicks(window->field(), u"MRI"_s);
         QTest::mouseClick(window->addButton(), Qt::LeftButton);
         ASSERT_TRUE(test::waitUntil([&] { return t.stored(u"MRI"_s).has_value(); }));
         EXPECT_EQ(t.stored(u"MRI"_s), u"# MRI\n\nA disc bulge at L4-L5."_s);
         EXPECT_EQ(t.stored(kNotes), kSamsNotes);
     }},
    {"ReorderingAfterASectionWasAdded", kReportPage,
     [](OlderCopyReportRoadTest &t) { t.startReorderAndMoveLastToTop(); },
     [](OlderCopyReportRoadTest &t) { t.samAdds(kNotes, u"Sam's notes."_s); },
     [](OlderCopyReportRoadTest &t) {
         // Taken after Sam's write, so it includes Notes, which Dana's working order lacks. Her
         // order cannot be applied to this set of sections, hence a notice and not a question.
         const QStringList samsHeaders = t.storedHeaders();
         QTest::mouseClick(t.view()->reorderSaveButton(), Qt::LeftButton);
         ASSERT_TRUE(test::waitUntil([&] { return t.dialogOf<NoticeDialog>() != nullptr; }));
         EXPECT_EQ(t.dialogOf<NoticeDialog>()->title(), ReportDetailView::kOrderNotSavedTitle);
         EXPECT_EQ(t.dialogOf<NoticeDialog>()->message(), ReportDetailView::kSectionsChangedWhileOrdering);
         t.shoot(u"older_copy_reorder_sections_changed_1280"_s);
         EXPECT_EQ(t.storedHeaders(), samsHeaders);
         EXPECT_EQ(t.danasWrites("PUT", u"order"_s), 0);
         QTest::mouseClick(t.dialogOf<NoticeDialog>()->okButton(), Qt::LeftButton);
         // Reloaded, out of reorder mode, the other person's section listed.
         ASSERT_TRUE(test::waitUntil([&] { return t.view()->reorderButton()->isVisible(); }));
         EXPECT_EQ(t.view()->workingHeaders(), samsHeaders);
     }},
    {"ReorderingAfterAnotherOrderWasSaved", kReportPage,
     [](OlderCopyReportRoadTest &t) { t.startReorderAndMoveLastToTop(); },
     [](OlderCopyReportRoadTest &t) {
         auto &bloc = *t.sam().reportBloc;
         bloc.add(StartReorderEvent{});
         // The target counts places before the item is taken out. With Summary, B, C, moving 0 to
         // 2 puts Summary in front of C and gives B, Summary, C, which is why the wait looks for
         // it at index 1.
         bloc.add(ChangeOrderEvent{0, 2});
         bloc.add(FinishReorderEvent{});
         ASSERT_TRUE(test::waitUntil([&] { return t.storedHeaders().at(1) == kSummary; }));
     },
     [](OlderCopyReportRoadTest &t) {
         const QStringList samsOrder = t.storedHeaders();
         const QStringList danasOrder = t.view()->workingHeaders();
         QTest::mouseClick(t.view()->reorderSaveButton(), Qt::LeftButton);
         ASSERT_TRUE(test::waitUntil(
             [&] { return t.question(ReportDetailView::kOrderChangedElsewhereQuestion) != nullptr; }));
         EXPECT_EQ(t.storedHeaders(), samsOrder);
         EXPECT_EQ(t.danasWrites("PUT", u"order"_s), 0);
         // "No": the other person's order stays, and the page shows it.
         QTest::mouseClick(t.dialogOf<WarningDialog>()->noButton(), Qt::LeftButton);
         // The order is part of the wait because leaving reorder mode is not enough: the page must
         // have dropped Dana's order for Sam's.
         ASSERT_TRUE(test::waitUntil([&] {
             return t.view()->reorderButton()->isVisible() && t.view()->workingHeaders() == samsOrder;
         }));
         EXPECT_EQ(t.storedHeaders(), samsOrder);
         EXPECT_EQ(t.danasWrites("PUT", u"order"_s), 0);
         // Asked again and answered "Yes": Dana's order replaces it.
         t.startReorderAndMoveLastToTop();
         // Starting from Sam's B, Summary, C, the same drag gives C, B, Summary, while Dana's
         // first order was C, Summary, B. The two differ, which shows that the page now builds on
         // Sam's order.
         const QStringList again = t.view()->workingHeaders();
         EXPECT_NE(again, danasOrder);
         QTest::mouseClick(t.view()->reorderSaveButton(), Qt::LeftButton);
         // No question is answered on this second save, because the page already works from the
         // stored order. The count of one PUT covers the whole row, so it also confirms that the
         // first attempt sent nothing.
         ASSERT_TRUE(test::waitUntil([&] { return t.storedHeaders() == again; }));
         EXPECT_EQ(t.danasWrites("PUT", u"order"_s), 1);
     }},
    {"SavingASectionAnotherPersonDeleted", kReportPage,
     [](OlderCopyReportRoadTest &t) {
         SectionEditSheet *sheet = t.openEditorOfFirstRow();
         ASSERT_TRUE(sheet);
         // The words are typed into the existing text at the cursor, so the later check looks for
         // them within the stored section and does not compare the whole.
         QTest::keyClicks(sheet->editing()->editor(), u"Dana's words. "_s);
     },
     [](OlderCopyReportRoadTest &t) {
         t.sam().reportBloc->add(DeleteMarkdownSectionEvent{kSummary});
         ASSERT_TRUE(test::waitUntil([&] { return !t.stored(kSummary); }));
     },
     [](OlderCopyReportRoadTest &t) {
         auto *sheet = t.dialogOf<SectionEditSheet>();
         QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
         ASSERT_TRUE(test::waitUntil(
             [&] { return t.question(SectionEditSheet::kDeletedElsewhereQuestion) != nullptr; }));
         t.shoot(u"older_copy_section_deleted_1280"_s);
         EXPECT_FALSE(t.stored(kSummary)) << "nothing written while asked";
         EXPECT_EQ(t.danasWrites("PUT", u"section"_s), 0);
         // "Yes" adds it again, with Dana's text.
         QTest::mouseClick(t.dialogOf<WarningDialog>()->yesButton(), Qt::LeftButton);
         // The store is read right after the sheet has closed, with no further wait, so the sheet
         // must stay open until the write is done.
         ASSERT_TRUE(test::waitUntil([&] { return !t.dialogOf<SectionEditSheet>(); }));
         ASSERT_TRUE(t.stored(kSummary));
         EXPECT_TRUE(t.stored(kSummary)->contains(u"Dana's words."_s));
         EXPECT_EQ(t.danasWrites("PUT", u"section"_s), 1);
     }},
    {"DeletingASectionAnotherPersonChanged",
     kReportPage,
     {},
     [](OlderCopyReportRoadTest &t) {
         // Replaces the section's whole text, heading included. Dana's page still shows the
         // earlier text when she presses delete.
         t.sam().reportBloc->add(FinishEditingMarkdownSectionEvent{kSummary, kSamsSummary});
         ASSERT_TRUE(test::waitUntil([&] { return t.stored(kSummary) == kSamsSummary; }));
     },
     [](OlderCopyReportRoadTest &t) {
         // Relies on Summary being the first row of Dana's page. The Yes pressed in here answers
         // the ordinary confirmation, and the question about Sam's change is a second dialog.
         t.pressDeleteOfFirstRowAndYes();
         ASSERT_TRUE(test::waitUntil(
             [&] { return t.question(ReportDetailView::kDeleteChangedElsewhereQuestion) != nullptr; }));
         t.shoot(u"older_copy_delete_changed_1280"_s);
         EXPECT_EQ(t.stored(kSummary), kSamsSummary);
         EXPECT_EQ(t.danasWrites("DELETE", u"section"_s), 0);
         // "No": Sam's text stays, and the page shows it.
         QTest::mouseClick(t.dialogOf<WarningDialog>()->noButton(), Qt::LeftButton);
         // The section pointer is tested before use because the page may have none to show while
         // it reloads.
         ASSERT_TRUE(test::waitUntil([&] {
             const auto &section = t.view()->contentSection()->section();
             return !t.dialogOf<WarningDialog>() && section && section->markdown == kSamsSummary;
         }));
         EXPECT_EQ(t.stored(kSummary), kSamsSummary);
         EXPECT_EQ(t.danasWrites("DELETE", u"section"_s), 0);
     }},
    {"DeletingASectionAnotherPersonDeleted",
     kReportPage,
     {},
     [](OlderCopyReportRoadTest &t) {
         t.sam().reportBloc->add(DeleteMarkdownSectionEvent{kSummary});
         ASSERT_TRUE(test::waitUntil([&] { return !t.stored(kSummary); }));
     },
     [](OlderCopyReportRoadTest &t) {
         // The headers without Summary, read before Dana acts, since her delete must leave the
         // rest as they are.
         const QStringList left = t.storedHeaders();
         t.pressDeleteOfFirstRowAndYes();
         // What the user asked for holds: no error, the page stays with the report as stored.
         ASSERT_TRUE(test::waitUntil([&] {
             return t.recorded(u"vs_user_report-detail-section_deleted"_s) &&
                    t.view()->workingHeaders() == left;
         }));
         EXPECT_FALSE(t.dialogOf<NoticeDialog>());
         EXPECT_EQ(t.location(), kReportPage);
         EXPECT_EQ(t.storedHeaders(), left);
     }},
    {"DeletingAReportAnotherPersonChanged",
     kListPage,
     {},
     [](OlderCopyReportRoadTest &t) {
         // Just one section changes, yet that has to count as a change to the whole report,
         // because deleting the report would take Sam's text with it.
         t.sam().reportBloc->add(FinishEditingMarkdownSectionEvent{kSummary, kSamsSummary});
         ASSERT_TRUE(test::waitUntil([&] { return t.stored(kSummary) == kSamsSummary; }));
     },
     [](OlderCopyReportRoadTest &t) {
         t.pressDeleteReportAndYes();
         ASSERT_TRUE(test::waitUntil(
             [&] { return t.question(ReportsManagement::kDeleteChangedElsewhereQuestion) != nullptr; }));
         t.shoot(u"older_copy_delete_report_changed_1280"_s);
         EXPECT_TRUE(t.reportStored());
         EXPECT_EQ(t.danasReportWrites("DELETE"), 0);
         QTest::mouseClick(t.dialogOf<WarningDialog>()->noButton(), Qt::LeftButton);
         ASSERT_TRUE(test::waitUntil([&] { return !t.dialogOf<WarningDialog>(); }));
         EXPECT_TRUE(t.reportStored());
         EXPECT_EQ(t.stored(kSummary), kSamsSummary);
         EXPECT_EQ(t.danasReportWrites("DELETE"), 0);
     }},
    {"DeletingAReportAnotherPersonDeleted",
     kListPage,
     {},
     [](OlderCopyReportRoadTest &t) {
         test::await(t.sam().api->deleteReport(kCase, kReport, local::secondAccount().userId));
         ASSERT_FALSE(t.reportStored());
     },
     [](OlderCopyReportRoadTest &t) {
         t.pressDeleteReportAndYes();
         // What the user asked for holds: no error, the list shows the report gone.
         ASSERT_TRUE(test::waitUntil([&] {
             return (t.recorded(u"vs_user_report_deleted"_s) &&
                     t.reportsPage()->listView()->model()->allReports().isEmpty()) ||
                    !t.errorsShown->shown.isEmpty();
         }));
         EXPECT_TRUE(t.errorsShown->shown.isEmpty()) << t.errorsShown->shown.join(u' ').toStdString();
         // Dana confirmed the delete, but the report is already gone, so her client is expected to
         // find that out without sending a DELETE of its own.
         EXPECT_EQ(t.danasReportWrites("DELETE"), 0);
     }},
    {"RebuildingAReportAnotherPersonRebuilt",
     kListPage,
     {},
     [](OlderCopyReportRoadTest &t) { t.samRebuilds(); },
     [](OlderCopyReportRoadTest &t) {
         // Read after Sam's rebuild, so an unchanged number later means that no further version
         // came from Dana. It is compared while the question is open and again after No.
         const qint64 version = t.report().version;
         t.pressRebuildAndSubmit();
         ASSERT_TRUE(test::waitUntil(
             [&] { return t.question(ReportsManagement::kRebuildChangedElsewhereQuestion) != nullptr; }));
         t.shoot(u"older_copy_rebuild_report_changed_1280"_s);
         EXPECT_EQ(t.report().version, version);
         EXPECT_EQ(t.report().instruction, u"Sam's instruction."_s);
         EXPECT_EQ(t.danasReportWrites("POST"), 0);
         QTest::mouseClick(t.dialogOf<WarningDialog>()->noButton(), Qt::LeftButton);
         ASSERT_TRUE(test::waitUntil([&] { return !t.dialogOf<WarningDialog>(); }));
         EXPECT_EQ(t.report().version, version);
         EXPECT_EQ(t.danasReportWrites("POST"), 0);
     }},
    {"RebuildingAReportAnotherPersonDeleted",
     kListPage,
     {},
     [](OlderCopyReportRoadTest &t) {
         test::await(t.sam().api->deleteReport(kCase, kReport, local::secondAccount().userId));
         ASSERT_FALSE(t.reportStored());
     },
     [](OlderCopyReportRoadTest &t) {
         // The report is gone from the store, but Dana's list still has its row, so the rebuild
         // button can be pressed and the form submitted.
         t.pressRebuildAndSubmit();
         ASSERT_TRUE(test::waitUntil([&] { return t.dialogOf<NoticeDialog>() != nullptr; }));
         EXPECT_EQ(t.dialogOf<NoticeDialog>()->title(), ReportsManagement::kReportGoneTitle);
         EXPECT_EQ(t.dialogOf<NoticeDialog>()->message(), ReportsManagement::kReportGone);
         EXPECT_EQ(t.danasReportWrites("POST"), 0);
         // Checked without a wait while the notice is still open, so the list must have been
         // refreshed by the time the notice appears.
         EXPECT_TRUE(t.reportsPage()->listView()->model()->allReports().isEmpty());
     }},
};

TEST_P(OlderCopyReportRoadTest, TheOtherPersonsWriteIsKeptOrTheUserIsAsked)
{
    const Row &row = GetParam();
    start(local::demoAccount(), row.page);
    // This wait is what makes Dana's copy the older one: if Sam wrote before her page had loaded,
    // it would load his version and there would be nothing to test.
    ASSERT_TRUE(test::waitUntil([&] { return row.page == kReportPage ? shown() : listShown(); }));
    if (row.prepare)
        row.prepare(*this);
    // An ASSERT in a helper or a row's function leaves just that function. Without this check, the
    // next stage would run on a page or a store that is not in the expected state.
    if (HasFatalFailure())
        return;
    row.samWrites(*this);
    if (HasFatalFailure())
        return;
    row.danaWritesAndFinds(*this);
}

INSTANTIATE_TEST_SUITE_P(Writes, OlderCopyReportRoadTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &row) {
                             // Names each case after its row, so a failure reads as the situation
                             // it covers and not as an index.
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace vesparo
