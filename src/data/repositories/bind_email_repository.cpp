/*
 * Looks up the invitation behind a link token and claims it for the signed-in user. The lookup
 * asks for no user, while the claim reads the user id first and stops without one.
 */
#include "data/repositories/bind_email_repository.h"

#include "core/message_error.h"
#include "data/datasources/remote/api/account_api.h"
#include "data/models/request/acquire_email_request/acquire_email_request.h"
#include "data/repositories/auth_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

BindEmailRepository::BindEmailRepository(std::shared_ptr<AccountApi> api,
                                         std::shared_ptr<AuthRepository> auth)
    : m_api(std::move(api))
    , m_auth(std::move(auth))
{}

QCoro::Task<GetShareLinkInfoByTokenResponse> BindEmailRepository::getShareLinkInfoByToken(QString token)
{
    auto details = co_await m_api->getShareLinkInfoByToken(std::move(token));
    if (!details.email)
        throw MessageError(u"Unable to get email from this token"_s);
    co_return details;
}

QCoro::Task<bool> BindEmailRepository::acquireEmail(QString token)
{
    // Read once, before the request; the same id is used for the whole call.
    const auto userId = m_auth->getCurrentUserId();
    if (!userId)
        co_return false;
    AcquireEmailRequest request{std::move(token)}; // a named local: see UserSettingsRepository
    co_await m_api->acquireEmail(std::move(request), *userId);
    // Reached only if the call above did not throw. False therefore means no user, and a failed
    // request arrives as an exception.
    co_return true;
}

} // namespace vesparo
