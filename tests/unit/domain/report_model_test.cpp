/*
 * Checks how report JSON becomes a ReportEntity, and how report type keys map to a display name
 * and an icon. Absent or null fields take defaults, while a malformed date or a wrong type throws.
 */
#include "data/models/response/report_response/report_response.h"
#include "domain/entities/report/report_entity.h"
#include "domain/enums/report_type.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

ReportEntity fromJson(const char *json)
{
    return ReportEntity::fromResponse(ReportResponse::fromMap(QJsonDocument::fromJson(json).object()));
}

TEST(ReportModel, MissingValuesTakeTheirDefaults)
{
    // A missing, a null and an empty section list must be indistinguishable afterwards: each gives
    // no sections and a creation date at the epoch.
    for (const char *json : {R"({})", R"({"markdown":null})", R"({"markdown":[]})"}) {
        const auto report = fromJson(json);
        EXPECT_TRUE(report.markdown.isEmpty()) << json;
        EXPECT_EQ(report.dateCreated.toMSecsSinceEpoch(), 0);
        EXPECT_EQ(report.toMap().toQJson().value(u"date_created"_s).toInteger(), 0);
    }
    const auto report = fromJson(R"({"file_ids":"a,b,c","version":2.0,"progress":1,
        "markdown":[{"header":"S","sort":1},{"header":"S","sort":1}]})");
    EXPECT_EQ(report.fileIds, u"a,b,c"_s);
    EXPECT_EQ(report.version, 2);
    EXPECT_EQ(report.progress, 1.0);
    EXPECT_EQ(report.markdown[0], report.markdown[1]);
    // 2.0 and 2 give the same version, and 1 and 1.0 the same progress, so the number's spelling
    // does not affect equality.
    EXPECT_EQ(report, fromJson(R"({"file_ids":"a,b,c","version":2,"progress":1.0,
        "markdown":[{"header":"S","sort":1},{"header":"S","sort":1}]})"));
    // The header matches and the sort value is 2 instead of 1, which is enough to make sections
    // differ.
    EXPECT_NE(report.markdown[0], (MarkdownSection{u"S"_s, {}, 2, {}}));
}

TEST(ReportModel, ADateThatIsNotIsoFailsTheReport)
{
    EXPECT_ANY_THROW(fromJson(R"({"date_created":"yesterday"})"));
    EXPECT_ANY_THROW(fromJson(R"({"enable_rebuild":"yes"})"));
}

TEST(ReportModel, OnlyTheLowerCaseKeysHaveNamesAndIcons)
{
    EXPECT_EQ(getReportTypeName(u"mt"_s), u"Mass Tort"_s);
    EXPECT_EQ(getReportTypeIcon(u"medmal"_s), u"health_and_safety"_s);
    // Lookup respects case. An unknown key gives an empty name but still gets an icon, "error", so
    // a caller has to handle the missing name itself.
    EXPECT_EQ(getReportTypeName(u"MT"_s), QString());
    EXPECT_EQ(getReportTypeIcon(u"MT"_s), u"error"_s);
}

} // namespace
} // namespace vesparo
