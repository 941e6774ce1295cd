#include "store/demo_seed.h"

#include "store/seed_loader.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QJsonObject access(const QString &document, const QString &report, const QString &contact)
{
    return {{u"document"_s, document}, {u"report"_s, report}, {u"contact"_s, contact}};
}

QJsonObject contact(const QString &first, const QString &last, const QJsonObject &more = {})
{
    QJsonObject c{{u"first_name"_s, first}, {u"last_name"_s, last}};
    for (auto it = more.begin(); it != more.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

QJsonObject file(const QString &id, const QString &name, qint64 size, const QStringList &labels, qint64 pages)
{
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"size"_s, size},
            {u"labels"_s, QJsonArray::fromStringList(labels)},
            {u"num_of_pages"_s, pages}};
}

// A file in a processing state other than "ready", created at a given time.
QJsonObject file(const QString &id, const QString &name, qint64 size, const QStringList &labels, qint64 pages,
                 const QString &status, const QString &created)
{
    auto f = file(id, name, size, labels, pages);
    f.insert(u"status"_s, status);
    f.insert(u"date_created"_s, created);
    return f;
}

QJsonObject folder(const QString &id, const QString &name, const QJsonArray &files,
                   const QJsonArray &folders = {}, const QString &permission = {})
{
    QJsonObject f{{u"id"_s, id}, {u"name"_s, name}, {u"files"_s, files}};
    if (!folders.isEmpty())
        f.insert(u"folders"_s, folders);
    if (!permission.isEmpty())
        f.insert(u"permission"_s, permission);
    return f;
}

QJsonObject member(const QString &teamId, const QString &userId, const QString &role)
{
    return {{u"id"_s, QString(teamId + u'-' + userId)},
            {u"user_id"_s, userId},
            {u"role"_s, role},
            {u"status"_s, u"active"_s}};
}

QJsonObject section(const QString &header, const QString &markdown)
{
    return {{u"header"_s, header}, {u"markdown"_s, markdown}};
}

} // namespace

const SeedAccount &demoAccount()
{
    static const SeedAccount account{u"user-demo"_s, u"+15555550100"_s, u"123456"_s, u"Dana Whitfield"_s,
                                     u"dana@demo.vesparo.test"_s};
    return account;
}

const SeedAccount &secondAccount()
{
    static const SeedAccount account{u"user-second"_s, u"+15555550101"_s, u"654321"_s, u"Sam Ortega"_s,
                                     u"sam@demo.vesparo.test"_s};
    return account;
}

const DemoInvitationTokens &demoInvitationTokens()
{
    static const DemoInvitationTokens tokens{u"demo-invite-litigation"_s, u"demo-invite-kim"_s};
    return tokens;
}

QJsonObject demoSeed()
{
    const auto &demo = demoAccount();
    const auto &second = secondAccount();
    const auto user = [](const SeedAccount &a, const QJsonObject &modules, const QString &practicing,
                         const QJsonArray &folders) {
        const QJsonObject profile{{u"id"_s, QString(u"profile-"_s + a.userId)},
                                  {u"user_name"_s, a.name},
                                  {u"practicing"_s, practicing},
                                  {u"volume"_s, u"10_50"_s},
                                  {u"referrer"_s, u"word_of_mouth"_s},
                                  {u"firm_name"_s, u"Whitfield & Ortega LLP"_s},
                                  {u"email"_s, a.email},
                                  {u"mobile"_s, a.phone}};
        return QJsonObject{{u"id"_s, a.userId},     {u"phone"_s, a.phone},   {u"sms_code"_s, a.smsCode},
                           {u"name"_s, a.name},     {u"email"_s, a.email},   {u"plan"_s, u"pro"_s},
                           {u"modules"_s, modules}, {u"profile"_s, profile}, {u"folders"_s, folders}};
    };
    const QJsonObject everyModule{{u"cases"_s, true},   {u"documents"_s, true},     {u"research"_s, true},
                                  {u"groups"_s, true},  {u"organizations"_s, true}, {u"subscription"_s, true},
                                  {u"referral"_s, true}};
    const QJsonObject someModules{
        {u"cases"_s, true},          {u"documents"_s, true},     {u"research"_s, true}, {u"groups"_s, false},
        {u"organizations"_s, false}, {u"subscription"_s, false}, {u"referral"_s, false}};

    const QJsonArray users{
        user(demo, everyModule, u"legal"_s,
             {folder(u"folder-demo-forms"_s, u"Forms"_s,
                     {file(u"file-retainer"_s, u"Retainer Agreement.pdf"_s, 182'340, {u"Engagement"_s}, 4),
                      file(u"file-demo-w9"_s, u"W-9 Form.pdf"_s, 54'100, {u"tax"_s, u"Engagement"_s}, 2,
                           u"Ready"_s, u"2024-03-01T09:00:00.000Z"_s),
                      file(u"file-demo-scan"_s, u"Scanned Intake.tif"_s, 2'410'000, {}, 0, u"queue"_s,
                           u"2024-03-02T09:00:00.000Z"_s)},
                     {folder(u"folder-demo-forms-old"_s, u"Old Forms"_s,
                             {file(u"file-demo-old"_s, u"Old Retainer.doc"_s, 31'000, {}, 0, u"failed"_s,
                                   u"2019-06-01T09:00:00.000Z"_s),
                              file(u"file-demo-locked"_s, u"Signed Copy.pdf"_s, 120'000, {u"Engagement"_s}, 0,
                                   u"protected"_s, u"2019-06-02T09:00:00.000Z"_s)})}),
              // Shared with the user to read only, and one the user may not open.
              folder(u"folder-demo-templates"_s, u"Firm Templates"_s,
                     {file(u"file-demo-template"_s, u"Demand Template.docx"_s, 22'000, {u"Template"_s}, 3)},
                     {}, u"read"_s),
              folder(u"folder-demo-archive"_s, u"Archive"_s,
                     {file(u"file-demo-archived"_s, u"Closed Matter.pdf"_s, 90'000, {}, 9)}, {}, u"none"_s)}),
        user(second, someModules, u"medical"_s, {}),
    };
    const QJsonArray organizations{
        QJsonObject{{u"id"_s, u"org-demo"_s},
                    {u"name"_s, u"Whitfield & Ortega LLP"_s},
                    {u"available_credits"_s, 250},
                    {u"monthly_credits"_s, 500},
                    {u"members"_s, QJsonArray{member(u"org-demo"_s, demo.userId, u"owner"_s),
                                              member(u"org-demo"_s, second.userId, u"member"_s)}}}};
    const QJsonArray groups{
        QJsonObject{{u"id"_s, u"group-litigation"_s},
                    {u"name"_s, u"Litigation Team"_s},
                    {u"members"_s, QJsonArray{member(u"group-litigation"_s, demo.userId, u"owner"_s),
                                              member(u"group-litigation"_s, second.userId, u"member"_s),
                                              QJsonObject{{u"email"_s, u"paralegal@demo.vesparo.test"_s},
                                                          {u"role"_s, u"member"_s},
                                                          {u"status"_s, u"pending"_s},
                                                          {u"token"_s, demoInvitationTokens().group}}}}},
        QJsonObject{{u"id"_s, u"group-medical"_s},
                    {u"name"_s, u"Medical Reviewers"_s},
                    {u"members"_s, QJsonArray{member(u"group-medical"_s, second.userId, u"owner"_s),
                                              member(u"group-medical"_s, demo.userId, u"member"_s)}}},
    };

    const QJsonObject carter{
        {u"id"_s, u"case-carter"_s},
        {u"name"_s, u"John Carter"_s},
        {u"owner_id"_s, demo.userId},
        {u"organization_id"_s, u"org-demo"_s},
        {u"date_created"_s, u"2024-02-05T14:30:00.000Z"_s},
        {u"date_updated"_s, u"2024-05-28T10:05:00.000Z"_s},
        {u"contact"_s, contact(u"John"_s, u"Carter"_s,
                               {{u"date_of_birth"_s, u"1968-03-14T00:00:00.000"_s},
                                {u"gender"_s, u"male"_s},
                                {u"address1"_s, u"42 Elm Street"_s},
                                {u"address_city"_s, u"Springfield"_s},
                                {u"address_state"_s, u"IL"_s},
                                {u"address_zip_code"_s, u"62701"_s},
                                {u"address_country"_s, u"United States"_s},
                                {u"mobile_number"_s, u"+12175550142"_s},
                                {u"email"_s, u"john.carter@example.com"_s},
                                {u"married_status"_s, u"married"_s},
                                {u"married_date"_s, u"1994-06-18T00:00:00.000"_s}})},
        {u"contact_spouse"_s, contact(u"Mary"_s, u"Carter"_s)},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-carter-sam"_s},
                                             {u"user_id"_s, second.userId},
                                             {u"access"_s, access(u"read"_s, u"read"_s, u"read"_s)}}}},
        {u"files"_s, QJsonArray{file(u"file-intake"_s, u"Intake Notes.pdf"_s, 48'200, {}, 2),
                                file(u"file-carter-card"_s, u"insurance card.tif"_s, 1'900'000, {}, 0,
                                     u"queue"_s, u"2024-02-06T10:00:00.000Z"_s)}},
        {u"folders"_s,
         QJsonArray{
             folder(
                 u"folder-carter-medical"_s, u"Medical Records"_s,
                 {file(u"file-er-visit"_s, u"ER Visit 2021-04-02.pdf"_s, 1'254'880, {u"Medical"_s}, 14),
                  file(u"file-mri"_s, u"MRI Lumbar Spine.pdf"_s, 842'112, {u"Medical"_s, u"Imaging"_s}, 6)},
                 {folder(u"folder-carter-imaging"_s, u"Imaging Studies"_s,
                         {file(u"file-carter-ct"_s, u"CT Head.pdf"_s, 640'000, {u"imaging"_s}, 4, u"Ready"_s,
                               u"2024-02-10T08:00:00.000Z"_s),
                          file(u"file-carter-xray"_s, u"X-Ray Report.pdf"_s, 75'000, {u"Imaging"_s}, 0,
                               u"failed"_s, u"2024-02-09T08:00:00.000Z"_s)},
                         {folder(u"folder-carter-imaging-2021"_s, u"2021"_s,
                                 {file(u"file-carter-us"_s, u"Ultrasound.pdf"_s, 210'000,
                                       {u"Imaging"_s, u"Abdomen"_s}, 5, u"ready"_s,
                                       u"2021-05-01T08:00:00.000Z"_s)})})}),
             folder(
                 u"folder-carter-letters"_s, u"Correspondence"_s,
                 {file(u"file-demand"_s, u"Demand Letter.pdf"_s, 96'004, {u"Legal"_s}, 3),
                  file(u"file-carter-sealed"_s, u"Sealed Settlement.pdf"_s, 301'000,
                       {u"Legal"_s, u"Confidential"_s}, 0, u"protected"_s, u"2024-03-01T12:00:00.000Z"_s)})}},
        {u"reports"_s,
         QJsonArray{QJsonObject{
             {u"id"_s, u"report-carter-chronology"_s},
             {u"name"_s, u"Medical Chronology"_s},
             {u"workflow"_s, u"medical_report"_s},
             {u"instruction"_s, u"Focus on the lumbar injury."_s},
             {u"file_ids"_s, QJsonArray{u"file-er-visit"_s, u"file-mri"_s}},
             {u"markdown"_s,
              QJsonArray{
                  section(u"Summary"_s, u"John Carter was treated for a **lumbar strain** after a fall."_s),
                  section(u"Treatment Timeline"_s,
                          u"| Date | Event |\n|---|---|\n| 2021-04-02 | ER visit |\n| 2021-04-20 | MRI |"_s),
                  section(u"Providers"_s, u"- Springfield General Hospital\n- Midwest Imaging"_s)}}}}},
    };
    const QJsonObject lopez{
        {u"id"_s, u"case-lopez"_s},
        {u"name"_s, u"Maria Lopez"_s},
        {u"owner_id"_s, demo.userId},
        {u"organization_id"_s, u"org-demo"_s},
        {u"date_created"_s, u"2024-03-11T09:00:00.000Z"_s},
        {u"contact"_s, contact(u"Maria"_s, u"Lopez"_s, {{u"date_of_birth"_s, u"1979-11-02T00:00:00.000"_s}})},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-lopez-litigation"_s},
                                             {u"group_id"_s, u"group-litigation"_s},
                                             {u"access"_s, access(u"read"_s, u"write"_s, u"none"_s)}}}},
        {u"folders"_s,
         QJsonArray{folder(u"folder-lopez-my"_s, u"My Folder"_s,
                           {file(u"file-police"_s, u"Police Report.pdf"_s, 220'512, {}, 5),
                            file(u"file-lopez-claim"_s, u"Claim Form.pdf"_s, 88'000, {u"Insurance"_s}, 0,
                                 u"protected"_s, u"2024-03-12T09:00:00.000Z"_s)},
                           {folder(u"folder-lopez-photos"_s, u"Scene Photos"_s,
                                   {file(u"file-lopez-log"_s, u"Photo Log.pdf"_s, 1'200'000, {u"Photos"_s}, 0,
                                         u"queue"_s, u"2024-03-13T09:00:00.000Z"_s),
                                    file(u"file-lopez-witness"_s, u"Witness Statement.docx"_s, 40'000,
                                         {u"Witness"_s}, 0, u"failed"_s, u"2024-03-14T09:00:00.000Z"_s),
                                    file(u"file-lopez-diagram"_s, u"Scene Diagram.pdf"_s, 150'000,
                                         {u"Photos"_s}, 2, u"Ready"_s, u"2024-03-15T09:00:00.000Z"_s)})})}},
    };
    const QJsonObject kim{
        {u"id"_s, u"case-kim"_s},
        {u"name"_s, u"Alex Kim"_s},
        {u"owner_id"_s, demo.userId},
        {u"date_created"_s, u"2024-04-22T16:45:00.000Z"_s},
        {u"contact"_s, contact(u"Alex"_s, u"Kim"_s)},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-kim-paralegal"_s},
                                             {u"email"_s, u"paralegal@demo.vesparo.test"_s},
                                             {u"status"_s, u"pending"_s},
                                             {u"token"_s, demoInvitationTokens().caseShare},
                                             {u"access"_s, access(u"read"_s, u"read"_s, u"read"_s)}}}},
        {u"folders"_s,
         QJsonArray{
             folder(u"folder-kim-my"_s, u"My Folder"_s,
                    {file(u"file-kim-intake"_s, u"Intake.pdf"_s, 30'000, {u"Intake"_s}, 1, u"ready"_s,
                          u"2024-04-23T09:00:00.000Z"_s),
                     file(u"file-kim-upload"_s, u"Phone Scan.pdf"_s, 2'000'000, {}, 0, u"queue"_s,
                          u"2024-04-24T09:00:00.000Z"_s)},
                    {folder(u"folder-kim-bills"_s, u"Bills"_s,
                            {file(u"file-kim-bill"_s, u"Hospital Bill.pdf"_s, 60'000, {u"Billing"_s}, 2,
                                  u"Ready"_s, u"2024-04-25T09:00:00.000Z"_s),
                             file(u"file-kim-corrupt"_s, u"Pharmacy Receipt.pdf"_s, 10'000, {u"Billing"_s}, 0,
                                  u"failed"_s, u"2024-04-26T09:00:00.000Z"_s),
                             file(u"file-kim-locked"_s, u"Bank Statement.pdf"_s, 80'000, {u"Billing"_s}, 0,
                                  u"protected"_s, u"2024-04-27T09:00:00.000Z"_s)})})}},
    };
    const QJsonObject stone{
        {u"id"_s, u"case-stone"_s},
        {u"name"_s, u"Emma Stone"_s},
        {u"owner_id"_s, second.userId},
        {u"organization_id"_s, u"org-demo"_s},
        {u"date_created"_s, u"2024-01-19T11:10:00.000Z"_s},
        {u"date_updated"_s, u"2024-06-12T15:20:00.000Z"_s},
        {u"contact"_s, contact(u"Emma"_s, u"Stone"_s, {{u"date_of_birth"_s, u"1985-07-30T00:00:00.000"_s}})},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-stone-dana"_s},
                                             {u"user_id"_s, demo.userId},
                                             {u"access"_s, access(u"write"_s, u"read"_s, u"none"_s)}}}},
        {u"folders"_s,
         QJsonArray{
             folder(u"folder-stone-my"_s, u"My Folder"_s,
                    {file(u"file-discharge"_s, u"Discharge Summary.pdf"_s, 310'777, {u"Medical"_s}, 7)},
                    {folder(u"folder-stone-therapy"_s, u"Therapy"_s,
                            {file(u"file-stone-pt"_s, u"PT Notes.pdf"_s, 120'000,
                                  {u"Medical"_s, u"Therapy"_s}, 8, u"Ready"_s, u"2024-01-25T09:00:00.000Z"_s),
                             file(u"file-stone-fax"_s, u"Fax Cover.tif"_s, 900'000, {}, 0, u"queue"_s,
                                  u"2024-01-26T09:00:00.000Z"_s),
                             file(u"file-stone-old"_s, u"Old Referral.doc"_s, 20'000, {u"Therapy"_s}, 0,
                                  u"failed"_s, u"2024-01-27T09:00:00.000Z"_s),
                             file(u"file-stone-locked"_s, u"Payroll.pdf"_s, 50'000, {u"Wages"_s}, 0,
                                  u"protected"_s, u"2024-01-28T09:00:00.000Z"_s)})})}},
        {u"reports"_s,
         QJsonArray{QJsonObject{
             {u"id"_s, u"report-stone-summary"_s},
             {u"name"_s, u"Personal Injury Summary"_s},
             {u"workflow"_s, u"pi_report"_s},
             {u"file_ids"_s, QJsonArray{u"file-discharge"_s}},
             {u"markdown"_s, QJsonArray{section(u"Summary"_s, u"Discharged in stable condition."_s)}}}}},
    };
    const QJsonObject patel{
        {u"id"_s, u"case-patel"_s},
        {u"name"_s, u"Noah Patel"_s},
        {u"owner_id"_s, second.userId},
        {u"date_created"_s, u"2024-05-03T08:25:00.000Z"_s},
        {u"contact"_s, contact(u"Noah"_s, u"Patel"_s)},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"grants"_s, QJsonArray{QJsonObject{{u"id"_s, u"grant-patel-medical"_s},
                                             {u"group_id"_s, u"group-medical"_s},
                                             {u"access"_s, access(u"read"_s, u"none"_s, u"write"_s)}}}},
        {u"folders"_s,
         QJsonArray{folder(u"folder-patel-records"_s, u"Records"_s,
                           {file(u"file-pharmacy"_s, u"Pharmacy Log.pdf"_s, 64'000, {}, 2)},
                           {folder(u"folder-patel-labs"_s, u"Lab Results"_s,
                                   {file(u"file-patel-blood"_s, u"Blood Panel.pdf"_s, 45'000, {u"Labs"_s}, 3,
                                         u"Ready"_s, u"2024-05-04T09:00:00.000Z"_s),
                                    file(u"file-patel-new"_s, u"Urinalysis.pdf"_s, 35'000, {u"Labs"_s}, 0,
                                         u"queue"_s, u"2024-05-05T09:00:00.000Z"_s),
                                    file(u"file-patel-bad"_s, u"Biopsy.tif"_s, 4'000'000, {u"Labs"_s}, 0,
                                         u"failed"_s, u"2024-05-06T09:00:00.000Z"_s),
                                    file(u"file-patel-locked"_s, u"Genetic Test.pdf"_s, 70'000, {u"Labs"_s},
                                         0, u"protected"_s, u"2024-05-07T09:00:00.000Z"_s)})})}},
    };
    const QJsonObject nguyen{
        {u"id"_s, u"case-nguyen"_s},
        {u"name"_s, u"Linh Nguyen"_s},
        {u"owner_id"_s, second.userId},
        {u"date_created"_s, u"2024-05-20T13:00:00.000Z"_s},
        {u"contact"_s, contact(u"Linh"_s, u"Nguyen"_s)},
        {u"contact_spouse"_s, contact(QString(), QString())},
        {u"folders"_s,
         QJsonArray{folder(u"folder-nguyen-my"_s, u"My Folder"_s,
                           {file(u"file-nguyen-ready"_s, u"Consult.pdf"_s, 25'000, {u"Medical"_s}, 2,
                                 u"ready"_s, u"2024-05-21T09:00:00.000Z"_s),
                            file(u"file-nguyen-queue"_s, u"Referral.pdf"_s, 25'000, {}, 0, u"queue"_s,
                                 u"2024-05-22T09:00:00.000Z"_s)},
                           {folder(u"folder-nguyen-old"_s, u"Older"_s,
                                   {file(u"file-nguyen-Ready"_s, u"History.pdf"_s, 25'000, {u"Medical"_s}, 4,
                                         u"Ready"_s, u"2024-05-23T09:00:00.000Z"_s),
                                    file(u"file-nguyen-failed"_s, u"Notes.doc"_s, 25'000, {}, 0, u"failed"_s,
                                         u"2024-05-24T09:00:00.000Z"_s),
                                    file(u"file-nguyen-protected"_s, u"Claim.pdf"_s, 25'000, {}, 0,
                                         u"protected"_s, u"2024-05-25T09:00:00.000Z"_s)})})}},
    };

    const QJsonArray conversations{
        QJsonObject{
            {u"id"_s, u"conv-demo-research"_s},
            {u"owner_id"_s, demo.userId},
            {u"name"_s, u"Lumbar injury questions"_s},
            {u"file_ids"_s, QJsonArray{u"file-er-visit"_s, u"file-mri"_s}},
            {u"messages"_s,
             QJsonArray{
                 QJsonObject{{u"type"_s, u"question"_s}, {u"message"_s, u"What did the MRI show?"_s}},
                 QJsonObject{{u"type"_s, u"answer"_s},
                             {u"message"_s, u"A mild L4-L5 disc bulge without stenosis."_s},
                             {u"references"_s,
                              QJsonArray{QJsonObject{{u"file_id"_s, u"file-mri"_s},
                                                     {u"file_name"_s, u"MRI Lumbar Spine.pdf"_s},
                                                     {u"page"_s, 2},
                                                     {u"snippet"_s, u"mild disc bulge at L4-L5"_s}}}}}}}},
        QJsonObject{{u"id"_s, u"conv-carter-report"_s},
                    {u"owner_id"_s, demo.userId},
                    {u"name"_s, u"Medical Chronology"_s},
                    {u"case_id"_s, u"case-carter"_s},
                    {u"report_id"_s, u"report-carter-chronology"_s},
                    {u"messages"_s, QJsonArray{}}},
    };
    const QJsonArray usage{
        QJsonObject{{u"organization_id"_s, u"org-demo"_s},
                    {u"date"_s, u"2024-05-02T10:15:00.000Z"_s},
                    {u"user"_s, demo.name},
                    {u"case"_s, u"John Carter"_s},
                    {u"report_type"_s, u"medical"_s},
                    {u"report_name"_s, u"Medical Chronology"_s},
                    {u"credits"_s, 10}},
        QJsonObject{{u"organization_id"_s, u"org-demo"_s},
                    {u"date"_s, u"2024-05-09T17:40:00.000Z"_s},
                    {u"user"_s, second.name},
                    {u"case"_s, u"Emma Stone"_s},
                    {u"report_type"_s, u"pi"_s},
                    {u"report_name"_s, u"Personal Injury Summary"_s},
                    {u"credits"_s, 10}},
    };

    return {{u"users"_s, users},
            {u"organizations"_s, organizations},
            {u"groups"_s, groups},
            {u"cases"_s, QJsonArray{carter, lopez, kim, stone, patel, nguyen}},
            {u"conversations"_s, conversations},
            {u"usage"_s, usage}};
}

void seedDemo(ServiceStore &store) { applySeed(store, demoSeed()); }

} // namespace vesparo::local
