#pragma once

#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AccountApi;
class AuthRepository;

// Resolves invitation links and attaches invitations to the signed-in account. Stateless.
class BindEmailRepository {
public:
    BindEmailRepository(std::shared_ptr<AccountApi> api, std::shared_ptr<AuthRepository> auth);

    // The invitation behind a link's token; throws "Unable to get email from this token" when it names
    // no address.
    QCoro::Task<GetShareLinkInfoByTokenResponse> getShareLinkInfoByToken(QString token);
    // False, without a request, when nobody is signed in; throws "Failed to acquire email" when the
    // service refuses.
    QCoro::Task<bool> acquireEmail(QString token);

private:
    std::shared_ptr<AccountApi> m_api;
    std::shared_ptr<AuthRepository> m_auth;
};

} // namespace vesparo
