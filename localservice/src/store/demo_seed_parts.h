#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The demo seed by feature, in the seed file's shape (see seed_loader.h); each part is in its feature's
// folder and demo_seed.cpp puts them together.
namespace vesparo::local {

// The "files" and "folders" at a root of the demo seed: a case id, or a user id for the user's own tree
// (documents/document_demo_seed.cpp).
QJsonObject demoDocuments(const QString &rootId);
// The reports of a case of the demo seed (reports/report_demo_seed.cpp).
QJsonArray demoReports(const QString &caseId);
// The users' own report templates of the demo seed (reports/report_demo_seed.cpp).
QJsonArray demoTemplates(const QString &demoUserId, const QString &secondUserId);
// The demo seed's conversations (conversations/conversation_demo_seed.cpp).
QJsonArray demoConversations();
// The demo organizations' credit usage (billing/billing_demo_seed.cpp).
QJsonArray demoUsage();
// The people the demo organizations referred (billing/billing_demo_seed.cpp).
QJsonArray demoReferrals();

} // namespace vesparo::local
