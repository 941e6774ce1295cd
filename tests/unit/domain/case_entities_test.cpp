/*
 * Contrasts two ways of reading a case from JSON. A row of the case list tolerates bad dates and
 * replaces them with the epoch, while a whole case throws on a malformed date of its own but still
 * tolerates bad dates inside its contact sheet. The helpers row and whole each run the wire record
 * and the entity conversion in one go.
 */
#include "core/iso8601.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/get_case_list_response/case_list_response.h"
#include "domain/entities/case_list/case_entity.h"
#include "domain/entities/case_list/case_list_element_entity.h"

#include "../data/record_test_support.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using test::obj;

CaseListElementEntity row(const char *json)
{
    return CaseListElementEntity::fromResponse(CaseListResponse::fromMap(obj(json)));
}
CaseEntity whole(const char *json) { return CaseEntity::fromResponse(CaseResponse::fromMap(obj(json))); }

TEST(CaseEntities, ListRowDatesNeverFail)
{
    // 16:30 at +02:00 is 14:30 UTC. The text "yesterday" does not parse and falls back to the
    // epoch instead of throwing.
    const auto utc = row(R"({"date_created": "2024-02-05T16:30:00+02:00", "date_updated": "yesterday"})");
    EXPECT_EQ(utc.dateCreated, QDateTime(QDate(2024, 2, 5), QTime(14, 30), QTimeZone::utc()));
    EXPECT_EQ(utc.dateCreated.timeSpec(), Qt::UTC);
    EXPECT_EQ(utc.dateUpdated, epochDateTime());

    // A bare day means midnight in the machine's own zone, so the expected value is built in local
    // time too.
    const auto local = row(R"({"date_created": "2024-02-05", "permission": null})");
    EXPECT_EQ(local.dateCreated, QDateTime(QDate(2024, 2, 5), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(local.dateCreated.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local.dateUpdated.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(local.permission, CasePermissionEntity{});
    // The default update date is written in local time, so its text depends on the machine's zone.
    // It is computed here because a fixed literal would match in some zones and fail in others.
    EXPECT_EQ(row(R"({"date_created": "2024-02-05T14:30:00.000Z"})").toJson(),
              R"({"id":"","owner_id":"","organization_id":"","name":"",)"
              R"("permission":{"id":"","access":{"document":"none","report":"none","contact":"none"},)"
              R"("type":"owner"},"date_created":"2024-02-05T14:30:00.000Z","date_updated":")" +
                  iso8601::toLocalString(epochDateTime()).toUtf8() + R"("})");
}

TEST(CaseEntities, AWholeCaseReadsItsSheetsLenientlyAndItsDatesStrictly)
{
    const auto kase = whole(R"({"id": "c1", "date_created": "2024-02-05T14:30:00.000Z",
        "contact": {"first_name": null, "middle_name": null, "date_of_birth": "not a day",
                    "date_of_death": "2020-01-02", "social_security_number": "123-45-6789"}})");
    EXPECT_EQ(kase.contactSpouse, ContactEntity{});
    // Null is treated by field: the first name becomes empty text, while the middle name stays
    // unset.
    EXPECT_EQ(kase.contact.firstName, u""_s);
    EXPECT_FALSE(kase.contact.middleName);
    EXPECT_FALSE(kase.contact.dateOfBirth);
    EXPECT_EQ(kase.contact.dateOfDeath, QDateTime(QDate(2020, 1, 2), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(kase.dateUpdated, epochDateTime());
    // The map form holds the date as milliseconds since the epoch, not as ISO text.
    EXPECT_EQ(kase.toMap().find(u"date_created"_s)->toQJson().toInteger(), 1707143400000);
    EXPECT_EQ(ContactEntity::fromMap({}), ContactEntity{});
    // Identifiers stay out of text forms, which end up in logs.
    EXPECT_FALSE(kase.toString().contains(u"6789"_s));

    EXPECT_THROW(whole(R"({"date_created": "5 Feb 2024"})"), iso8601::FormatError);
    EXPECT_THROW(CreateCaseResponse::fromMap(obj(R"({"case": []})")), JsonTypeError);
    // Leniency covers dates, not types: a number for a name still throws.
    EXPECT_THROW(whole(R"({"contact": {"first_name": 7}})"), JsonTypeError);
}

} // namespace
} // namespace vesparo
