/*
 * Keeps a tab bar and the current route in step without letting them drive each other in a loop. A
 * route change enters through routeChanged, which records the case id and selects the matching tab
 * under the m_followingRoute flag; a user's pick enters through onTabPicked, which defers to
 * goToPickedTab, and that sends the router to the new path. The static path helpers serve both
 * directions. The constructor also builds the repositories and blocs that the pages share, and the
 * destructor closes the blocs.
 */
#include "presentation/home/case_detail/case_detail_shell.h"

#include "bloc/contact_info/contact_info_bloc.h"
#include "bloc/documents/documents_bloc.h"
#include "bloc/reports/reports_bloc.h"
#include "data/repositories/contact_info_repository.h"
#include "data/repositories/reports_repository.h"
#include "route/app_router.h"

#include <QFrame>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

const QStringList &CaseDetailShell::tabLabels()
{
    static const QStringList labels{u"Documents"_s, u"Reports"_s, u"Contact"_s};
    return labels;
}

const QStringList &CaseDetailShell::tabSegments()
{
    // The order must match the Tab enum as well as tabLabels, because tabForPath casts an index in
    // this list straight to a Tab.
    static const QStringList segments{u"documents"_s, u"reports"_s, u"contact"_s};
    return segments;
}

QString CaseDetailShell::pageSegment(const QString &path)
{
    // Skipping empty parts drops the piece before the leading slash: "/home/cases/42/reports"
    // gives home, cases, 42, reports, so index 3 is the page. "/home/cases/42" has only three
    // parts and yields an empty string.
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    return segments.size() >= 4 ? segments.at(3) : QString();
}

std::optional<CaseDetailShell::Tab> CaseDetailShell::tabForPath(const QString &path)
{
    // An empty or unknown segment is not in the list, so indexOf gives -1 and no tab is named.
    const qsizetype index = tabSegments().indexOf(pageSegment(path));
    if (index < 0)
        return std::nullopt;
    return static_cast<Tab>(index);
}

// Passes empty ReportsServices on, so the reports repository and bloc stay null in a shell made
// this way.
CaseDetailShell::CaseDetailShell(AppRouter &router, std::shared_ptr<AuthRepository> auth,
                                 std::shared_ptr<CaseApi> cases, std::shared_ptr<Clock> clock,
                                 std::shared_ptr<DocumentsRepository> documents, QWidget *parent)
    : CaseDetailShell(router, std::move(auth), std::move(cases), std::move(clock), std::move(documents),
                      ReportsServices{}, parent)
{}

// The initializers run in the order the members are declared, and that order matters: auth is
// copied into the contact repository first and moved into the contact bloc after it. Swapping the
// two members would hand the repository an emptied pointer.
CaseDetailShell::CaseDetailShell(AppRouter &router, std::shared_ptr<AuthRepository> auth,
                                 std::shared_ptr<CaseApi> cases, std::shared_ptr<Clock> clock,
                                 std::shared_ptr<DocumentsRepository> documents, ReportsServices reports,
                                 QWidget *parent)
    : RouteShell(parent)
    , m_router(router)
    , m_tabs(new QTabBar(this))
    , m_pageLayout(nullptr)
    // Made with the shell, not on first use, so that every page finds them.
    , m_contactInfoRepository(std::make_shared<ContactInfoRepository>(auth, std::move(cases)))
    , m_contactInfoBloc(ContactInfoBloc::create<ContactInfoBloc>(std::move(auth), m_contactInfoRepository,
                                                                 std::move(clock)))
    , m_documentsRepository(std::move(documents))
    , m_documentsBloc(DocumentsBloc::create<DocumentsBloc>(m_documentsRepository))
{
    if (reports.api) {
        m_reportsRepository =
            std::make_shared<ReportsRepository>(std::move(reports.api), std::move(reports.firebase));
        m_reportsBloc = ReportsBloc::create<ReportsBloc>(m_reportsRepository);
    }
    setObjectName(u"CaseDetailShell"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 0, 0, 0);
    column->setSpacing(0);

    m_tabs->setObjectName(u"caseTabs"_s);
    m_tabs->setProperty("variant", u"caseTabs"_s);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->setCursor(Qt::PointingHandCursor);
    for (const QString &label : tabLabels())
        m_tabs->addTab(label);
    m_tabs->setCurrentIndex(documentsTab);
    column->addWidget(m_tabs, 0, Qt::AlignLeft);

    auto *divider = new QFrame(this);
    divider->setProperty("variant", u"divider"_s);
    column->addWidget(divider);

    auto *pageArea = new QWidget(this);
    m_pageLayout = new QVBoxLayout(pageArea);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    column->addWidget(pageArea, 1);

    // Connected last, because adding the first tab makes it current and emits currentChanged,
    // which would otherwise schedule a navigation before any route has arrived.
    connect(m_tabs, &QTabBar::currentChanged, this, &CaseDetailShell::onTabPicked);
}

CaseDetailShell::~CaseDetailShell()
{
    // The pages' holders go with the shell; a handler still running finishes on its own.
    m_contactInfoBloc->close();
    m_documentsBloc->close();
    if (m_reportsBloc)
        m_reportsBloc->close();
}

QVBoxLayout *CaseDetailShell::contentLayout() { return m_pageLayout; }

void CaseDetailShell::routeChanged(const RouteMatch &match)
{
    const QString caseId = match.param(u"caseId"_s);
    // The id starts empty, so the first route with a case id emits too. The member is set before
    // the signal, so a slot that calls caseId() already reads the new case.
    if (caseId != m_caseId) {
        m_caseId = caseId;
        Q_EMIT caseIdChanged(m_caseId);
    }
    const auto tab = tabForPath(match.location.path);
    if (!tab || *tab == m_tabs->currentIndex())
        return;
    // The route already shows this tab's page: selecting it must not navigate again.
    m_followingRoute = true;
    // currentChanged is emitted inside this call, so onTabPicked runs while the flag is still set
    // and returns early.
    m_tabs->setCurrentIndex(*tab);
    m_followingRoute = false;
}

void CaseDetailShell::onTabPicked(int index)
{
    if (m_followingRoute || index < 0)
        return;
    // After the click has been handled, so that the navigation never runs inside the tab bar's own event.
    QTimer::singleShot(0, this, &CaseDetailShell::goToPickedTab);
}

void CaseDetailShell::goToPickedTab()
{
    // Read when the timer fires, not when the tab was picked, so several quick picks all resolve
    // to the last one.
    const int index = m_tabs->currentIndex();
    if (index < 0 || index >= tabSegments().size())
        return;
    // Only while the location is still on a case page: a navigation elsewhere is about to drop the shell.
    if (!m_router.hasLocation() || m_router.current().route->shell != ShellKind::caseDetail)
        return;
    const QString segment = tabSegments().at(index);
    // Picking another tab and returning before the timer fires ends here without a navigation.
    if (segment == pageSegment(m_router.current().location.path))
        return;
    m_router.go(u"/home/cases/"_s + m_caseId + u'/' + segment);
}

} // namespace vesparo
