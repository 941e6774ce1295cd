/*
 * Builds a file entry from the service's record, puts its labels in order, and writes the entry
 * out as a map or as text. The conversion settles every default once: absent texts become empty,
 * absent numbers zero, and absent flags false. Label order is fixed here too, since the label sort
 * takes the first label as its key.
 */
#include "domain/entities/documents/file_entity.h"

#include "core/text_form.h"
#include "data/models/response/file_response/file_response.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

// Each label is lower-cased once and paired with its original, instead of being lowered again at
// every comparison. "b", "A", "a" becomes "A", "a", "b": the last two compare equal when lowered,
// and the stable sort keeps "A" ahead.
void FileEntity::sortLabels(QList<QString> &labels)
{
    if (labels.size() < 2)
        return;
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(labels.size());
    // std::move is only a cast here; the label is emptied when the pair is built, after toLower
    // has already made its own copy.
    for (auto &label : labels)
        keyed.emplace_back(label.toLower(), std::move(label));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The originals go back with their spelling intact; the lowered keys are dropped.
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels[i] = std::move(keyed[std::size_t(i)].second);
}

FileEntity FileEntity::fromResponse(const FileResponse &r)
{
    FileEntity file;
    file.id = r.id.value_or(QString());
    file.active = r.active.value_or(false);
    // A malformed date in either field throws before anything is returned, so no half-filled file
    // gets out.
    file.dateCreated = readDate(r.dateCreated);
    file.dateUpdated = readDate(r.dateUpdated);
    file.name = r.name.value_or(QString());
    file.ownerId = r.ownerId.value_or(QString());
    file.parentId = r.parentId.value_or(QString());
    // Permission stays optional, so an absent one can still be told from an empty text.
    file.permission = r.permission;
    file.labels = r.labels.value_or(QList<QString>());
    sortLabels(file.labels);
    file.proxy = r.proxy.value_or(QString());
    file.rawText = r.rawText.value_or(QString());
    file.size = r.size.value_or(0);
    file.sourceFile = r.sourceFile.value_or(QString());
    file.status = r.status.value_or(QString());
    file.tokens = r.tokens.value_or(0);
    file.numOfPages = r.numOfPages.value_or(0);
    file.fileToken = r.fileToken.value_or(QString());
    return file;
}

// Carries the file token and both addresses whole, where toString masks them, so this map is not a
// substitute for it in logs.
JsonMap FileEntity::toMap() const
{
    return {{u"id"_s, id},
            {u"active"_s, active},
            {u"date_created"_s, writeDate(dateCreated)},
            {u"date_updated"_s, writeDate(dateUpdated)},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, parentId},
            {u"permission"_s, permission},
            {u"labels"_s, labels},
            {u"proxy"_s, proxy},
            {u"raw_text"_s, rawText},
            {u"size"_s, size},
            {u"source_file"_s, sourceFile},
            {u"status"_s, status},
            {u"tokens"_s, tokens},
            {u"num_of_pages"_s, numOfPages},
            {u"file_token"_s, fileToken}};
}

QString FileEntity::toString() const
{
    // The same masks as the wire record: the token and the addresses' signed queries stay out of logs.
    return textForm(u"FileEntity", {{u"id", id},
                                    {u"active", textOf(active)},
                                    {u"dateCreated", writeDate(dateCreated)},
                                    {u"dateUpdated", writeDate(dateUpdated)},
                                    {u"name", name},
                                    {u"ownerId", ownerId},
                                    {u"parentId", parentId},
                                    {u"permission", textOf(permission)},
                                    {u"labels", textOf(labels)},
                                    {u"proxy", maskedQuery(proxy)},
                                    {u"rawText", rawText},
                                    {u"size", textOf(size)},
                                    {u"sourceFile", maskedQuery(sourceFile)},
                                    {u"status", status},
                                    {u"tokens", textOf(tokens)},
                                    {u"numOfPages", textOf(numOfPages)},
                                    {u"fileToken", masked(fileToken)}});
}

} // namespace vesparo
