#pragma once

#include <QJsonObject>
#include <QString>

namespace vesparo::local {

class ServiceStore;

// A seeded account that signs in with a configured test number and its fixed SMS code.
struct SeedAccount {
    QString userId;
    QString phone;
    QString smsCode;
    QString name;
    QString email;
};

// The demo user: every module on. Lists, in this order, its own "John Carter", "Maria Lopez" and
// "Alex Kim", then the second user's "Emma Stone" through a personal grant (documents write, reports
// read, contact none) and "Noah Patel" through the group "Medical Reviewers" (read, none, write). Carter
// and Stone were updated long after they were created, so the two dates order the cases differently.
// Three invitations of the second user wait for the demo user's answer: into the organization "Harbor
// Medical Review" (14 days left), the group "Expert Witnesses" (5 days) and the case "Linh Nguyen" (9 days).
// Documents: every case has nested folders and files in every status ("queue", "ready", "failed",
// "protected", and "Ready" as some uploads report it), with labels and page counts. The demo user's own
// folder holds "Forms" (write, with "Old Forms" inside), "Firm Templates" (read) and "Archive" (none).
// Carter's tree: root (Intake Notes, a queued card) > "Medical Records" (ER visit, MRI) > "Imaging
// Studies" ("Ready" CT, failed X-ray) > "2021" (ultrasound); and "Correspondence" (demand letter, a
// protected settlement).
const SeedAccount &demoAccount();
// The second user: only cases, documents and research on.
const SeedAccount &secondAccount();

// The links of the demo seed's pending invitations of "paralegal@demo.vesparo.test", who has no account:
// into the group "Litigation Team" and to the case "Alex Kim".
struct DemoInvitationTokens {
    QString group;
    QString caseShare;
};
const DemoInvitationTokens &demoInvitationTokens();

// The demo seed in the seed file's shape (see seed_loader.h).
QJsonObject demoSeed();
// Replaces the store's content with the demo seed.
void seedDemo(ServiceStore &store);

} // namespace vesparo::local
