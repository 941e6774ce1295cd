/*
 * Builds a two-level listing from JSON, folders first and then the files in each, and writes it
 * back the same way. GetCaseFilesResponse::fromMap hands CaseFilesResponse::fromMap on as the
 * folder parser, which in turn relies on FileResponse::fromMap for its files.
 */
#include "data/models/response/get_case_files_response/get_case_files_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CaseFilesResponse CaseFilesResponse::fromMap(const QJsonObject &map)
{
    // path and id share a type and are set by position, so keep path first.
    return {json::optString(map, u"path"_s), json::optString(map, u"id"_s),
            json::optList<FileResponse>(map, u"files"_s, &FileResponse::fromMap)};
}

JsonMap CaseFilesResponse::toMap() const
{
    return {{u"path"_s, path}, {u"id"_s, id}, {u"files"_s, JsonValue(files)}};
}

QString CaseFilesResponse::toString() const
{
    return textForm(u"CaseFilesResponse",
                    {{u"path", textOf(path)}, {u"id", textOf(id)}, {u"files", textOf(files)}});
}

GetCaseFilesResponse GetCaseFilesResponse::fromMap(const QJsonObject &map)
{
    return {json::optList<CaseFilesResponse>(map, u"folders"_s, &CaseFilesResponse::fromMap)};
}

JsonMap GetCaseFilesResponse::toMap() const { return {{u"folders"_s, JsonValue(folders)}}; }

QString GetCaseFilesResponse::toString() const
{
    return textForm(u"GetCaseFilesResponse", {{u"folders", textOf(folders)}});
}

} // namespace vesparo
