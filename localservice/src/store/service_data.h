#pragma once

#include "accounts/account_records.h"
#include "billing/billing_records.h"
#include "cases/case_records.h"
#include "conversations/conversation_records.h"
#include "documents/document_records.h"
#include "exports/export_records.h"
#include "reports/report_records.h"
#include "store/service_error.h"
#include "teams/team_records.h"

namespace vesparo::local {

// Everything the service holds, in insertion order (lists answer in the order things were made). Each
// feature declares its records and its lists in its own folder (<feature>/<feature>_records.h); a new
// feature adds its share here.
struct ServiceData : AccountData,
                     TeamData,
                     CaseData,
                     DocumentData,
                     ReportData,
                     ExportData,
                     ConversationData,
                     BillingData {};

} // namespace vesparo::local
