/*
 * Creates, reads, lists and deletes cases, and manages who has permissions on them. One case lives
 * under the singular /case/ path and the list under /cases. Permission calls extend the path of a
 * single case: the bare /permissions path is read or posted to, and an added permission id selects
 * one entry to change or remove. Calls that change permissions return no value, so a caller
 * reloads them with getCasePermissions.
 */
#include "data/datasources/remote/api/api_provider_impl.h"

#include "data/datasources/remote/api/api_impl_support.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/models/request/share_case_request/share_case_request.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/response/create_case_response/create_case_response.h"
#include "data/models/response/get_case_list_response/case_list_response.h"
#include "data/models/response/get_case_list_response/get_case_list_response.h"
#include "data/models/response/get_case_permissions_response/get_case_permissions_response.h"

namespace vesparo {

using namespace Qt::StringLiterals;
using namespace api_impl;

// Cases

QCoro::Task<CreateCaseResponse> ApiProviderImpl::createCase(CreateCaseRequest request, QString userId)
{
    const auto reply = co_await httpPost(users(userId) + u"/case"_s, request.toMap());
    co_return parse<CreateCaseResponse>(reply, "createCase");
}

// Shares its response type with createCase, so a field changed in that type affects both the
// creation reply and later reads.
QCoro::Task<CreateCaseResponse> ApiProviderImpl::getCase(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId));
    co_return parse<CreateCaseResponse>(reply, "getCase");
}

QCoro::Task<> ApiProviderImpl::deleteCase(QString caseId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId));
}

QCoro::Task<QList<CaseListResponse>> ApiProviderImpl::getCaseList(QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/cases"_s);
    // A reply without a cases field becomes an empty list, so callers need no null check but
    // cannot tell a missing field from a user with no cases.
    co_return parse<GetCaseListResponse>(reply, "getCaseList").cases.value_or(QList<CaseListResponse>{});
}

QCoro::Task<GetCasePermissionsResponse> ApiProviderImpl::getCasePermissions(QString caseId, QString userId)
{
    const auto reply = co_await httpGet(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions"_s);
    co_return parse<GetCasePermissionsResponse>(reply, "getCasePermissions");
}

// Posts to the same path getCasePermissions reads; no permission id is given because the entry is
// described in the body.
QCoro::Task<> ApiProviderImpl::shareCase(QString caseId, ShareCaseRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions"_s, request.toMap());
}

// caseId and permissionId are both QString and sit side by side, so a swap compiles but addresses
// another entry. Case c1 and permission p1 give /case/c1/permissions/p1.
QCoro::Task<> ApiProviderImpl::updateCasePermissionById(QString caseId, QString permissionId,
                                                        UpdateCasePermissionRequest request, QString userId)
{
    co_await httpPost(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions/"_s + seg(permissionId),
                      request.toMap());
}

QCoro::Task<> ApiProviderImpl::deleteCasePermissionById(QString caseId, QString permissionId, QString userId)
{
    co_await httpDelete(users(userId) + u"/case/"_s + seg(caseId) + u"/permissions/"_s + seg(permissionId));
}

} // namespace vesparo
