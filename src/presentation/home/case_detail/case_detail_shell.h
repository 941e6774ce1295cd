#pragma once

#include "route/route_shell.h"

#include <QStringList>

#include <memory>
#include <optional>

class QTabBar;

namespace vesparo {

class AppRouter;
class AuthRepository;
class CaseApi;
class Clock;
class ContactInfoBloc;
class ContactInfoRepository;
class DocumentsBloc;
class DocumentsRepository;
class FirebaseProvider;
class ReportApi;
class ReportsBloc;
class ReportsRepository;

// The frame around the pages of one case: the tabs "Documents", "Reports" and "Contact" above the page
// the route selects, kept in step with the route. It provides the case pages with one set of holders,
// made when the shell is made and kept while it is shown: moving from one case to another keeps the
// shell, its holders and what they hold (each page asks for the new case itself); leaving the case pages
// drops the shell and closes its holders.
class CaseDetailShell final : public RouteShell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseDetailShell)
public:
    enum Tab { documentsTab, reportsTab, contactTab };

    // The tabs' labels and the route segments they lead to, in tab order.
    static const QStringList &tabLabels();
    static const QStringList &tabSegments();
    // The page segment of a path ("home", "cases", the case id, then the page); empty when it has none.
    static QString pageSegment(const QString &path);
    // The tab a path names; none for a path that names no tab (it keeps the current one).
    static std::optional<Tab> tabForPath(const QString &path);

    // The gateway's reports part and the signed-in session feed the reports holder.
    struct ReportsServices {
        std::shared_ptr<ReportApi> api;
        std::shared_ptr<FirebaseProvider> firebase;
    };

    CaseDetailShell(AppRouter &router, std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseApi> cases,
                    std::shared_ptr<Clock> clock, std::shared_ptr<DocumentsRepository> documents,
                    QWidget *parent = nullptr);
    CaseDetailShell(AppRouter &router, std::shared_ptr<AuthRepository> auth, std::shared_ptr<CaseApi> cases,
                    std::shared_ptr<Clock> clock, std::shared_ptr<DocumentsRepository> documents,
                    ReportsServices reports, QWidget *parent = nullptr);
    ~CaseDetailShell() override;

    QString caseId() const { return m_caseId; }
    QTabBar *tabBar() const { return m_tabs; }

    // The holders of the case pages.
    const std::shared_ptr<ContactInfoRepository> &contactInfoRepository() const
    {
        return m_contactInfoRepository;
    }
    const std::shared_ptr<ContactInfoBloc> &contactInfoBloc() const { return m_contactInfoBloc; }
    const std::shared_ptr<DocumentsRepository> &documentsRepository() const { return m_documentsRepository; }
    const std::shared_ptr<DocumentsBloc> &documentsBloc() const { return m_documentsBloc; }
    // The case's reports and the build-report wizard's state; null without a reports gateway.
    const std::shared_ptr<ReportsRepository> &reportsRepository() const { return m_reportsRepository; }
    const std::shared_ptr<ReportsBloc> &reportsBloc() const { return m_reportsBloc; }

    void routeChanged(const RouteMatch &match) override;

Q_SIGNALS:
    // The route moved to a page of another case; the pages stay and follow.
    void caseIdChanged(const QString &caseId);

protected:
    QVBoxLayout *contentLayout() override;

private:
    void onTabPicked(int index);
    void goToPickedTab();

    AppRouter &m_router;
    QString m_caseId;
    QTabBar *m_tabs;
    QVBoxLayout *m_pageLayout;
    bool m_followingRoute = false;

    std::shared_ptr<ContactInfoRepository> m_contactInfoRepository;
    std::shared_ptr<ContactInfoBloc> m_contactInfoBloc;
    std::shared_ptr<DocumentsRepository> m_documentsRepository;
    std::shared_ptr<DocumentsBloc> m_documentsBloc;
    std::shared_ptr<ReportsRepository> m_reportsRepository;
    std::shared_ptr<ReportsBloc> m_reportsBloc;
};

} // namespace vesparo
