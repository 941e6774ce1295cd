/*
 * Sets out the operations on single cases and on the grants of one case, as tasks to be awaited.
 * Every call names the acting user last, and the grant calls also need the case id, unlike the
 * grants over all cases in TeamApi.
 */
#pragma once

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace vesparo {

struct CaseListResponse;
struct CreateCaseRequest;
struct CreateCaseResponse;
struct GetCasePermissionsResponse;
struct ShareCaseRequest;
struct UpdateCasePermissionRequest;

// Cases and the grants of one case.
class CaseApi {
public:
    // Virtual so that an implementation can be destroyed through a CaseApi pointer.
    virtual ~CaseApi() = default;

    virtual QCoro::Task<CreateCaseResponse> createCase(CreateCaseRequest request, QString userId) = 0;
    // Gives the same type as createCase, so one code path can handle a new and a loaded case.
    virtual QCoro::Task<CreateCaseResponse> getCase(QString caseId, QString userId) = 0;
    virtual QCoro::Task<> deleteCase(QString caseId, QString userId) = 0;
    // The reply's list; empty when it has none.
    virtual QCoro::Task<QList<CaseListResponse>> getCaseList(QString userId) = 0;
    virtual QCoro::Task<GetCasePermissionsResponse> getCasePermissions(QString caseId, QString userId) = 0;
    virtual QCoro::Task<> shareCase(QString caseId, ShareCaseRequest request, QString userId) = 0;
    // Needs both ids: the permission is addressed within its case.
    virtual QCoro::Task<> updateCasePermissionById(QString caseId, QString permissionId,
                                                   UpdateCasePermissionRequest request, QString userId) = 0;
    virtual QCoro::Task<> deleteCasePermissionById(QString caseId, QString permissionId, QString userId) = 0;
};

} // namespace vesparo
