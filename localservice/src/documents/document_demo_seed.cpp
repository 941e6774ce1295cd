/*
 * Builds the demo document trees as seed JSON, one for the demo user and one for each of six
 * cases. Small helpers make the file, folder and root objects, and the tree functions nest their
 * calls, so the layout of the code follows the layout of the folders. demoDocuments is the way in:
 * it picks a tree by the id of the user or case that owns it. The trees are built afresh on each
 * call and share no state.
 */
#include "store/demo_seed.h"
#include "store/demo_seed_parts.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// Writes neither a status nor a creation date, so both keys are absent from the object. Files that
// need either one go through the longer overload.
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
    // Starts from the shorter overload and adds two keys, so a field added there shows up here as
    // well. The trees also use this form for "ready" files that need a fixed date. Status and date
    // are stored as given, without a check.
    auto f = file(id, name, size, labels, pages);
    f.insert(u"status"_s, status);
    f.insert(u"date_created"_s, created);
    return f;
}

// A folder with its files and, optionally, the folders in it and a permission narrowing the owner's access.
QJsonObject folder(const QString &id, const QString &name, const QJsonArray &files,
                   const QJsonArray &folders = {}, const QString &permission = {})
{
    // The files key is written even for an empty list, while folders and permission appear only
    // when they hold something. "Old Forms" passes files alone and so gets just id, name and
    // files.
    QJsonObject out{{u"id"_s, id}, {u"name"_s, name}, {u"files"_s, files}};
    if (!folders.isEmpty())
        out.insert(u"folders"_s, folders);
    if (!permission.isEmpty())
        out.insert(u"permission"_s, permission);
    return out;
}

// A root has no id or name of its own, and both keys are present even when the lists are empty.
QJsonObject root(const QJsonArray &files, const QJsonArray &folders)
{
    return {{u"files"_s, files}, {u"folders"_s, folders}};
}

// The user's own documents, outside any case. "Forms" holds files in several states and a nested
// folder, while the other two folders each carry a permission. In these trees the files in state
// "queue", "failed" or "protected" have 0 pages.
QJsonObject demoUserDocuments()
{
    // The permission is the last argument of folder, so a folder without subfolders has to pass an
    // empty list before it.
    return root(
        {}, {folder(u"folder-demo-forms"_s, u"Forms"_s,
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
                    {file(u"file-demo-archived"_s, u"Closed Matter.pdf"_s, 90'000, {}, 9)}, {}, u"none"_s)});
}

// The deepest tree, three folders down: "Medical Records", "Imaging Studies", "2021". It is also
// the one tree with files directly at its root. The demo research conversation names file-er-visit
// and file-mri and cites page 2 of the latter, so keep those ids, the MRI file's name and a page
// count of at least 2 in step with it.
QJsonObject carterDocuments()
{
    // Status and label spellings differ in letter case: "Ready" and "ready", "imaging" and
    // "Imaging". An exact comparison treats them as different values, so keep the spelling when
    // editing.
    return root(
        {file(u"file-intake"_s, u"Intake Notes.pdf"_s, 48'200, {}, 2),
         file(u"file-carter-card"_s, u"insurance card.tif"_s, 1'900'000, {}, 0, u"queue"_s,
              u"2024-02-06T10:00:00.000Z"_s)},
        {folder(u"folder-carter-medical"_s, u"Medical Records"_s,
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
         folder(u"folder-carter-letters"_s, u"Correspondence"_s,
                {file(u"file-demand"_s, u"Demand Letter.pdf"_s, 96'004, {u"Legal"_s}, 3),
                 file(u"file-carter-sealed"_s, u"Sealed Settlement.pdf"_s, 301'000,
                      {u"Legal"_s, u"Confidential"_s}, 0, u"protected"_s, u"2024-03-01T12:00:00.000Z"_s)})});
}

// The files without pages are spread over both levels here: the protected one sits beside the
// police report, the queued and failed ones in the subfolder. The police report has no status or
// date of its own, as it uses the shorter overload.
QJsonObject lopezDocuments()
{
    return root({}, {folder(u"folder-lopez-my"_s, u"My Folder"_s,
                            {file(u"file-police"_s, u"Police Report.pdf"_s, 220'512, {}, 5),
                             file(u"file-lopez-claim"_s, u"Claim Form.pdf"_s, 88'000, {u"Insurance"_s}, 0,
                                  u"protected"_s, u"2024-03-12T09:00:00.000Z"_s)},
                            {folder(u"folder-lopez-photos"_s, u"Scene Photos"_s,
                                    {file(u"file-lopez-log"_s, u"Photo Log.pdf"_s, 1'200'000, {u"Photos"_s},
                                          0, u"queue"_s, u"2024-03-13T09:00:00.000Z"_s),
                                     file(u"file-lopez-witness"_s, u"Witness Statement.docx"_s, 40'000,
                                          {u"Witness"_s}, 0, u"failed"_s, u"2024-03-14T09:00:00.000Z"_s),
                                     file(u"file-lopez-diagram"_s, u"Scene Diagram.pdf"_s, 150'000,
                                          {u"Photos"_s}, 2, u"Ready"_s, u"2024-03-15T09:00:00.000Z"_s)})})});
}

// Each of the five files has an explicit status and date. The dates run one day apart from 23 to
// 27 April in the order written, across both folders, so sorting by date mixes no folder's files
// with the other's.
QJsonObject kimDocuments()
{
    return root({},
                {folder(u"folder-kim-my"_s, u"My Folder"_s,
                        {file(u"file-kim-intake"_s, u"Intake.pdf"_s, 30'000, {u"Intake"_s}, 1, u"ready"_s,
                              u"2024-04-23T09:00:00.000Z"_s),
                         file(u"file-kim-upload"_s, u"Phone Scan.pdf"_s, 2'000'000, {}, 0, u"queue"_s,
                              u"2024-04-24T09:00:00.000Z"_s)},
                        {folder(u"folder-kim-bills"_s, u"Bills"_s,
                                {file(u"file-kim-bill"_s, u"Hospital Bill.pdf"_s, 60'000, {u"Billing"_s}, 2,
                                      u"Ready"_s, u"2024-04-25T09:00:00.000Z"_s),
                                 file(u"file-kim-corrupt"_s, u"Pharmacy Receipt.pdf"_s, 10'000,
                                      {u"Billing"_s}, 0, u"failed"_s, u"2024-04-26T09:00:00.000Z"_s),
                                 file(u"file-kim-locked"_s, u"Bank Statement.pdf"_s, 80'000, {u"Billing"_s},
                                      0, u"protected"_s, u"2024-04-27T09:00:00.000Z"_s)})})});
}

// The subfolder holds one file each in "Ready", "queue", "failed" and "protected", dated 25 to 28
// January. Only the "Ready" one has pages, 8 of them.
QJsonObject stoneDocuments()
{
    return root(
        {}, {folder(u"folder-stone-my"_s, u"My Folder"_s,
                    {file(u"file-discharge"_s, u"Discharge Summary.pdf"_s, 310'777, {u"Medical"_s}, 7)},
                    {folder(u"folder-stone-therapy"_s, u"Therapy"_s,
                            {file(u"file-stone-pt"_s, u"PT Notes.pdf"_s, 120'000,
                                  {u"Medical"_s, u"Therapy"_s}, 8, u"Ready"_s, u"2024-01-25T09:00:00.000Z"_s),
                             file(u"file-stone-fax"_s, u"Fax Cover.tif"_s, 900'000, {}, 0, u"queue"_s,
                                  u"2024-01-26T09:00:00.000Z"_s),
                             file(u"file-stone-old"_s, u"Old Referral.doc"_s, 20'000, {u"Therapy"_s}, 0,
                                  u"failed"_s, u"2024-01-27T09:00:00.000Z"_s),
                             file(u"file-stone-locked"_s, u"Payroll.pdf"_s, 50'000, {u"Wages"_s}, 0,
                                  u"protected"_s, u"2024-01-28T09:00:00.000Z"_s)})})});
}

// The same arrangement as the Stone tree: one file without a status on the upper level, and below
// it one file for each of the four states, here dated 4 to 7 May.
QJsonObject patelDocuments()
{
    return root({}, {folder(u"folder-patel-records"_s, u"Records"_s,
                            {file(u"file-pharmacy"_s, u"Pharmacy Log.pdf"_s, 64'000, {}, 2)},
                            {folder(u"folder-patel-labs"_s, u"Lab Results"_s,
                                    {file(u"file-patel-blood"_s, u"Blood Panel.pdf"_s, 45'000, {u"Labs"_s}, 3,
                                          u"Ready"_s, u"2024-05-04T09:00:00.000Z"_s),
                                     file(u"file-patel-new"_s, u"Urinalysis.pdf"_s, 35'000, {u"Labs"_s}, 0,
                                          u"queue"_s, u"2024-05-05T09:00:00.000Z"_s),
                                     file(u"file-patel-bad"_s, u"Biopsy.tif"_s, 4'000'000, {u"Labs"_s}, 0,
                                          u"failed"_s, u"2024-05-06T09:00:00.000Z"_s),
                                     file(u"file-patel-locked"_s, u"Genetic Test.pdf"_s, 70'000, {u"Labs"_s},
                                          0, u"protected"_s, u"2024-05-07T09:00:00.000Z"_s)})})});
}

// The five files are the same size, 25,000 bytes, so sorting by size leaves them tied, while their
// dates still differ by a day each. The ids file-nguyen-ready and file-nguyen-Ready differ only in
// the case of one letter, so ids have to be compared case-sensitively or the two files become one.
QJsonObject nguyenDocuments()
{
    return root({}, {folder(u"folder-nguyen-my"_s, u"My Folder"_s,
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
                                          u"protected"_s, u"2024-05-25T09:00:00.000Z"_s)})})});
}

} // namespace

// Picks the tree for a root id, which is either the demo user's id or a case id. The match is
// exact, and a new case needs both a tree function and a branch here to get documents.
QJsonObject demoDocuments(const QString &rootId)
{
    // The user's id is read from the demo account and not written out, so this branch follows a
    // change of that id. The case ids below are literals and have to be changed by hand.
    if (rootId == demoAccount().userId)
        return demoUserDocuments();
    if (rootId == u"case-carter")
        return carterDocuments();
    if (rootId == u"case-lopez")
        return lopezDocuments();
    if (rootId == u"case-kim")
        return kimDocuments();
    if (rootId == u"case-stone")
        return stoneDocuments();
    if (rootId == u"case-patel")
        return patelDocuments();
    if (rootId == u"case-nguyen")
        return nguyenDocuments();
    // An unknown id is not an error: it gets a root whose two lists are empty, which can be read
    // in the same way as the others.
    return root({}, {});
}

} // namespace vesparo::local
