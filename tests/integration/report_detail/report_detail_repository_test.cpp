/*
 * Checks the report detail repository against the demo service, both in what it returns and in the
 * requests it sends. The fixture signs the demo user in and then clears the service's journal, so
 * a test sees the requests made after the sign-in. Writes are confirmed in two ways: the journal
 * shows the exact body, and a new load through headers() or getReportDetail() shows what the
 * service made of it. Other tests cover a missing user, the order of the mention folders and
 * source files without text.
 */
#include "core/message_error.h"
#include "data/repositories/report_detail_repository.h"
#include "data/services/dio_exception.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString carter = u"case-carter"_s, chronology = u"report-carter-chronology"_s;

class ReportDetailRepositoryTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        service.journal().clear();
    }

    // Loads the report anew on each call, so the list is what the service holds now, in its order.
    // value() throws if no report comes back, so this needs a signed-in user.
    QStringList headers()
    {
        const auto report = test::await(repository->getReportDetail(carter, chronology));
        QStringList out;
        for (const auto &section : report.value().markdown)
            out << section.header;
        return out;
    }

    // Built together with the fixture object and so before SetUp() runs, from members that the
    // base class has already constructed.
    std::shared_ptr<ReportDetailRepository> repository = std::make_shared<ReportDetailRepository>(
        api, api, api, provider, QUrl(AppConfig::instance().chatSocketUrl()));
};

TEST_F(ReportDetailRepositoryTest, LoadsSectionsWithTheirStatusAndCitationsIntoThisServicesViewer)
{
    const auto report = test::await(repository->getReportDetail(carter, chronology));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->name, u"Medical Chronology"_s);
    ASSERT_EQ(report->markdown.size(), 3);
    EXPECT_EQ(report->markdown[0].header, u"Summary"_s);
    EXPECT_EQ(report->markdown[2].status, u"pending"_s);
    const QString viewer = AppConfig::instance().documentViewerUrl();
    // The link names the page twice, in the path and after the #, and the file name has its spaces
    // percent-encoded. The expected text stops at "snippet=" because the quoted passage follows; a
    // citation without one ends right after the page number.
    EXPECT_TRUE(report->markdown[0].markdown.contains(
        viewer +
        u"file-er-visit/3#file_id=file-er-visit&file_name=ER%20Visit%202021-04-02.pdf&page=3&snippet="_s));
    // A citation without a quoted passage.
    EXPECT_TRUE(report->markdown[0].markdown.contains(
        viewer + u"file-mri/2#file_id=file-mri&file_name=MRI%20Lumbar%20Spine.pdf&page=2)"_s));
}

TEST_F(ReportDetailRepositoryTest, SectionWritesChangeWhatTheNextLoadReturns)
{
    // "Costs" is no existing header, so the same call that edits a section adds one here, at the
    // end of the list.
    test::await(repository->upsertMarkdownSection(carter, u"# Costs\n\nNew section content"_s, chronology,
                                                  u"Costs"_s));
    EXPECT_EQ(headers(), (QStringList{u"Summary"_s, u"Treatment Timeline"_s, u"Providers"_s, u"Costs"_s}));
    const auto put = received(u"users/user-demo/case/case-carter/report/report-carter-chronology/section"_s);
    ASSERT_EQ(put.size(), 1);
    // In a raw literal \n is a backslash and an n, which is how JSON writes a line break, so the
    // comparison is with the bytes as sent.
    EXPECT_EQ(put[0].body, R"({"header":"Costs","markdown":"# Costs\n\nNew section content"})");

    // An edit keeps the section's place and key.
    test::await(
        repository->upsertMarkdownSection(carter, u"# Renamed\n\nEdited"_s, chronology, u"Summary"_s));
    // The new text opens with "Renamed", yet the header is still "Summary": the key comes from the
    // argument and not from the heading in the text.
    auto report = test::await(repository->getReportDetail(carter, chronology));
    EXPECT_EQ(report->markdown[0].header, u"Summary"_s);
    EXPECT_EQ(report->markdown[0].markdown, u"# Renamed\n\nEdited"_s);

    test::await(repository->deleteMarkdownSection(carter, chronology, u"Treatment Timeline"_s));
    EXPECT_EQ(headers(), (QStringList{u"Summary"_s, u"Providers"_s, u"Costs"_s}));

    // Clears the earlier writes and loads, so the journal starts again with the order call.
    service.journal().clear();
    test::await(repository->updateMarkdownSectionOrder(carter, {u"Costs"_s, u"Summary"_s, u"Providers"_s},
                                                       chronology));
    EXPECT_EQ(headers(), (QStringList{u"Costs"_s, u"Summary"_s, u"Providers"_s}));
    const auto order = received(u"users/user-demo/case/case-carter/report/report-carter-chronology/order"_s);
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(order[0].method, "PUT");
    // The order is sent as the complete list of headers without their text, so the request leaves
    // the contents out.
    EXPECT_EQ(order[0].body,
              R"({"markdown":[{"header":"Costs"},{"header":"Summary"},{"header":"Providers"}]})");
}

TEST_F(ReportDetailRepositoryTest, AnEmptyOrderIsSentAsAnEmptyListAndRefused)
{
    // The exception comes from the service's refusal and not from a check made beforehand: the
    // journal below shows that the request went out.
    EXPECT_THROW(test::await(repository->updateMarkdownSectionOrder(carter, {}, chronology)), DioException);
    const auto order = received(u"users/user-demo/case/case-carter/report/report-carter-chronology/order"_s);
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(order[0].body, R"({"markdown":[]})");
    // The refused order must not cost any section, so all three are still there.
    EXPECT_EQ(headers().size(), 3);
}

TEST_F(ReportDetailRepositoryTest, WithoutAUserReadsAreEmptyAndWritesFailWithoutARequest)
{
    test::await(provider->logout());
    // Cleared after the logout, so that the final check on an empty journal covers the repository
    // calls alone.
    service.journal().clear();
    // The reads answer with an empty optional or list, which a caller can show as nothing found.
    EXPECT_FALSE(test::await(repository->getReportDetail(carter, chronology)));
    EXPECT_TRUE(test::await(repository->getUserAndCaseFiles(carter)).isEmpty());
    EXPECT_FALSE(test::await(repository->getSourceFile(u"file-mri"_s)));
    // The writes throw instead, because a change that was silently dropped would look saved.
    // MessageError, unlike the DioException of a refused request, needs no answer from the
    // service.
    EXPECT_THROW(test::await(repository->upsertMarkdownSection(carter, u"x"_s, chronology, u"X"_s)),
                 MessageError);
    EXPECT_THROW(test::await(repository->deleteMarkdownSection(carter, chronology, u"Summary"_s)),
                 MessageError);
    EXPECT_THROW(test::await(repository->updateMarkdownSectionOrder(carter, {u"Summary"_s}, chronology)),
                 MessageError);
    EXPECT_TRUE(service.journal().requests().isEmpty());
}

TEST_F(ReportDetailRepositoryTest, MentionFilesListTheCaseFoldersFirstAndOnlyFoldersWithReadyFiles)
{
    const auto files = test::await(repository->getUserAndCaseFiles(carter));
    ASSERT_FALSE(files.isEmpty());
    QStringList paths;
    // Each entry pairs a folder path with its files. A folder with nothing ready must be missing
    // altogether, so an empty list is a failure as well.
    for (const auto &[path, list] : files) {
        paths << path;
        EXPECT_FALSE(list.isEmpty()) << path.toStdString();
        for (const auto &file : list)
            EXPECT_EQ(file.status.toLower(), u"ready"_s) << file.name.toStdString();
    }
    // The order check below would pass with any folder in front, so this first makes sure that a
    // file of the case is listed at all.
    EXPECT_TRUE(std::any_of(files.cbegin(), files.cend(), [](const auto &entry) {
        return std::any_of(entry.second.cbegin(), entry.second.cend(),
                           [](const FileEntity &f) { return f.id == u"file-er-visit"_s; });
    })) << paths.join(u", "_s).toStdString();
    // The user's own folders come after the case's.
    const auto firstOwn = std::find_if(files.cbegin(), files.cend(), [](const auto &entry) {
        return std::any_of(entry.second.cbegin(), entry.second.cend(),
                           [](const FileEntity &f) { return f.id == u"file-retainer"_s; });
    });
    ASSERT_NE(firstOwn, files.cend()) << paths.join(u", "_s).toStdString();
    // An index above 0 means that at least one folder comes before the first one holding the
    // user's own file-retainer.
    EXPECT_GT(firstOwn - files.cbegin(), 0);
}

TEST_F(ReportDetailRepositoryTest, AnUploadedFileWithAnEmptyTextIsStillASource)
{
    // Freshly uploaded files come back with an empty text; citations to them must still open.
    for (auto &f : service.store().data().files)
        if (f.id == u"file-mri"_s)
            f.rawText.clear();
    const auto file = test::await(repository->getSourceFile(u"file-mri"_s));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->id, u"file-mri"_s);
    // Qt treats a null and an empty QString as equal, so this accepts either form of no text.
    EXPECT_EQ(file->rawText, QString());
}

TEST_F(ReportDetailRepositoryTest, SourceFileAndConversationCalls)
{
    const auto file = test::await(repository->getSourceFile(u"file-mri"_s));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, u"MRI Lumbar Spine.pdf"_s);
    EXPECT_EQ(file->numOfPages, 6);

    const auto id = test::await(repository->createConversation(carter, u"Chat"_s, chronology));
    ASSERT_TRUE(id);
    const auto create = received(u"users/user-demo/case/case-carter/conversations"_s);
    ASSERT_FALSE(create.isEmpty());
    // The id key is present with an explicit null instead of being left out. The conversation is
    // then looked up by the id that the call returned.
    EXPECT_TRUE(bodyOf(create.last()).contains(u"id"_s));
    EXPECT_TRUE(bodyOf(create.last()).value(u"id"_s).isNull());
    const auto conversations = test::await(repository->getConversations(carter));
    EXPECT_TRUE(std::any_of(conversations.cbegin(), conversations.cend(),
                            [&](const Conversation &c) { return c.conversationId == *id; }));
}

} // namespace
} // namespace vesparo
