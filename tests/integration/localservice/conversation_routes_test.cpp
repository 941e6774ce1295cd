/*
 * Runs a table of conversation requests, some under one case and some under the user alone,
 * through the shared RestEndpoints suite. A row gives method, path, body, status and a list of
 * names.
 */
#include "rest_api_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo::test::local_rest {
namespace {

const EndpointRow kConversationsEndpoints[] = {
    {"GET", "users/user-demo/case/case-carter/conversations?type=report", "", 200, {"conversations"}},
    {"POST",
     "users/user-demo/case/case-carter/conversations",
     R"({"id":null,"name":"Chat","report_id":"report-carter-chronology"})",
     200,
     {"conversation"}},
    {"GET",
     "users/user-demo/case/case-carter/conversations/conv-carter-report/messages?size=100",
     "",
     200,
     {"messages"}},
    {"GET", "users/user-demo/conversations?type=file", "", 200, {"conversations"}},
    {"POST",
     "users/user-demo/conversations",
     R"({"id":null,"name":"New","file_ids":["file-mri"]})",
     200,
     {"conversation"}},
    {"DELETE", "users/user-demo/conversations/conv-demo-research", "", 200, {}},
    {"GET", "users/user-demo/conversations/conv-demo-research/messages?size=100", "", 200, {"messages"}},
};

// No name generator is given, so tests are numbered from 0 in row order; a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Conversations, RestEndpoints, ::testing::ValuesIn(kConversationsEndpoints));

} // namespace
} // namespace vesparo::test::local_rest
