/*
 * Loads folders and files from seed JSON into the store. readDocumentSeed and readFolder call each
 * other, so nesting in the JSON becomes parent ids in flat lists. Owner and case id are handed
 * down unchanged through the whole tree.
 */
#include "documents/document_store.h"
#include "store/seed_reader.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

void readFile(SeedReader &seed, const QJsonObject &o, const QString &ownerId, const QString &parentId,
              const QString &caseId, const QDateTime &created)
{
    FileRecord file;
    file.id = seed.idOr(o, u"file"_s);
    file.name = seed.text(o, u"name"_s);
    file.ownerId = ownerId;
    file.parentId = parentId;
    file.caseId = caseId;
    file.labels = seed.texts(o, u"labels"_s);
    file.size = o.value(u"size"_s).toInteger();
    // An absent status leaves the record's default, "ready".
    if (!seed.text(o, u"status"_s).isEmpty())
        file.status = seed.text(o, u"status"_s);
    file.pages = o.value(u"num_of_pages"_s).toInteger(1);
    // A rough count by whole division: a size of 1000 gives 250 tokens, a size of 3 gives 0.
    file.tokens = file.size / 4;
    file.rawText =
        seed.text(o, u"raw_text"_s).isEmpty() ? u"Text of "_s + file.name : seed.text(o, u"raw_text"_s);
    file.created = file.updated = SeedReader::dateOr(o, u"date_created"_s, created);
    seed.store().documents().addFile(std::move(file));
}

void readFolder(SeedReader &seed, const QJsonObject &o, const QString &ownerId, const QString &parentId,
                const QString &caseId)
{
    // The values follow the field order of FolderRecord, so reordering its fields means changing
    // this list too.
    FolderRecord folder{seed.idOr(o, u"folder"_s),
                        seed.text(o, u"name"_s),
                        ownerId,
                        parentId,
                        caseId,
                        seed.now(),
                        seed.now(),
                        seed.text(o, u"permission"_s)};
    seed.data().folders.append(folder);
    readDocumentSeed(seed, o, ownerId, folder.id, caseId, seed.now());
}

} // namespace

// The date given applies to files directly under the root; those in folders get the seed's current
// time. Missing lists add nothing.
void readDocumentSeed(SeedReader &seed, const QJsonObject &root, const QString &ownerId,
                      const QString &rootId, const QString &caseId, const QDateTime &created)
{
    for (const auto &f : root.value(u"files"_s).toArray())
        readFile(seed, f.toObject(), ownerId, rootId, caseId, created);
    for (const auto &f : root.value(u"folders"_s).toArray())
        readFolder(seed, f.toObject(), ownerId, rootId, caseId);
}

} // namespace vesparo::local
