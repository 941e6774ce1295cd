#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesparo::local {

class ServiceStore;

// Replaces the store's content with a seed, a JSON object of these lists (every key optional; ids that
// are left out are made up; access objects are {"document", "report", "contact"}):
//   "users":         [{"id", "phone", "sms_code", "name", "email", "plan", "modules": {...},
//                      "profile": {sign-up profile keys}, "files": [file], "folders": [folder]}]
//                                                                  (files and folders: the user's own tree)
//   "organizations": [{"id", "name", "available_credits", "monthly_credits", "members": [member],
//                      "price_id" (the plan; the starter plan when left out, the free plan when ""),
//                      "quantity", "subscription_status" ("active"|"past_due"|"canceled"), "referral_code"}]
//   "groups":        [{"id", "name", "members": [member]}]
//       member:      {"id", "user_id" or "email", "role" ("owner"|"member"), "status" ("active"|"pending"),
//                     "token" (the invitation link's token of a pending one),
//                     "expires_in_days" (a pending one's days left; 7 when left out)}
//   "cases":         [{"id", "name", "owner_id", "organization_id", "date_created", "contact": {...},
//                      "contact_spouse": {...}, "grants": [grant], "files": [file], "folders": [folder],
//                      "reports": [{"id", "name", "workflow", "instruction", "status", "file_ids",
//                                   "markdown": [{"header", "markdown", "status"}]}]}]
//       grant:       {"id", "user_id" or "email" or "group_id", "status" ("active"|"pending"), "access",
//                     "token", "expires_in_days"}
//       folder:      {"id", "name", "files": [file], "folders": [folder],
//                     "permission" (a user's own folders only: "read" or "none" for it and all below)}
//       file:        {"id", "name", "size", "labels", "num_of_pages", "status", "raw_text", "date_created"}
//   "all_cases_grants": [{"id", "owner_id", "group_id", "access"}]
//   "conversations": [{"id", "owner_id", "name", "case_id", "report_id", "file_ids",
//                      "messages": [{"type", "message", "references"}]}]   (oldest first)
//   "usage":         [{"organization_id", "date", "user", "user_id", "case", "report_type", "report_name",
//                     "credits"}]
//   "referrals":     [{"organization_id", "invitee_name", "date_referred", "status", "note"}]
// The public report templates are always there. Throws std::runtime_error naming what is wrong.
void applySeed(ServiceStore &store, const QJsonObject &seed);

// Loads a seed file; answers the error text, or nothing when it loaded.
std::optional<QString> loadSeedFile(ServiceStore &store, const QString &path);

} // namespace vesparo::local
