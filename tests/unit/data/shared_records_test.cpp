/*
 * Checks how small wire records and enums behave at their edges. A JSON literal goes through obj
 * into a record's fromMap, which defaults what is absent and throws JsonTypeError for a value of
 * the wrong type; the app's own entity is then built from the record with fromResponse. The enum
 * test needs no JSON and covers the text and wire spellings.
 */
#include "core/json.h"
#include "data/models/response/general_response/general_response.h"
#include "data/models/response/standard_response/standard_response.h"
#include "domain/entities/app_meta/app_meta_info.h"
#include "domain/enums/feature_type.h"
#include "domain/enums/local_error.h"
#include "domain/enums/session_status.h"

#include "support/test_support.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Text that does not parse gives a null document, and object() then returns an empty object. A
// typo in a literal therefore acts like a record with no fields, not like a parse error.
QJsonObject obj(const char *text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

TEST(StandardResponse, ReadsTheEnvelope)
{
    const auto okOnly = StandardResponse::fromMap(obj(R"({"ok": true})"));
    EXPECT_EQ(okOnly.ok, true);
    EXPECT_TRUE(okOnly.data.isEmpty());
    EXPECT_FALSE(okOnly.error);

    const auto failed = StandardResponse::fromMap(obj(R"({"ok": false, "error": "no template"})"));
    EXPECT_EQ(failed.error, u"no template"_s);

    // Absent data is an empty map, but data of another JSON type is refused: a list is not a map,
    // and the text "yes" is not a bool.
    EXPECT_THROW(StandardResponse::fromMap(obj(R"({"ok": true, "data": [1]})")), JsonTypeError);
    EXPECT_THROW(StandardResponse::fromMap(obj(R"({"ok": "yes"})")), JsonTypeError);

    EXPECT_EQ(StandardResponse::fromMap(obj(R"({"ok": true, "data": {"a": 1}})")).toString(),
              u"StandardResponse(data: {\"a\":1}, error: null, ok: true)"_s);
}

TEST(GeneralResponse, ReadsMessageAndError)
{
    const auto r = GeneralResponse::fromMap(obj(R"({"message": "sent"})"));
    EXPECT_EQ(r.message, u"sent"_s);
    EXPECT_FALSE(r.error);
    // An unset error is still written, as null, so the key does not vanish from the output.
    EXPECT_EQ(r.toJson(), R"({"message":"sent","error":null})");
}

TEST(AppMetaInfo, DefaultsAbsentFieldsAndTruncatesTheBuild)
{
    const auto response = GetAppMetaInfoResponse::fromMap(obj(R"({"version": "1.4.0", "build": 412.0})"));
    EXPECT_EQ(response.build, 412);
    const auto info = AppMetaInfo::fromResponse(response);
    EXPECT_EQ(info.build, 412);
    EXPECT_FALSE(info.underMaintenance);
    EXPECT_EQ(info.maintenanceInfo, u""_s);
    EXPECT_EQ(info.toJson(),
              R"({"version":"1.4.0","build":412,"web_reload_required":false,"win_download_required":false,)"
              R"("win_installer_url":"","under_maintenance":false,"maintenance_info":""})");
    EXPECT_THROW(GetAppMetaInfoResponse::fromMap(obj(R"({"build": "412"})")), JsonTypeError);
}

TEST(SmallEnums, TextAndWireForms)
{
    EXPECT_EQ(toString(LocalError::refreshTokenError), u"LocalError.refreshTokenError"_s);
    EXPECT_EQ(toString(FeatureType::report), u"FeatureType.report"_s);
    EXPECT_EQ(sessionStatusFromWire(u"complete"_s), SessionStatus::complete);
    // An unlisted status maps to unknown without throwing, the same result as a missing one.
    EXPECT_EQ(sessionStatusFromWire(u"paid"_s), SessionStatus::unknown);
    EXPECT_EQ(sessionStatusFromWire(std::nullopt), SessionStatus::unknown);
    EXPECT_EQ(toWire(SessionStatus::expired), u"expired"_s);
}

} // namespace
} // namespace vesparo
