#pragma once

#include "data/datasources/remote/api/account_api.h"
#include "data/datasources/remote/api/app_meta_api.h"
#include "data/datasources/remote/api/billing_api.h"
#include "data/datasources/remote/api/case_api.h"
#include "data/datasources/remote/api/chat_api.h"
#include "data/datasources/remote/api/document_api.h"
#include "data/datasources/remote/api/report_api.h"
#include "data/datasources/remote/api/signup_api.h"
#include "data/datasources/remote/api/team_api.h"

namespace vesparo {

// One operation per endpoint of the service, grouped by feature. A repository takes the feature
// interfaces it calls, so that a record's change recompiles its own feature and not every user of the
// gateway; the feature headers only name their records, so a caller includes the records it reads.
//
// The user id of a user-scoped path is always an argument: callers take it from the held session; the
// gateway never reads the session itself. Errors of the HTTP clients pass through unchanged; a reply of
// the wrong shape fails with `JsonTypeError`; the texts of the "failed" and envelope rules come as
// `MessageError`; an argument that would leave its endpoint fails with `UnsafePathError` before anything
// is sent.
class ApiProvider : public SignupApi,
                    public AccountApi,
                    public CaseApi,
                    public DocumentApi,
                    public ReportApi,
                    public ChatApi,
                    public TeamApi,
                    public AppMetaApi,
                    public BillingApi {
public:
    ~ApiProvider() override = default;
};

} // namespace vesparo
