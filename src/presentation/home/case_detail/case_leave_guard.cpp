/*
 * Holds back a navigation that would lose unsaved contact changes until the user has answered. The
 * constructor registers allows as the router's leave check; it must answer at once, so it refuses
 * the navigation and starts askToLeave, which repeats it after a "Yes".
 */
#include "presentation/home/case_detail/case_leave_guard.h"

#include "bloc/auth/auth_bloc.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/content_area/contact/contact_management.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "route/app_router.h"

using namespace Qt::StringLiterals;

namespace vesparo {

CaseLeaveGuard::CaseLeaveGuard(CaseDetailShell *shell, AppRouter &router, std::shared_ptr<AuthBloc> auth,
                               std::shared_ptr<UnsavedDrafts> drafts)
    : QObject(shell)
    , m_shell(shell)
    , m_router(router)
    , m_auth(std::move(auth))
    , m_drafts(std::move(drafts))
{
    m_router.setLeaveCheck(this, [this](const RouteMatch &next) { return allows(next); });
}

CaseLeaveGuard::~CaseLeaveGuard() = default;

bool CaseLeaveGuard::hasUnsavedChanges() const
{
    if (!m_shell)
        return false;
    // The sheet on screen is looked at first; without one, or with an unchanged one, the kept
    // draft of this case decides.
    if (auto *page = m_shell->findChild<ContactManagement *>(); page && page->hasUnsavedChanges())
        return true;
    return m_drafts && m_drafts->hasContact(m_shell->caseId());
}

bool CaseLeaveGuard::allows(const RouteMatch &next)
{
    // Signed out (as asked, or by a refused session) the changes are the keeper's to keep or drop.
    if (!m_shell || !std::holds_alternative<AuthLoggedInState>(m_auth->state()))
        return true;
    if (next.route && next.route->shell == ShellKind::caseDetail &&
        next.param(u"caseId"_s) == m_shell->caseId())
        return true;
    if (!hasUnsavedChanges())
        return true;
    // While the question is open, a further navigation is refused as well, but its target is not
    // remembered: "Yes" leads to the first one.
    if (!m_asking)
        askToLeave(next.location.toString());
    return false;
}

QCoro::Task<> CaseLeaveGuard::askToLeave(QString location)
{
    // The guard can be destroyed while the dialog is open, so after the co_await members are
    // reached only through this pointer. The location is taken by value for the same reason: it
    // must outlive the caller.
    QPointer<CaseLeaveGuard> self(this);
    m_asking = true;
    const bool leave = co_await confirm(m_shell, kLeaveQuestion);
    if (!self)
        co_return;
    self->m_asking = false;
    if (!leave || !self->m_shell)
        co_return;
    // Both sources that hasUnsavedChanges reads are cleared before go, or the leave check could
    // ask again.
    if (auto *page = self->m_shell->findChild<ContactManagement *>())
        page->discardChanges();
    if (self->m_drafts)
        self->m_drafts->dropContact(self->m_shell->caseId());
    self->m_router.go(location);
}

} // namespace vesparo
