// Work that must survive what the user did not ask for, through the real start-up against the local
// service: a session the identity service refuses while a section is being edited, and another person
// saving the same section or contact sheet in between.
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/content_area/contact/contact_information_section.h"
#include "presentation/home/content_area/contact/contact_management.h"
#include "presentation/home/content_area/contact/contact_text_field.h"
#include "presentation/home/content_area/contact/current_address_section.h"
#include "presentation/home/content_area/contact/edit_contact_area.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "presentation/home/content_area/report_detail/section_edit_sheet.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/navigation_area/user_settings_button.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/snack_bar.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/other_client.h"
#include "support/screenshots.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString kCase = u"case-carter"_s;
const QString kReport = u"report-carter-chronology"_s;
const QString kReportPage = u"/home/cases/case-carter/reports/report-carter-chronology"_s;
const QString kContactPage = u"/home/cases/case-carter/contact"_s;
const QString kSection = u"Summary"_s;

class UnsavedWorkRoadTest : public test::RoadFixture {
protected:
    // The second user may write the reports and the contact sheet of the demo user's case.
    void seed() override
    {
        for (auto &grant : service.store().data().caseGrants) {
            if (grant.caseId == kCase && grant.userId == local::secondAccount().userId)
                grant.access = local::Access::all(u"write"_s);
        }
    }

    AppScope &scope() const { return *window->appScope(); }

    ReportDetailView *reportView() const
    {
        return window->routerView() ? window->routerView()->findChild<ReportDetailView *>() : nullptr;
    }
    ContactManagement *contactPage() const
    {
        return window->routerView() ? window->routerView()->findChild<ContactManagement *>() : nullptr;
    }

    local::ReportRecord &report()
    {
        for (auto &r : service.store().data().reports) {
            if (r.id == kReport)
                return r;
        }
        throw std::logic_error("no report");
    }
    QString storedSection()
    {
        for (const auto &s : report().sections) {
            if (s.header == kSection)
                return s.markdown;
        }
        return {};
    }
    local::CaseRecord &storedCase()
    {
        for (auto &c : service.store().data().cases) {
            if (c.id == kCase)
                return c;
        }
        throw std::logic_error("no case");
    }

    // The report page, with its first section ("Summary") shown.
    void openReport()
    {
        ASSERT_TRUE(window->router()->go(kReportPage));
        ASSERT_TRUE(test::waitUntil([&] {
            auto *v = reportView();
            return v && v->isVisible() && v->stack()->currentIndex() == 1 && v->sectionList()->isVisible();
        }));
    }

    // Presses the pencil of the first row, as the mouse does, and waits for the editor.
    SectionEditSheet *openEditor()
    {
        auto *list = reportView()->sectionList();
        const QRect row = list->visualRect(list->sectionModel()->index(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          ReportSectionItemDelegate::editRect(row).center());
        SectionEditSheet *sheet = nullptr;
        const bool shown = test::waitUntil([&] {
            sheet = dialog<SectionEditSheet>();
            return sheet && sheet->isEditorShown();
        });
        return shown ? sheet : nullptr;
    }

    // Signs in as a person does, who takes longer than the three seconds in which the case list drops a
    // second load: the case list must load again for the case pages to open, so the test waits that out.
    void signInAgain(const local::SeedAccount &account)
    {
        if (m_landed.isValid() && m_landed.elapsed() < kCaseListReloadMs)
            QTest::qWait(int(kCaseListReloadMs - m_landed.elapsed()));
        signIn(account);
        m_landed.start();
    }

    void shoot(const QString &name) { test::saveScreenshot(window.get(), name); }

    HomeBase *home() const { return qobject_cast<HomeBase *>(window->routerView()->homeShell()); }
    // The demo user's pending invitations open their window after each sign-in: closed as the user
    // closes it, with a click beside it.
    void closeInvitations()
    {
        ASSERT_TRUE(test::waitUntil([&] { return home() && home()->invitationWindow(); }));
        QTest::mouseClick(home()->invitationWindow(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(test::waitUntil([&] { return !home()->invitationWindow(); }));
    }

    // The question of the overlay asking `message`, wherever it stands among the open windows.
    WarningDialog *question(const QString &message) const
    {
        for (auto *route : window->overlay()->routes()) {
            auto *asked = qobject_cast<WarningDialog *>(route->content());
            if (asked && asked->message() == message && !route->isFinished())
                return asked;
        }
        return nullptr;
    }

    // The contact page with its editor, uncovered.
    bool contactShown() const
    {
        auto *p = contactPage();
        return p && p->view() == ContactManagement::View::editor && p->isVisible() &&
               !p->editor()->isCovered();
    }
    QLineEdit *middleName() const
    {
        return contactPage()->editor()->contactSection()->middleName()->lineEdit();
    }
    void typeMiddleName(const QString &text)
    {
        QLineEdit *field = middleName();
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Types into the contact sheet and presses "Save" as the identity service refuses the session.
    void typeIntoTheSheetAsTheSessionIsRefused(const QString &text)
    {
        ASSERT_TRUE(window->router()->go(kContactPage));
        ASSERT_TRUE(test::waitUntil([&] { return contactShown(); }));
        typeMiddleName(text);
        refuseTheSession();
        QTest::mouseClick(contactPage()->editor()->saveButton(), Qt::LeftButton);
        expectSessionExpired();
    }

    // Opens the settings window from the navigation and presses "Log Out".
    void pressLogOut()
    {
        UserSettingsButton *button = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            button = window->findChild<UserSettingsButton *>();
            return button && button->isVisible();
        }));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] {
            auto *settings = dialog<SettingsWindow>();
            return settings && settings->mainContent() &&
                   settings->mainContent()->logoutButton()->isVisible();
        }));
        QTest::mouseClick(dialog<SettingsWindow>()->mainContent()->logoutButton(), Qt::LeftButton);
    }

    static constexpr qint64 kCaseListReloadMs = CaseListBloc::kReloadIntervalMs + 500;
    QElapsedTimer m_landed;
};

// Save pressed in a section's editor just as the session is refused: the user is signed out, and after
// signing in again the same section's editor holds what was typed, which then saves as usual.
TEST_F(UnsavedWorkRoadTest, TextTypedWhenTheSessionIsRefusedComesBackForTheSameUser)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    openReport();
    SectionEditSheet *sheet = openEditor();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->editing()->editor(), u"Typed before the session ended. "_s);
    const QString before = storedSection();

    refuseTheSession();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    expectSessionExpired();
    ASSERT_TRUE(test::waitUntil([&] { return !window->findChild<SectionEditSheet *>(); }));
    EXPECT_EQ(storedSection(), before) << "nothing reached the service";

    signInAgain(local::demoAccount());
    closeHomeWindows();
    openReport();
    sheet = openEditor();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isRestoredDraft());
    EXPECT_EQ(sheet->statusLabel()->text(), SectionEditSheet::kDraftRestored);
    EXPECT_TRUE(sheet->editing()->editor()->toPlainText().startsWith(u"Typed before the session ended. "_s));
    shoot(u"unsaved_work_restored_draft_1280"_s);

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !dialog<SectionEditSheet>(); }));
    EXPECT_TRUE(storedSection().contains(u"Typed before the session ended."_s));

    // Handed over once: the next editor starts from the stored text.
    sheet = openEditor();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isRestoredDraft());
}

// What a refused session left is the typist's alone: it goes with a sign-out the user asks for, and with
// the sign-in of somebody else.
TEST_F(UnsavedWorkRoadTest, TextLeftByARefusedSessionGoesAtASignOutAndForAnotherUser)
{
    enum class Then { signOut, otherUser };
    startApp();
    for (const Then then : {Then::signOut, Then::otherUser}) {
        SCOPED_TRACE(then == Then::signOut ? "signed out" : "another user signed in");
        signInAgain(local::demoAccount());
        closeHomeWindows();
        openReport();
        SectionEditSheet *sheet = openEditor();
        ASSERT_TRUE(sheet);
        QTest::keyClicks(sheet->editing()->editor(), u"Not for anybody else. "_s);
        refuseTheSession();
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        expectSessionExpired();

        if (then == Then::signOut) {
            // Back in, and out again as the user asks.
            signInAgain(local::demoAccount());
            scope().authBloc()->add(LogoutEvent{});
            ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
        } else {
            // The other user's own session ends the same way, which keeps drafts: only the change of user
            // can have dropped the demo user's.
            signInAgain(local::secondAccount());
            refuseTheSession();
            ASSERT_TRUE(window->router()->go(kContactPage));
            expectSessionExpired();
        }

        signInAgain(local::demoAccount());
        closeHomeWindows();
        openReport();
        sheet = openEditor();
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(sheet->isRestoredDraft());
        EXPECT_FALSE(sheet->editing()->editor()->toPlainText().contains(u"Not for anybody else."_s));
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !dialog<SectionEditSheet>(); }));
        scope().authBloc()->add(LogoutEvent{});
        ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    }
}

// Two people save one section in turn. The second is told that the first one's save came in between, and
// keeps editing or replaces it; until the answer nothing of the first save is overwritten.
TEST_F(UnsavedWorkRoadTest, TheSecondSaveOfASectionAsksBeforeReplacingTheFirst)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    openReport();
    SectionEditSheet *sheet = openEditor();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->editing()->editor(), u"Dana's words. "_s);

    // Sam opened the same section and saves first, from a client of his own.
    test::OtherClient sam(local::secondAccount());
    ASSERT_TRUE(sam.signedIn);
    sam.reportBloc->add(report_detail::LoadReportDetailEvent{kCase, kReport});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<report_detail::ReportDetailLoadedState>(&sam.reportBloc->state());
        return s && s->report && !s->isLoading;
    }));
    // What Sam's editor opened with: the section as his client read it.
    QString opened;
    for (const auto &section :
         std::get<report_detail::ReportDetailLoadedState>(sam.reportBloc->state()).report->markdown) {
        if (section.header == kSection)
            opened = section.markdown;
    }
    const QString samsText = u"# Summary\n\nSam's words."_s;
    sam.reportBloc->add(report_detail::FinishEditingMarkdownSectionEvent{kSection, samsText, opened});
    ASSERT_TRUE(test::waitUntil([&] { return storedSection() == samsText; }));

    // Dana saves second: asked, and nothing is written meanwhile.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    EXPECT_EQ(dialog<WarningDialog>()->message(), SectionEditSheet::kChangedElsewhereQuestion);
    EXPECT_EQ(storedSection(), samsText);
    shoot(u"unsaved_work_section_changed_1280"_s);

    // Keep editing: the sheet and its text stay, still unsaved.
    QTest::mouseClick(dialog<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SectionEditSheet>() == sheet && !sheet->isAsking(); }));
    EXPECT_TRUE(sheet->editing()->editor()->toPlainText().startsWith(u"Dana's words. "_s));
    EXPECT_FALSE(sheet->editing()->editor()->isReadOnly());
    EXPECT_EQ(storedSection(), samsText);

    // Saved again, and replace: Dana's text is stored.
    QTest::keyClicks(sheet->editing()->editor(), u"More. "_s);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    QTest::mouseClick(dialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !window->findChild<SectionEditSheet *>(); }));
    EXPECT_TRUE(storedSection().contains(u"Dana's words. More."_s));
    EXPECT_FALSE(storedSection().contains(u"Sam's words."_s));
}

// Two people save one contact sheet in turn, the first the middle name and the address, the second the
// address. The second is asked about the address alone; saving anyway keeps the first one's middle name,
// since only what the second changed is sent as the page holds it.
TEST_F(UnsavedWorkRoadTest, TheSecondSaveOfAContactSheetAsksAndKeepsTheFieldsTheFirstSaved)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    ASSERT_TRUE(window->router()->go(kContactPage));
    ASSERT_TRUE(test::waitUntil([&] {
        auto *p = contactPage();
        return p && p->view() == ContactManagement::View::editor && p->isVisible() &&
               !p->editor()->isCovered();
    }));
    EditContactArea *editor = contactPage()->editor();
    QLineEdit *address1 = editor->addressSection()->address1()->lineEdit();
    QTest::mouseClick(address1, Qt::LeftButton);
    address1->selectAll();
    QTest::keyClicks(address1, u"7 Oak Road"_s);

    // Sam saves the middle name first.
    test::OtherClient sam(local::secondAccount());
    ASSERT_TRUE(sam.signedIn);
    sam.contactBloc->add(LoadContactInfoEvent{kCase, true});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *s = std::get_if<ContactInfoLoadedState>(&sam.contactBloc->state());
        return s && !s->loading;
    }));
    const CaseEntity samsCase = std::get<ContactInfoLoadedState>(sam.contactBloc->state()).caseEntity;
    SaveContactInfoEvent samsSave;
    samsSave.contact.firstName = samsCase.contact.firstName;
    samsSave.contact.lastName = samsCase.contact.lastName;
    samsSave.contact.middleName = u"Quincy"_s;
    samsSave.contact.address1 = u"12 Sam Street"_s;
    samsSave.contactSpouse.firstName = samsCase.contactSpouse.firstName;
    samsSave.contactSpouse.lastName = samsCase.contactSpouse.lastName;
    samsSave.organizationId = samsCase.organizationId;
    samsSave.changedContactFields = {u"middle_name"_s, u"address1"_s};
    sam.contactBloc->add(samsSave);
    ASSERT_TRUE(test::waitUntil(
        [&] { return storedCase().contact.value(u"middle_name"_s).toString() == u"Quincy"_s; }));

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    EXPECT_TRUE(dialog<WarningDialog>()->message().startsWith(ContactManagement::kChangedElsewhereQuestion));
    EXPECT_TRUE(dialog<WarningDialog>()->message().endsWith(u"Current Address, Address 1: 12 Sam Street"_s))
        << "names what would be replaced, and only that";
    EXPECT_EQ(storedCase().contact.value(u"address1"_s).toString(), u"12 Sam Street"_s) << "nothing sent yet";
    EXPECT_FALSE(editor->isCovered());
    shoot(u"unsaved_work_contact_changed_1280"_s);

    // Keep editing: the typed address stays in its field.
    QTest::mouseClick(dialog<WarningDialog>()->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() == nullptr; }));
    EXPECT_EQ(address1->text(), u"7 Oak Road"_s);

    // Save anyway: the address is Dana's, the middle name stays Sam's.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<WarningDialog>() != nullptr; }));
    QTest::mouseClick(dialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *snack = window->overlay()->currentSnackBar();
        return snack && snack->text() == ContactManagement::kSavedMessage;
    }));
    EXPECT_EQ(storedCase().contact.value(u"address1"_s).toString(), u"7 Oak Road"_s);
    EXPECT_EQ(storedCase().contact.value(u"middle_name"_s).toString(), u"Quincy"_s);
    ASSERT_TRUE(test::waitUntil([&] {
        return contactPage() && !contactPage()->editor()->isCovered() &&
               contactPage()->editor()->contactSection()->middleName()->text() == u"Quincy"_s;
    }));
}

// The contact sheet's typed text, when the session is refused, waits for the same user: after signing in
// again the user is told, and "Yes" opens the sheet with the text back. Nobody else ever sees it, and a
// change of user drops it.
TEST_F(UnsavedWorkRoadTest, ContactTextLeftByARefusedSessionComesBackForTheSameUserOnly)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    const QString stored = storedCase().contact.value(u"middle_name"_s).toString();
    typeIntoTheSheetAsTheSessionIsRefused(u"Typed Before"_s);
    EXPECT_EQ(storedCase().contact.value(u"middle_name"_s).toString(), stored)
        << "nothing reached the service";

    signInAgain(local::demoAccount());
    closeInvitations();
    ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kKeptQuestion) != nullptr; }));
    shoot(u"unsaved_work_kept_question_1280"_s);
    QTest::mouseClick(question(UnsavedDrafts::kKeptQuestion)->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return location() == kContactPage && contactShown(); }));
    ASSERT_TRUE(test::waitUntil([&] { return middleName()->text() == u"Typed Before"_s; }));
    ASSERT_TRUE(test::waitUntil([&] {
        auto *snack = window->overlay()->currentSnackBar();
        return snack && snack->text() == ContactManagement::kDraftRestored;
    }));

    // Refused again; this time somebody else signs in next: no question, and the sheet as stored.
    typeIntoTheSheetAsTheSessionIsRefused(u"Not For Sam"_s);
    signInAgain(local::secondAccount());
    ASSERT_TRUE(window->router()->go(kContactPage));
    ASSERT_TRUE(test::waitUntil([&] { return contactShown(); }));
    EXPECT_EQ(middleName()->text(), stored);
    EXPECT_EQ(question(UnsavedDrafts::kKeptQuestion), nullptr);
    scope().authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));

    // Nor does it come back to its typist after that.
    signInAgain(local::demoAccount());
    closeHomeWindows();
    ASSERT_TRUE(window->router()->go(kContactPage));
    ASSERT_TRUE(test::waitUntil([&] { return contactShown(); }));
    EXPECT_EQ(middleName()->text(), stored);
    EXPECT_EQ(question(UnsavedDrafts::kKeptQuestion), nullptr);
}

// The user's pending invitations open their window on the return too: the question about the kept changes
// never stands beneath it, unseen, and comes once the user has closed it.
TEST_F(UnsavedWorkRoadTest, TheKeptChangesQuestionIsNeverHiddenBeneathTheInvitations)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    typeIntoTheSheetAsTheSessionIsRefused(u"Typed Before"_s);

    // Checked once each change of the overlay has settled: whatever opens over the question takes it
    // down within the same step.
    bool beneath = false;
    QPointer<OverlayHost> overlay = window->overlay();
    QObject::connect(overlay, &OverlayHost::routesChanged, overlay, [&beneath, overlay] {
        QTimer::singleShot(0, overlay, [&beneath, overlay] {
            const auto open = overlay->routes();
            for (qsizetype i = 0; i < open.size(); ++i) {
                auto *asked = qobject_cast<WarningDialog *>(open.at(i)->content());
                if (asked && asked->message() == UnsavedDrafts::kKeptQuestion && i != open.size() - 1)
                    beneath = true;
            }
        });
    });
    signInAgain(local::demoAccount());
    closeInvitations();
    ASSERT_TRUE(test::waitUntil([&] {
        auto *asked = dialog<WarningDialog>();
        return asked && asked->message() == UnsavedDrafts::kKeptQuestion;
    }));
    // The invitations come again while the question is up, as a load of them answered late does.
    scope().notificationBloc()->add(LoadInvitationNotificationsEvent{.force = true});
    ASSERT_TRUE(test::waitUntil([&] { return home() && home()->invitationWindow(); }));
    shoot(u"unsaved_work_invitations_over_the_kept_question_1280"_s);
    closeInvitations();
    ASSERT_TRUE(test::waitUntil([&] {
        auto *asked = dialog<WarningDialog>();
        return asked && asked->message() == UnsavedDrafts::kKeptQuestion;
    }));
    EXPECT_FALSE(beneath);
    QTest::mouseClick(dialog<WarningDialog>()->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return location() == kContactPage && contactShown(); }));
    ASSERT_TRUE(test::waitUntil([&] { return middleName()->text() == u"Typed Before"_s; }));
    EXPECT_FALSE(beneath);
}

// A section's text kept from a refused session is announced when the same user signs in again, and "Yes"
// opens that report with the section's editor, holding the text.
TEST_F(UnsavedWorkRoadTest, AKeptSectionDraftIsAnnouncedAndOpensItsEditor)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    openReport();
    SectionEditSheet *sheet = openEditor();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->editing()->editor(), u"Kept for later. "_s);
    refuseTheSession();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    expectSessionExpired();

    signInAgain(local::demoAccount());
    closeInvitations();
    ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kKeptQuestion) != nullptr; }));
    QTest::mouseClick(question(UnsavedDrafts::kKeptQuestion)->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        sheet = window->findChild<SectionEditSheet *>();
        return location() == kReportPage && sheet && sheet->isEditorShown();
    }));
    EXPECT_TRUE(sheet->isRestoredDraft());
    EXPECT_EQ(sheet->statusLabel()->text(), SectionEditSheet::kDraftRestored);
    EXPECT_TRUE(sheet->editing()->editor()->toPlainText().startsWith(u"Kept for later. "_s));
    shoot(u"unsaved_work_kept_section_reopened_1280"_s);
}

// A sign-out the user asks for, with a kept draft, asks first: "No" keeps the user signed in with the
// draft, "Yes" signs out and the draft is gone.
TEST_F(UnsavedWorkRoadTest, SigningOutWithAKeptDraftAsksFirst)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    openReport();
    SectionEditSheet *sheet = openEditor();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->editing()->editor(), u"Asked about. "_s);
    refuseTheSession();
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    expectSessionExpired();

    signInAgain(local::demoAccount());
    closeInvitations();
    ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kKeptQuestion) != nullptr; }));
    QTest::mouseClick(question(UnsavedDrafts::kKeptQuestion)->noButton(), Qt::LeftButton);

    pressLogOut();
    ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kSignOutQuestion) != nullptr; }));
    shoot(u"unsaved_work_sign_out_question_1280"_s);
    QTest::mouseClick(question(UnsavedDrafts::kSignOutQuestion)->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kSignOutQuestion) == nullptr; }));
    test::processEventsFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(std::holds_alternative<AuthLoggedInState>(scope().authBloc()->state()));
    EXPECT_EQ(location(), u"/home/cases"_s);

    pressLogOut();
    ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kSignOutQuestion) != nullptr; }));
    QTest::mouseClick(question(UnsavedDrafts::kSignOutQuestion)->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));

    signInAgain(local::demoAccount());
    closeHomeWindows();
    EXPECT_EQ(question(UnsavedDrafts::kKeptQuestion), nullptr);
    openReport();
    sheet = openEditor();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isRestoredDraft());
    EXPECT_FALSE(sheet->editing()->editor()->toPlainText().contains(u"Asked about."_s));
}

} // namespace
} // namespace vesparo
