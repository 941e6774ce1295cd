// The report chat's input and its New Section window, through the real start-up against the local
// service: the question being typed outlives a refused session for the user who typed it (and goes with a
// sign-out the user asks for); a new section the service refuses is said, and its window stays with the
// header to add again.
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "conversations/conversation_store.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/home/content_area/report_detail/report_chatroom.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/report_detail/report_detail_view.h"
#include "store/service_store.h"

#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using local::ChatStep;

const QString kReportId = u"report-carter-chronology"_s;
const QString kReportPage = u"/home/cases/case-carter/reports/report-carter-chronology"_s;

class ReportChatWritesRoadTest : public test::RoadFixture {
protected:
    void SetUp() override
    {
        QSettings().setValue(u"NextReferralPopupTime"_s,
                             QDateTime::currentDateTime().addYears(1).toString(Qt::ISODateWithMs));
        RoadFixture::SetUp();
        service.chat().setStepInterval(5ms);
    }
    void seed() override
    {
        service.store().data().members.removeIf(
            [](const local::MemberRecord &m) { return m.status == u"pending"; });
        service.store().data().caseGrants.removeIf([](const local::CaseGrant &g) { return !g.active; });
        // The report's chat has no conversation yet: the first question makes one.
        service.store().conversations().dropReport(kReportId);
    }
    void TearDown() override
    {
        RoadFixture::TearDown();
        QSettings().remove(u"NextReferralPopupTime"_s);
    }

    ReportDetailView *view() const
    {
        return window && window->routerView() ? window->routerView()->findChild<ReportDetailView *>()
                                              : nullptr;
    }
    // The report shown with its docked chat, taking questions unless told it may still await an answer.
    ReportChatroom *openReport(bool takingQuestions = true)
    {
        // The case list drops a load within 3 s of the last one, which a sign-in right after a refused
        // session is here (a person takes longer): the load the cases page asked for is made as it would be.
        window->appScope()->caseListBloc()->add(case_list::LoadCaseListEvent{.force = true});
        EXPECT_TRUE(window->router()->go(kReportPage));
        ReportChatroom *chat = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            auto *v = view();
            chat = v && v->isVisible() && v->stack()->currentIndex() == 1 && v->contentSection()->section()
                       ? v->dockedChat()
                       : nullptr;
            return chat && (!takingQuestions || !chat->input()->isReadOnly());
        }));
        return chat;
    }
    bool sectionStored(const QString &header)
    {
        for (const auto &report : service.store().data().reports)
            if (report.id == kReportId)
                return std::any_of(report.sections.cbegin(), report.sections.cend(),
                                   [&](const auto &s) { return s.header == header; });
        return false;
    }
    qsizetype conversations()
    {
        return service.store()
            .conversations()
            .conversations(local::demoAccount().userId, u"case-carter"_s)
            .size();
    }
};

TEST_F(ReportChatWritesRoadTest, TheQuestionBeingTypedOutlivesARefusedSessionForItsUser)
{
    const QString question = u"What did the MRI show?"_s;
    startApp();
    signIn(local::demoAccount());
    ReportChatroom *chat = openReport();
    ASSERT_TRUE(chat);
    chat->input()->setFocus();
    QTest::keyClicks(chat->input(), question);

    // Asked as the identity service refuses the session: the conversation is never made, and the user is
    // signed out.
    refuseTheSession();
    QTest::keyClick(chat->input(), Qt::Key_Return);
    expectSessionExpired();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(conversations(), 0) << "nothing reached the service";

    // The same user, back: the question is there to ask again.
    signIn(local::demoAccount());
    chat = openReport();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->input()->toPlainText(), question);

    // A sign-out the user asks for lets what was typed go.
    window->appScope()->authBloc()->add(LogoutEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return location() == u"/auth"_s; }));
    signIn(local::demoAccount());
    chat = openReport();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->input()->toPlainText(), QString());

    // Asked and taken: nothing of it is kept for the next chat.
    chat->input()->setFocus();
    QTest::keyClicks(chat->input(), question);
    QTest::keyClick(chat->input(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return conversations() == 1; }));
    ASSERT_TRUE(window->router()->go(u"/home/cases"_s));
    ASSERT_TRUE(test::waitUntil([&] { return view() == nullptr; }));
    chat = openReport(false);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->input()->toPlainText(), QString());
}

struct Failure {
    const char *name;
    int status; // 0: the connection drops
    QString text;
};

class NewSectionRefusedRoadTest : public ReportChatWritesRoadTest,
                                  public ::testing::WithParamInterface<Failure> {};

TEST_P(NewSectionRefusedRoadTest, TheWindowSaysWhyAndKeepsTheHeaderToAddAgain)
{
    startApp();
    signIn(local::demoAccount());
    ReportChatroom *chat = openReport();
    ASSERT_TRUE(chat);
    service.chat().queueScript({ChatStep::chunk(u"answer"_s, u"A disc bulge."_s, true)});
    chat->send(UserMessage{u"What did the MRI show?"_s, {}});
    auto *list = chat->messageList();
    ASSERT_TRUE(test::waitUntil([&] {
        const auto &rows = list->rows();
        return !rows.isEmpty() && rows.last().kind == ChatRowData::Kind::Answer && rows.last().showActions;
    }));
    const auto add = list->findHit(list->rows().size() - 1, ChatMessageItem::Hit::AddToNewSection);
    ASSERT_TRUE(add);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, *add);
    AddMarkdownSectionWindow *sectionWindow = nullptr;
    ASSERT_TRUE(
        test::waitUntil([&] { return (sectionWindow = dialog<AddMarkdownSectionWindow>()) != nullptr; }));
    QTest::keyClicks(sectionWindow->field(), u"Imaging"_s);

    const Failure &failure = GetParam();
    service.injectFault({.path = u"users/{uid}/case/{caseId}/report/{reportId}/section"_s,
                         .method = "PUT",
                         .status = failure.status,
                         .drop = failure.status == 0});
    QTest::mouseClick(sectionWindow->addButton(), Qt::LeftButton);
    EXPECT_EQ(closeTheError(), failure.text);
    ASSERT_EQ(dialog<AddMarkdownSectionWindow>(), sectionWindow) << "the window stays";
    EXPECT_EQ(sectionWindow->field()->text(), u"Imaging"_s);
    EXPECT_TRUE(sectionWindow->addButton()->isEnabled());
    EXPECT_FALSE(sectionStored(u"Imaging"_s));

    QTest::mouseClick(sectionWindow->addButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil(
        [&] { return sectionStored(u"Imaging"_s) && window->overlay()->routes().isEmpty(); }));
}

TEST_P(NewSectionRefusedRoadTest, TheSectionListsFieldKeepsTheHeaderToAddAgain)
{
    startApp();
    signIn(local::demoAccount());
    ASSERT_TRUE(openReport());
    QPointer<QLineEdit> field = view()->newSectionInput();
    ASSERT_TRUE(field->isVisible());
    field->setFocus();
    QTest::keyClicks(field, u"Imaging"_s);

    const Failure &failure = GetParam();
    service.injectFault({.path = u"users/{uid}/case/{caseId}/report/{reportId}/section"_s,
                         .method = "PUT",
                         .status = failure.status,
                         .drop = failure.status == 0});
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(closeTheError(), failure.text);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"Imaging"_s);
    EXPECT_FALSE(sectionStored(u"Imaging"_s));

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    // Leaving the report would take the field with it.
    ASSERT_TRUE(
        test::waitUntil([&] { return !field || (sectionStored(u"Imaging"_s) && field->text().isEmpty()); }));
    ASSERT_TRUE(field) << "the report stays";
    EXPECT_EQ(location(), kReportPage);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, NewSectionRefusedRoadTest,
    ::testing::Values(Failure{"Status500", 500, u"500 Internal Server Error"_s},
                      Failure{"Dropped", 0, u"Connection to server failed due to internet connection"_s}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
} // namespace vesparo
