/*
 * Judges an edit of access levels by comparing three copies of them: as opened, as chosen and as
 * stored. All three become wire names first, because the shared merge works on named fields. A
 * missing stored grant returns before any comparison; a conflict returns the merge's field names
 * and no levels.
 */
#include "bloc/case_permission/access_change.h"

#include "core/stale_copy.h"
#include "data/models/request/access_request/access_request.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

AccessRequest requestOf(const AccessEntity &access)
{
    return {nameOf(access.document), nameOf(access.report), nameOf(access.contact)};
}

} // namespace

AccessChange AccessChange::judge(const AccessEntity &base, const AccessEntity &mine,
                                 const std::optional<AccessEntity> &stored)
{
    if (!stored)
        return {std::nullopt, {}, true};
    const AccessRequest from = requestOf(base), to = requestOf(mine);
    // If only the report level differs between base and mine, this holds just "report", and the
    // other two are left to the stored grant.
    QStringList changedByUser;
    if (to.document != from.document)
        changedByUser << u"document"_s;
    if (to.report != from.report)
        changedByUser << u"report"_s;
    if (to.contact != from.contact)
        changedByUser << u"contact"_s;
    auto merged = stale_copy::mergeFields(from, to, requestOf(*stored), changedByUser);
    if (!merged.changed.isEmpty())
        return {std::nullopt, std::move(merged.changed), false};
    const AccessRequest &r = merged.record;
    return {AccessEntity{accessTypeFromName(r.document), accessTypeFromName(r.report),
                         accessTypeFromName(r.contact)},
            {},
            false};
}

} // namespace vesparo
