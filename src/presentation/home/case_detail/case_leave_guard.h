#pragma once

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

class AppRouter;
class AuthBloc;
class CaseDetailShell;
class UnsavedDrafts;
struct RouteMatch;

// Asks before the user leaves a case whose contact sheet has changes not saved, on screen or kept from
// another tab of the case: leaving drops the case's shell, and with it what was typed. "No" stays on the
// page; "Yes" lets the changes go and goes on. Moving between the tabs of the case asks nothing, nor does a
// sign-out (which the keeper of the changes handles). One per case shell, made with it.
class CaseLeaveGuard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseLeaveGuard)
public:
    static inline const QString kLeaveQuestion =
        QStringLiteral("Your changes to the Contact Information are not saved. Do you want to leave and "
                       "discard them?");

    CaseLeaveGuard(CaseDetailShell *shell, AppRouter &router, std::shared_ptr<AuthBloc> auth,
                   std::shared_ptr<UnsavedDrafts> drafts);
    ~CaseLeaveGuard() override;

    bool isAsking() const { return m_asking; }

private:
    bool allows(const RouteMatch &next);
    bool hasUnsavedChanges() const;
    QCoro::Task<> askToLeave(QString location);

    QPointer<CaseDetailShell> m_shell;
    AppRouter &m_router;
    std::shared_ptr<AuthBloc> m_auth;
    std::shared_ptr<UnsavedDrafts> m_drafts;
    bool m_asking = false;
};

} // namespace vesparo
