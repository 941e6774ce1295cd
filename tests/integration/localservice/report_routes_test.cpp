/*
 * Feeds the report and report template operations to the shared RestEndpoints check, one request
 * per row, sent as the demo user. The check itself is defined with the general REST tests, so both
 * sources have to end up in the same test program.
 */
#include "rest_api_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

// Rows do not affect each other, because each parameterized test gets a new fixture with a newly
// seeded store: the chronology report deleted by the fourth row is there again for the later ones.
// Empty keys mean that only the status is checked. The same new-report body gives 200 on
// case-carter and 402 on case-kim, so the outcome hangs on the case.
const EndpointRow kReportsEndpoints[] = {
    {"POST", "users/user-demo/case/case-carter/report", kNewReport, 200, {}},
    {"POST", "users/user-demo/case/case-kim/report", kNewReport, 402, {"detail"}},
    {"GET", "users/user-demo/case/case-carter/reports", "", 200, {"reports"}},
    {"DELETE", "users/user-demo/case/case-carter/report/report-carter-chronology", "", 200, {}},
    {"GET", "api/v1/report-template?status=active", "", 200, {"ok", "data"}},
    {"GET", "api/v1/report-template/tpl-medical?data=true", "", 200, {"ok", "data"}},
    {"POST",
     "api/v1/report-template",
     R"({"report_type":"medical","request":"Spine only"})",
     200,
     {"ok", "data"}},
    {"POST",
     "api/v1/report-template/tpl-medical",
     R"({"report_type":"medical","request":"x"})",
     403,
     {"ok", "error"}},
    {"GET", "users/user-demo/case/case-carter/report/report-carter-chronology", "", 200, {"report"}},
    {"GET",
     "users/user-demo/case/case-carter/report/report-carter-chronology/download/status",
     "",
     200,
     {"status", "report_id"}},
    {"PUT",
     "users/user-demo/case/case-carter/report/report-carter-chronology/section",
     R"({"header":"Notes","markdown":"x"})",
     200,
     {}},
    {"DELETE",
     "users/user-demo/case/case-carter/report/report-carter-chronology/section",
     R"({"header":"Providers"})",
     200,
     {}},
    {"PUT",
     "users/user-demo/case/case-carter/report/report-carter-chronology/order",
     R"({"markdown":[{"header":"Providers"},{"header":"Summary"},{"header":"Treatment Timeline"}]})",
     200,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Reports, RestEndpoints, ::testing::ValuesIn(kReportsEndpoints));

} // namespace
} // namespace vesparo::test::local_rest
