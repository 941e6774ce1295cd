#include "data/models/request/create_report_request/create_report_request.h"
#include "data/models/request/create_report_template_request/create_report_template_request.h"
#include "data/models/request/delete_report_markdown_section_request/delete_report_markdown_section_request.h"
#include "data/models/request/update_report_markdwon_section_order_request/update_report_markdwon_section_order_request.h"
#include "data/models/request/upsert_report_conversation_request/upsert_report_conversation_request.h"
#include "data/models/request/upsert_report_markdown_section_request/upsert_report_markdown_section_request.h"
#include "data/models/response/get_report_response/get_report_response.h"
#include "data/models/response/get_report_status_response/get_report_status_response.h"
#include "data/models/response/get_report_template_list_response/get_report_template_list_response.h"
#include "data/models/response/get_report_template_response/get_report_template_response.h"
#include "data/models/response/get_reports_response/get_reports_response.h"

#include "record_test_support.h"
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;
using test::reader;

constexpr const char *kReportIn =
    R"({"is_read_only_instruction": false,
        "markdown": [{"status": "pending", "sort": 2.0, "markdown": "# A\nx", "header": "A"}],
        "enable_rebuild": true, "version": 2.0, "instruction": "Be brief", "workflow": "wf-1",
        "status": "ready", "progress": 1, "owner_id": "u1", "name": "Summary", "id": "r1",
        "file_ids": "f1,f2,f3", "download_link_csv": "https://d/r1.csv",
        "download_link_docx": "https://d/r1.docx", "download_link": "https://d/r1.pdf",
        "date_created": "2024-03-01T10:00:00.123456Z", "case_id": "c1"})";
constexpr const char *kReportOut =
    R"({"case_id":"c1","date_created":"2024-03-01T10:00:00.123456Z","download_link":"https://d/r1.pdf",)"
    R"("download_link_docx":"https://d/r1.docx","download_link_csv":"https://d/r1.csv",)"
    R"("file_ids":"f1,f2,f3","id":"r1","name":"Summary","owner_id":"u1","progress":1,"status":"ready",)"
    R"("workflow":"wf-1","instruction":"Be brief","version":2,"enable_rebuild":true,)"
    R"("markdown":[{"header":"A","markdown":"# A\nx","sort":2,"status":"pending"}],)"
    R"("is_read_only_instruction":false})";
constexpr const char *kTemplateIn =
    R"({"read_only": true, "workflow": "wf-va", "updated_at": "2024-02-02", "status": "active",
        "report_type": "va", "organization_id": "o1", "name": "VA", "id": "t1", "description": "Veterans",
        "deleted_at": null,
        "data": {"request": "", "preview": [{"header": "H", "markdown": "m", "sort": 1, "status": "done"}],
                 "instruction": "Do it", "id": "td1"},
        "credits": 40.0, "created_by": "u9", "created_at": "2024-01-01", "access_type": "public"})";
constexpr const char *kTemplateOut =
    R"({"access_type":"public","created_at":"2024-01-01","created_by":"u9","credits":40,)"
    R"("data":{"id":"td1","instruction":"Do it",)"
    R"("preview":[{"header":"H","markdown":"m","sort":1,"status":"done"}],"request":""},)"
    R"("deleted_at":null,"description":"Veterans","id":"t1","name":"VA","organization_id":"o1",)"
    R"("report_type":"va","status":"active","updated_at":"2024-02-02","workflow":"wf-va","read_only":true})";

QByteArray fill(const char *pattern)
{
    return QByteArray(pattern)
        .replace("REPORT_IN", kReportIn)
        .replace("REPORT_OUT", kReportOut)
        .replace("TEMPLATE_IN", kTemplateIn)
        .replace("TEMPLATE_OUT", kTemplateOut);
}

struct ReplyCase {
    const char *name;
    std::function<QByteArray(const QJsonObject &)> read;
    const char *in;
    const char *out;
};

TEST(ReportRecords, RepliesParseAndWriteBackInRecordOrder)
{
    const std::vector<ReplyCase> cases = {
        {"report list", reader<GetReportsResponse>(), R"({"reports": [REPORT_IN]})",
         R"({"reports":[REPORT_OUT]})"},
        {"report list without reports", reader<GetReportsResponse>(), R"({})", R"({"reports":null})"},
        {"one report", reader<GetReportResponse>(), R"({"report": REPORT_IN})", R"({"report":REPORT_OUT})"},
        {"report without sections", reader<GetReportResponse>(),
         R"({"report": {"id": "r2", "markdown": null}})",
         R"({"report":{"case_id":null,"date_created":null,"download_link":null,"download_link_docx":null,)"
         R"("download_link_csv":null,"file_ids":null,"id":"r2","name":null,"owner_id":null,"progress":null,)"
         R"("status":null,"workflow":null,"instruction":null,"version":null,"enable_rebuild":null,)"
         R"("markdown":null,"is_read_only_instruction":null}})"},
        {"template", reader<GetReportTemplateResponse>(), "TEMPLATE_IN", "TEMPLATE_OUT"},
        {"template list", reader<GetReportTemplateListResponse>(), R"({"total": 1.0, "list": [TEMPLATE_IN]})",
         R"({"list":[TEMPLATE_OUT],"total":1})"},
        {"export status", reader<GetReportStatusResponse>(), R"({"report_id": "r1", "status": "ready"})",
         R"({"status":"ready","report_id":"r1"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(obj(fill(c.in))), fill(c.out));
    }
}

TEST(ReportRecords, NumbersConvertAndAbsentValuesStayAbsent)
{
    const auto report = ReportResponse::fromMap(obj(R"({"version": 2.9, "progress": 1})"));
    EXPECT_EQ(report.version, 2);
    EXPECT_EQ(report.progress, 1.0);
    EXPECT_FALSE(report.markdown);
    EXPECT_FALSE(report.dateCreated);

    // Data is sent only when asked for; null and missing both mean none.
    EXPECT_FALSE(GetReportTemplateResponse::fromMap(obj(R"({"id": "t1"})")).data);
    EXPECT_FALSE(GetReportTemplateResponse::fromMap(obj(R"({"id": "t1", "data": null})")).data);
    // The envelope gives an empty map when its data is missing.
    EXPECT_EQ(GetReportTemplateResponse::fromMap({}), GetReportTemplateResponse{});
    EXPECT_EQ(GetReportTemplateListResponse::fromMap({}), GetReportTemplateListResponse{});
}

struct TypeCase {
    std::function<void(const QJsonObject &)> read;
    const char *reply;
    const char *key;
};

template <typename T> std::function<void(const QJsonObject &)> parse()
{
    return [](const QJsonObject &map) { T::fromMap(map); };
}

TEST(ReportRecords, WrongTypeFailsNamingTheKey)
{
    const std::vector<TypeCase> cases = {
        {parse<GetReportsResponse>(), R"({"reports": [{"id": "r1", "enable_rebuild": "true"}]})",
         "enable_rebuild"},
        {parse<GetReportsResponse>(), R"({"reports": {"id": "r1"}})", "reports"},
        {parse<GetReportResponse>(), R"({"report": {"file_ids": ["f1"]}})", "file_ids"},
        {parse<GetReportResponse>(), R"({"report": {"progress": "0.5"}})", "progress"},
        {parse<GetReportResponse>(), R"({"report": {"markdown": "# text"}})", "markdown"},
        {parse<GetReportResponse>(), R"({"report": {"markdown": [{"sort": "1"}]}})", "sort"},
        {parse<GetReportTemplateResponse>(), R"({"data": "yes"})", "data"},
        {parse<GetReportTemplateResponse>(), R"({"data": {"preview": [1]}})", "preview"},
        {parse<GetReportTemplateResponse>(), R"({"read_only": 0})", "read_only"},
        {parse<GetReportTemplateListResponse>(), R"({"total": "3"})", "total"},
        {parse<GetReportStatusResponse>(), R"({"status": true})", "status"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        try {
            c.read(obj(c.reply));
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), QString::fromLatin1(c.key));
        }
    }
}

TEST(ReportRecords, RequestBodiesWriteEveryKeyInOrder)
{
    const CreateReportRequest fresh{std::nullopt, {u"f1"_s, u"f2"_s}, u"Summary"_s, u"wf-1"_s, u"Be brief"_s};
    auto rebuild = fresh;
    rebuild.reportId = u"r1"_s;
    const std::vector<std::pair<QByteArray, const char *>> cases = {
        {fresh.toJson(), R"({"report_id":null,"file_ids":["f1","f2"],"report_name":"Summary",)"
                         R"("workflow":"wf-1","instruction":"Be brief"})"},
        {rebuild.toJson(), R"({"report_id":"r1","file_ids":["f1","f2"],"report_name":"Summary",)"
                           R"("workflow":"wf-1","instruction":"Be brief"})"},
        {CreateReportTemplateRequest{u"va"_s, u"List every claim"_s}.toJson(),
         R"({"report_type":"va","request":"List every claim"})"},
        {UpsertReportMarkdownSectionRequest{u"Claims"_s, u"## Claims\n- one"_s}.toJson(),
         R"({"header":"Claims","markdown":"## Claims\n- one"})"},
        {DeleteReportMarkdownSectionRequest{u"Claims"_s}.toJson(), R"({"header":"Claims"})"},
        {UpdateReportMarkdwonSectionOrderRequest{{{u"B"_s}, {u"A"_s}}}.toJson(),
         R"({"markdown":[{"header":"B"},{"header":"A"}]})"},
        {UpdateReportMarkdwonSectionOrderRequest{}.toJson(), R"({"markdown":[]})"},
        {UpsertReportConversationRequest{std::nullopt, u"Report chat"_s, u"r1"_s}.toJson(),
         R"({"id":null,"name":"Report chat","report_id":"r1"})"},
        {UpsertReportConversationRequest{u"cv1"_s, u"Renamed"_s, u"r1"_s}.toJson(),
         R"({"id":"cv1","name":"Renamed","report_id":"r1"})"},
    };
    for (const auto &[body, expected] : cases)
        EXPECT_EQ(body, QByteArray(expected));
}

TEST(ReportRecords, TextForms)
{
    EXPECT_EQ(UpsertReportMarkdownSectionRequest({u"A"_s, u"x"_s}).toString(),
              u"UpsertReportMarkdownSectionRequest(header: A, markdown: x)"_s);
    EXPECT_EQ(UpdateReportMarkdwonSectionOrderRequest({{{u"B"_s}, {u"A"_s}}}).toString(),
              u"UpdateReportMarkdwonSectionOrderRequest(markdown: [MarkdownSectionOrderRequest(header: B), "
              u"MarkdownSectionOrderRequest(header: A)])"_s);
    EXPECT_EQ(UpsertReportConversationRequest({std::nullopt, u"n"_s, u"r1"_s}).toString(),
              u"UpsertReportConversationRequest(id: null, name: n, reportId: r1)"_s);
    EXPECT_EQ(GetReportStatusResponse::fromMap(obj(R"({"status": "queue"})")).toString(),
              u"GetReportStatusResponse(status: queue, reportId: null)"_s);

    // Export links may be signed: where they lead shows, their query does not.
    const auto report =
        ReportResponse::fromMap(obj(R"({"id": "r1", "download_link": "https://d/r1.pdf?sig=s3cret"})"));
    EXPECT_TRUE(report.toString().contains(u"downloadLink: https://d/r1.pdf?***"_s));
    EXPECT_FALSE(report.toString().contains(u"s3cret"_s));
}

} // namespace
} // namespace vesparo
