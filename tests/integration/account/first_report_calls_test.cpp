// The sign-up repository's calls of the first report, through the real gateway against the demo service.
#include "core/message_error.h"
#include "data/repositories/multipart_uploader.h"
#include "data/repositories/signup_repository.h"
#include "reports/report_records.h"
#include "store/demo_seed.h"
#include "store/service_store.h"

#include "support/recording_delay.h"
#include "support/session_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class FirstReportCallsTest : public test::SessionFixture {
protected:
    // The user id is read from the session, so signIn() has to come before it; the repository is
    // built last, once the gateway is in place.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        userId = provider->authInfo()->localId;
        repository = std::make_shared<SignupRepository>(
            api, api, preferences,
            SignupRepository::FirstReportApis{
                .cases = api, .documents = api, .reports = api, .log = log, .clock = clock, .delay = delay});
    }

    // Builds a template record in which the id is also the name and the stem of the other texts:
    // tpl-open gets the workflow tpl-open_flow and the instruction "Instruction of tpl-open".
    // Type, access and readOnly are parameters because they are what the test varies.
    static local::TemplateRecord extra(const QString &id, const QString &type, const QString &access,
                                       bool readOnly)
    {
        local::TemplateRecord t;
        t.id = id;
        t.name = id;
        t.reportType = type;
        t.accessType = access;
        t.readOnly = readOnly;
        t.workflow = id + u"_flow"_s;
        t.instruction = u"Instruction of "_s + id;
        return t;
    }

    QString userId;
    std::shared_ptr<test::RecordingDelay> delay = std::make_shared<test::RecordingDelay>();
    std::shared_ptr<SignupRepository> repository;
};

TEST_F(FirstReportCallsTest, PublicReadOnlyTemplatesOnlyGroupedWithTheMainTypesFirst)
{
    auto &templates = service.store().data().templates;
    // Each record tries one side of the filter: tpl-custom is neither public nor read-only,
    // tpl-open is public but not read-only, and tpl-new-kind meets both conditions, so its type zz
    // must turn up as a key.
    templates.append(extra(u"tpl-custom"_s, u"medical"_s, u"custom"_s, false));
    templates.append(extra(u"tpl-open"_s, u"medical"_s, u"public"_s, false));
    templates.append(extra(u"tpl-new-kind"_s, u"zz"_s, u"public"_s, true));
    const ReportTemplatesMap map = test::await(repository->getPublicSignupReportTemplates());
    const QList<QString> keys = map.keys();
    // Five main types plus zz make six; with fewer keys the slice and last() below would overlap
    // or come up short.
    ASSERT_GE(keys.size(), 6);
    EXPECT_EQ(keys.mid(0, 5), (QList<QString>{u"medical"_s, u"medmal"_s, u"pi"_s, u"ssdi"_s, u"va"_s}));
    EXPECT_EQ(keys.last(), u"zz"_s) << "a type not known yet comes after the others";
    for (const auto &[type, list] : map.entries()) {
        for (const auto &t : list) {
            EXPECT_EQ(t.accessType, u"public"_s) << t.id.toStdString();
            EXPECT_TRUE(t.readOnly) << t.id.toStdString();
        }
    }

    // The envelope's refusal reaches the caller, unlike the reports' list.
    local::Fault refused;
    refused.path = u"api/v1/report-template"_s;
    // The HTTP status is a success and the refusal stands in the body alone, so the call has to
    // read the body to notice it.
    refused.status = 200;
    refused.body = R"({"ok":false,"error":"Templates are resting"})";
    service.injectFault(refused);
    EXPECT_THROW(test::await(repository->getPublicSignupReportTemplates()), std::exception);
}

TEST_F(FirstReportCallsTest, TheCaseAndItsFolderAsTheFlowSendsThem)
{
    const auto created = test::await(repository->createCase(u"Ann"_s, u"Lee"_s, u"org-demo"_s, userId));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, u"Ann Lee"_s);
    EXPECT_EQ(created->contact.firstName, u"Ann"_s);
    EXPECT_EQ(created->organizationId, u"org-demo"_s);
    const auto body = bodyOf(received(u"users/{uid}/case"_s).last());
    EXPECT_EQ(body.value(u"contact_spouse"_s).toObject().value(u"first_name"_s).toString(), QString());
    EXPECT_EQ(body.value(u"id"_s).toString(), QString());

    // The folder belongs to the case just made, so that case's id is passed on; the name My Folder
    // comes back without the caller giving one.
    const auto folder = test::await(repository->createCaseFolder(created->id, userId));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name, u"My Folder"_s);

    // A refused folder says so in its own words.
    local::Fault refused;
    refused.path = u"users/{uid}/folders"_s;
    refused.status = 200;
    refused.body = R"({"status":"failed"})";
    service.injectFault(refused);
    // The text is checked as well as the type, which EXPECT_THROW alone would not do; ADD_FAILURE
    // covers the case in which nothing is thrown.
    try {
        test::await(repository->createCaseFolder(created->id, userId));
        ADD_FAILURE() << "a refused folder must fail";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.text(), u"Failed to create folder"_s);
    }
}

TEST_F(FirstReportCallsTest, TheUploadRunsOnTheOneUploaderWithoutTheZipRule)
{
    ASSERT_TRUE(repository->uploader());
    EXPECT_FALSE(repository->uploader()->options().zipRule);
    EXPECT_TRUE(repository->uploader()->options().reportFileId);
    const auto opened = test::await(repository->acquireSignupUploadId(u"three.txt"_s, userId));
    // Both values are optional and are dereferenced for the upload below, so the test stops here
    // if either is absent.
    ASSERT_TRUE(opened.uploadId && opened.uploadPath);
    QList<FileUploadEntity> rows;
    // The callback writes into rows by reference, so rows must outlive the channel. Each progress
    // row is kept, and the last one describes the finished upload.
    auto channel = std::make_shared<UploadProgressChannel>([&](const FileUploadEntity &row) { rows << row; });
    PickedFile file{u"three.txt"_s, 3,
                    std::make_shared<MemoryChunkSource>(QByteArrayLiteral("abc"), 1'048'576)};
    test::await(repository->signupMultipartUpload(clock->now(), file, channel, u"folder-carter-medical"_s,
                                                  *opened.uploadId, *opened.uploadPath, userId));
    ASSERT_FALSE(rows.isEmpty());
    const auto &done = rows.last();
    EXPECT_EQ(done.status, FileUploadStatus::done);
    EXPECT_TRUE(done.needReloadFolder);
    EXPECT_EQ(done.delayedSec, 0);
    ASSERT_TRUE(done.fileId);
    EXPECT_FALSE(done.fileId->isEmpty());
    EXPECT_EQ(received(u"users/{uid}/file/s3/multipart/presign_url/*"_s).size(), 1) << "one part, number 1";
}

} // namespace
} // namespace vesparo
