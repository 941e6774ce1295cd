#include "store/demo_seed.h"
#include "store/demo_seed_parts.h"

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

QJsonObject file(const QString &id, const QString &name, qint64 size, const QStringList &labels, qint64 pages)
{
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"size"_s, size},
            {u"labels"_s, QJsonArray::fromStringList(labels)},
            {u"num_of_pages"_s, pages}};
}

// A folder with its files and, optionally, the folders in it.
QJsonObject folder(const QString &id, const QString &name, const QJsonArray &files,
                   const QJsonArray &folders = {})
{
    QJsonObject out{{u"id"_s, id}, {u"name"_s, name}, {u"files"_s, files}};
    if (!folders.isEmpty())
        out.insert(u"folders"_s, folders);
    return out;
}

QJsonObject root(const QJsonArray &files, const QJsonArray &folders)
{
    return {{u"files"_s, files}, {u"folders"_s, folders}};
}

} // namespace

QJsonObject demoDocuments(const QString &rootId)
{
    if (rootId == demoAccount().userId)
        return root(
            {},
            {folder(u"folder-demo-forms"_s, u"Forms"_s,
                    {file(u"file-retainer"_s, u"Retainer Agreement.pdf"_s, 182'340, {u"Engagement"_s}, 4)})});
    if (rootId == u"case-carter")
        return root(
            {file(u"file-intake"_s, u"Intake Notes.pdf"_s, 48'200, {}, 2)},
            {folder(
                 u"folder-carter-medical"_s, u"Medical Records"_s,
                 {file(u"file-er-visit"_s, u"ER Visit 2021-04-02.pdf"_s, 1'254'880, {u"Medical"_s}, 14),
                  file(u"file-mri"_s, u"MRI Lumbar Spine.pdf"_s, 842'112, {u"Medical"_s, u"Imaging"_s}, 6)}),
             folder(u"folder-carter-letters"_s, u"Correspondence"_s,
                    {file(u"file-demand"_s, u"Demand Letter.pdf"_s, 96'004, {u"Legal"_s}, 3)})});
    if (rootId == u"case-lopez")
        return root({}, {folder(u"folder-lopez-my"_s, u"My Folder"_s,
                                {file(u"file-police"_s, u"Police Report.pdf"_s, 220'512, {}, 5)})});
    if (rootId == u"case-kim")
        return root({}, {folder(u"folder-kim-my"_s, u"My Folder"_s, {})});
    if (rootId == u"case-stone")
        return root(
            {},
            {folder(u"folder-stone-my"_s, u"My Folder"_s,
                    {file(u"file-discharge"_s, u"Discharge Summary.pdf"_s, 310'777, {u"Medical"_s}, 7)})});
    if (rootId == u"case-patel")
        return root({}, {folder(u"folder-patel-records"_s, u"Records"_s,
                                {file(u"file-pharmacy"_s, u"Pharmacy Log.pdf"_s, 64'000, {}, 2)})});
    return root({}, {});
}

} // namespace vesparo::local
