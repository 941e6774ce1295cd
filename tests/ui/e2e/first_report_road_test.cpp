// A new user's first minutes end to end: the real start-up against the local service in-process, the
// sign-up wizard, then "Create Free Report": the first case, a template, two dropped files and the report,
// which lands home with the case and its report queued.
#include "bloc/case_list/case_list_bloc.h"
#include "bloc/create_report/create_report_bloc.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/auth/auth_choice_screen.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/create_report/create_report_navigation_screen.h"
#include "presentation/create_report/pages/case_info_page.h"
#include "presentation/create_report/pages/report_selection_page.h"
#include "presentation/create_report/pages/upload_files_page.h"
#include "presentation/login/sms_code_window.h"
#include "presentation/signup/congratulations_page.h"
#include "presentation/signup/email_verification_page.h"
#include "presentation/signup/email_verification_widget.h"
#include "presentation/signup/firm_name_page.h"
#include "presentation/signup/mobile_verification_page.h"
#include "presentation/signup/signup_navigation_screen.h"
#include "presentation/signup/signup_page_frame.h"
#include "presentation/signup/signup_widgets.h"
#include "presentation/signup/survey_page.h"
#include "presentation/signup/user_name_page.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Drives the program through its widgets with synthetic mouse, key and drop events, then checks
// the outcome in the service's own store. The fixture sets the stored settings before its base
// class starts and clears them after it ends. Its lookup helpers return null until the wanted page
// is current, so the test polls them and moves on only when a page is visible. Sign-up must finish
// first, since its last page opens the report flow, and the case id read in that flow later ties
// the case list and the stored report together.
class FirstReportRoadTest : public test::RoadFixture {
protected:
    void SetUp() override
    {
        QSettings().remove(u"LocalProfileId"_s);
        // With the next referral time a year ahead, the referral pop-up is not due and cannot
        // cover the pages that the test clicks.
        QSettings().setValue(u"NextReferralPopupTime"_s,
                             QDateTime::currentDateTime().addYears(1).toString(Qt::ISODateWithMs));
        RoadFixture::SetUp();
        // The console callback drops its text; the test takes its codes straight from the store
        // and the identity service instead.
        service.store().setConsole([](const QString &) {});
    }

    void TearDown() override
    {
        // The base tear-down runs first, so that settings written up to its end are removed as
        // well and do not reach the next test.
        RoadFixture::TearDown();
        QSettings().remove(u"LocalProfileId"_s);
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    template <typename T> T *step() const
    {
        // Null means either that the wizard is not on screen or that it shows a page of another
        // type, so a poll can simply try again.
        auto *wizard = page<SignupNavigationScreen>();
        return wizard ? qobject_cast<T *>(wizard->page()) : nullptr;
    }
    template <typename T> T *flowPage() const
    {
        auto *flow = page<CreateReportNavigationScreen>();
        return flow ? qobject_cast<T *>(flow->page()) : nullptr;
    }
    template <typename T> T *waitFor(const std::function<T *()> &find) const
    {
        // Each poll overwrites the pointer, so the caller gets the page from the last successful
        // look. On a timeout the result is null even if a page was found but stayed hidden.
        // Callers name T themselves, because it cannot be deduced from a lambda.
        T *found = nullptr;
        return test::waitUntil([&] { return (found = find()) != nullptr && found->isVisible(); },
                               std::chrono::seconds(10))
                   ? found
                   : nullptr;
    }
    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    static void pressWhenEnabled(QPushButton *button)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test then
        // stops at its own next ASSERT, when the following page or dialog does not come.
        ASSERT_TRUE(test::waitUntil([&] { return button->isVisible() && button->isEnabled(); }));
        click(button);
    }

    QUrl file(const QString &name, qsizetype size)
    {
        // The file is closed when f goes out of scope, so all its bytes are written before the
        // caller can use the URL.
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'r'));
        return QUrl::fromLocalFile(files.filePath(name));
    }

    // Lives as long as the fixture object, so the dropped files stay on disk through the upload
    // and the tear-down.
    QTemporaryDir files;
};

TEST_F(FirstReportRoadTest, ANewPractitionerBuildsAFreeFirstReport)
{
    // Typed without a country code; the identity service is asked with the prefix, as
    // +15550109921.
    const QString digits = u"5550109921"_s;
    const QString email = u"morgan@baylaw.test"_s;
    startApp();

    // Sign up a new number as a legal practitioner.
    ASSERT_TRUE(test::waitUntil([&] { return page<AuthChoiceScreen>() != nullptr; }));
    click(page<AuthChoiceScreen>()->signUpButton());
    auto *name = waitFor<UserNamePage>([&] { return step<UserNamePage>(); });
    ASSERT_TRUE(name);
    QTest::keyClicks(name->nameField()->field(), u"Morgan Bay"_s);
    pressWhenEnabled(name->frame()->nextButton());
    auto *survey = waitFor<SurveyPage>([&] { return step<SurveyPage>(); });
    ASSERT_TRUE(survey);
    click(survey->tile(u"referrer"_s, u"google"_s));
    click(survey->tile(u"practicing"_s, u"legal"_s));
    click(survey->tile(u"volume"_s, u"0_10"_s));
    pressWhenEnabled(survey->frame()->nextButton());
    auto *firm = waitFor<FirmNamePage>([&] { return step<FirmNamePage>(); });
    ASSERT_TRUE(firm);
    QTest::keyClicks(firm->nameField()->field(), u"Bay Law"_s);
    pressWhenEnabled(firm->frame()->nextButton());
    auto *mail = waitFor<EmailVerificationPage>([&] { return step<EmailVerificationPage>(); });
    ASSERT_TRUE(mail);
    QTest::keyClicks(mail->panel()->emailField(), email);
    click(mail->panel()->sendButton());
    // A read-only field ignores typed keys, so the code may be entered only once the field has
    // been unlocked.
    ASSERT_TRUE(test::waitUntil([&] { return !mail->panel()->codeField()->isReadOnly(); }));
    QTest::keyClicks(mail->panel()->codeField(), *service.store().emailCode(email));
    pressWhenEnabled(mail->panel()->verifyButton());
    auto *mobile = waitFor<MobileVerificationPage>([&] { return step<MobileVerificationPage>(); });
    ASSERT_TRUE(mobile);
    QTest::keyClicks(mobile->phoneField(), digits);
    click(mobile->verifyButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<SmsCodeWindow>() != nullptr; }));
    QTest::keyClicks(dialog<SmsCodeWindow>()->codeField(), *service.identity().lastCode(u"+1"_s + digits));
    click(dialog<SmsCodeWindow>()->submitButton());
    auto *congratulations = waitFor<CongratulationsPage>([&] { return step<CongratulationsPage>(); });
    ASSERT_TRUE(congratulations);

    // "Create Free Report" opens the flow.
    click(congratulations->createReportButton());
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/create-report"_s; }));
    auto *casePage = waitFor<CaseInfoPage>([&] { return flowPage<CaseInfoPage>(); });
    ASSERT_TRUE(casePage);
    QTest::keyClicks(casePage->firstNameField(), u"Rosa"_s);
    QTest::keyClicks(casePage->lastNameField(), u"Diaz"_s);
    pressWhenEnabled(casePage->nextButton());

    auto *templates = waitFor<ReportSelectionPage>([&] { return flowPage<ReportSelectionPage>(); });
    ASSERT_TRUE(templates);
    // The wait keeps at(2), the third tile, within range while the templates are still coming in.
    ASSERT_TRUE(test::waitUntil([&] { return templates->tiles().size() >= 5; }));
    click(templates->tiles().at(2)); // personal injury
    pressWhenEnabled(templates->nextButton());

    auto *uploads = waitFor<UploadFilesPage>([&] { return flowPage<UploadFilesPage>(); });
    ASSERT_TRUE(uploads);
    {
        // The events do not own the MIME data, and sendEvent returns only after delivery, so the
        // data is deleted here after both calls.
        auto *data = new QMimeData;
        data->setUrls({file(u"intake.pdf"_s, 6'000'000), file(u"notes.txt"_s, 2000)});
        const QPoint at = uploads->dropArea()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(uploads->dropArea(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(uploads->dropArea(), &dropped);
        delete data;
    }
    auto *flow = page<CreateReportNavigationScreen>();
    ASSERT_TRUE(flow);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto &s = flow->bloc()->pageState();
            // The count matters because all_of is true for an empty list: with no rows yet, or one
            // finished row of two, the wait must go on.
            if (!s || s->uploadedFiles.size() != 2 || s->isUploading)
                return false;
            return std::all_of(s->uploadedFiles.cbegin(), s->uploadedFiles.cend(),
                               [](const auto &row) { return row.status == FileUploadStatus::done; });
        },
        std::chrono::seconds(20)));
    // A copy, so the id stays usable after the flow is left for the home page.
    const QString caseId = flow->bloc()->pageState()->createdCase->id;
    pressWhenEnabled(uploads->buildButton());
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }, std::chrono::seconds(10)));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), u"Report Creation Started"_s);
    click(dialog<NoticeDialog>()->okButton());

    // Home, with the case in the list and its report queued on the service.
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/home/cases"_s; }));
    const auto caseList = window->appScope()->caseListBloc();
    ASSERT_TRUE(test::waitUntil([&] {
        // The state is fetched anew on each poll, since the bloc may have replaced it, and a list
        // still loading does not count.
        const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&caseList->state());
        if (!loaded || loaded->loading)
            return false;
        return std::any_of(loaded->cases.cbegin(), loaded->cases.cend(),
                           [&](const auto &c) { return c.id == caseId && c.name == u"Rosa Diaz"_s; });
    }));
    const auto &reports = service.store().data().reports;
    const auto report =
        std::find_if(reports.cbegin(), reports.cend(), [&](const auto &r) { return r.caseId == caseId; });
    // Must stop the test here if no report has this case id, because the lines below dereference
    // the iterator.
    ASSERT_NE(report, reports.cend());
    EXPECT_EQ(report->status, u"queue"_s);
    EXPECT_EQ(report->fileIds.size(), 2);
    // The prefix joins the typed case name and the chosen template, which also proves that the
    // third tile was the right one; the rest of the name is left open.
    EXPECT_TRUE(report->name.startsWith(u"Rosa Diaz - Personal Injury Summary - "_s))
        << report->name.toStdString();
}

} // namespace
} // namespace vesparo
