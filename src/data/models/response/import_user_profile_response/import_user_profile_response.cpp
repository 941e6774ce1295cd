/*
 * Converts the answer of a profile import between a flat JSON object and nine optional texts, and
 * renders it as text. Ids and names of the organization, case and folder stay side by side in one
 * record and are not grouped into nested ones.
 */
#include "data/models/response/import_user_profile_response/import_user_profile_response.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ImportUserProfileResponse ImportUserProfileResponse::fromMap(const QJsonObject &map)
{
    // Filled by position from nine values of one type, so the order must stay that of the header.
    // Exchanging `case_id` and `case_name`, for example, would compile and put a name where
    // callers expect an id.
    return {json::optString(map, u"status"_s),
            json::optString(map, u"user_id"_s),
            json::optString(map, u"profile_id"_s),
            json::optString(map, u"organization_id"_s),
            json::optString(map, u"organization_name"_s),
            json::optString(map, u"case_id"_s),
            json::optString(map, u"case_name"_s),
            json::optString(map, u"folder_id"_s),
            json::optString(map, u"folder_name"_s)};
}

JsonMap ImportUserProfileResponse::toMap() const
{
    // These keys must stay equal to the ones read in `fromMap`; `toJson` also takes its keys from
    // here.
    return {{u"status"_s, status},
            {u"user_id"_s, userId},
            {u"profile_id"_s, profileId},
            {u"organization_id"_s, organizationId},
            {u"organization_name"_s, organizationName},
            {u"case_id"_s, caseId},
            {u"case_name"_s, caseName},
            {u"folder_id"_s, folderId},
            {u"folder_name"_s, folderName}};
}

QString ImportUserProfileResponse::toString() const
{
    return textForm(u"ImportUserProfileResponse", {{u"status", textOf(status)},
                                                   {u"userId", textOf(userId)},
                                                   {u"profileId", textOf(profileId)},
                                                   {u"organizationId", textOf(organizationId)},
                                                   {u"organizationName", textOf(organizationName)},
                                                   {u"caseId", textOf(caseId)},
                                                   {u"caseName", textOf(caseName)},
                                                   {u"folderId", textOf(folderId)},
                                                   {u"folderName", textOf(folderName)}});
}

} // namespace vesparo
