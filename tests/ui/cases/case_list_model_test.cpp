// The case list's model: rows, the badge, the day a row shows in any time zone.
#include "data/models/response/get_case_list_response/get_case_list_response.h"
#include "domain/entities/case_list/case_list_element_entity.h"
#include "presentation/home/cases/case_list_item.h"
#include "presentation/home/cases/case_list_model.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

QList<CaseListElementEntity> parse(const QByteArray &json)
{
    const auto answer = GetCaseListResponse::fromMap(QJsonDocument::fromJson(json).object());
    QList<CaseListElementEntity> out;
    for (const auto &c : answer.cases.value_or(QList<CaseListResponse>{}))
        out << CaseListElementEntity::fromResponse(c);
    return out;
}

// Runs with the process in another time zone, and restores the one it had.
class TimeZone {
public:
    explicit TimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST(CaseListModel, AUtcTimeShowsItsUtcDayInEveryTimeZone)
{
    // Auckland is already on the 8th at that moment; Los Angeles is still on the 7th.
    for (const char *zone : {"Pacific/Auckland", "America/Los_Angeles", "UTC"}) {
        TimeZone tz(zone);
        const auto cases =
            parse(R"({"cases":[{"id":"c1","name":"A","date_updated":"2025-03-07T23:30:00Z"}]})");
        CaseListModel model;
        model.setCases(cases);
        EXPECT_EQ(model.index(0).data(CaseListModel::DateTextRole).toString(), u"Mar 7, 2025"_s) << zone;
    }
    // A time without a zone is the local time it says.
    TimeZone tz("Pacific/Auckland");
    const auto local = parse(R"({"cases":[{"id":"c1","name":"A","date_updated":"2025-03-07T23:30:00"}]})");
    EXPECT_EQ(CaseListItem::formatDate(local.at(0).dateUpdated), u"Mar 7, 2025"_s);
}

TEST(CaseListModel, RowsBadgesAndResets)
{
    const auto cases = parse(R"({"cases":[
        {"id":"own","name":"Own","permission":{"id":"p1","type":"owner"}},
        {"id":"grp","name":"Grp","permission":{"id":"p2","type":"group"}},
        {"id":"usr","name":"Usr","permission":{"id":"p3","type":"user"}},
        {"id":"bare","name":"Bare"}]})");
    CaseListModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_TRUE(model.setCases(cases));
    ASSERT_EQ(model.rowCount(), 4);
    QStringList badges;
    for (int row = 0; row < 4; ++row)
        badges << model.index(row).data(CaseListModel::OwnershipRole).toString();
    EXPECT_EQ(badges, (QStringList{u"Owner"_s, u"Group"_s, u"Shared"_s, u"Owner"_s}))
        << "a row without a permission counts as owned";
    EXPECT_EQ(model.index(2).data(CaseListModel::PermissionIdRole).toString(), u"p3"_s);
    EXPECT_EQ(model.index(1).data(Qt::DisplayRole).toString(), u"Grp"_s);

    // The same rows again (a new list of equal cases): no reset, so the view keeps its place.
    EXPECT_FALSE(model.setCases(QList<CaseListElementEntity>(cases.cbegin(), cases.cend())));
    EXPECT_EQ(resets.size(), 1);
    EXPECT_TRUE(model.setCases(cases.mid(1)));
    EXPECT_EQ(resets.size(), 2);
}

} // namespace
} // namespace vesparo
