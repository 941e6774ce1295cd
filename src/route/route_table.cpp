#include "route/route_table.h"

using namespace Qt::StringLiterals;

namespace vesparo {

const QList<RouteDef> &RouteTable::routes()
{
    using enum RouteId;
    static const QList<RouteDef> table = {
        {root, u"/"_s, u"root"_s, RouteShell::screen},
        {auth, u"/auth"_s, u"auth"_s, RouteShell::screen},
        {signup, u"/signup"_s, u"signup"_s, RouteShell::screen},
        {createReport, u"/create-report"_s, u"create-report"_s, RouteShell::screen},
        {login, u"/login"_s, u"login"_s, RouteShell::screen},
        {bindEmail, u"/bind_email"_s, u"bind_email"_s, RouteShell::screen},
        {bindEmailCheck, u"/bind_email_check"_s, u"bind_email_check"_s, RouteShell::screen},
        {home, u"/home"_s, u"home"_s, RouteShell::home},
        {cases, u"/home/cases"_s, {}, RouteShell::home},
        {caseRoot, u"/home/cases/:caseId"_s, {}, RouteShell::home},
        {caseDocuments, u"/home/cases/:caseId/documents"_s, {}, RouteShell::caseDetail},
        {caseReports, u"/home/cases/:caseId/reports"_s, {}, RouteShell::caseDetail},
        {reportDetail, u"/home/cases/:caseId/reports/:reportId"_s, u"reportDetail"_s, RouteShell::caseDetail},
        {caseContact, u"/home/cases/:caseId/contact"_s, {}, RouteShell::caseDetail},
        {documents, u"/home/documents"_s, {}, RouteShell::home},
        {research, u"/home/research"_s, {}, RouteShell::home},
        {groups, u"/home/groups"_s, {}, RouteShell::home},
        {organizations, u"/home/organizations"_s, {}, RouteShell::home},
        {subscription, u"/home/subscription"_s, {}, RouteShell::home},
        {restrict, u"/home/restrict"_s, {}, RouteShell::home},
        {resetEmail, u"/reset_email"_s, {}, RouteShell::screen},
        {resetName, u"/reset_name"_s, {}, RouteShell::screen},
        {catchAll, u"/:any(.*)"_s, {}, RouteShell::screen},
    };
    return table;
}

RouteMatch RouteTable::match(const RouteLocation &location)
{
    QString path = location.path;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const auto segments = QStringView(path).split(u'/');
    for (const auto &route : routes()) {
        if (route.id == RouteId::catchAll)
            break;
        const auto want = QStringView(route.pattern).split(u'/');
        if (want.size() != segments.size())
            continue;
        RouteMatch m{&route, location, {}};
        bool ok = true;
        for (qsizetype i = 0; i < want.size() && ok; ++i) {
            if (want[i].startsWith(u':')) {
                ok = !segments[i].isEmpty();
                m.params.insert(want[i].mid(1).toString(), segments[i].toString());
            } else {
                ok = want[i] == segments[i];
            }
        }
        if (ok)
            return m;
    }
    return RouteMatch{&routes().back(), location, {}};
}

QString RouteTable::pathOfName(const QString &name)
{
    for (const auto &route : routes()) {
        if (!route.name.isEmpty() && route.name == name)
            return route.pattern;
    }
    return {};
}

} // namespace vesparo
