#include "route/route_table.h"

using namespace Qt::StringLiterals;

namespace vesparo {

const QList<RouteDef> &RouteTable::routes()
{
    using enum RouteId;
    static const QList<RouteDef> table = {
        {root, u"/"_s, u"root"_s, ShellKind::screen},
        {auth, u"/auth"_s, u"auth"_s, ShellKind::screen},
        {signup, u"/signup"_s, u"signup"_s, ShellKind::screen},
        {createReport, u"/create-report"_s, u"create-report"_s, ShellKind::screen},
        {login, u"/login"_s, u"login"_s, ShellKind::screen},
        {bindEmail, u"/bind_email"_s, u"bind_email"_s, ShellKind::screen},
        {bindEmailCheck, u"/bind_email_check"_s, u"bind_email_check"_s, ShellKind::screen},
        {home, u"/home"_s, u"home"_s, ShellKind::home},
        {cases, u"/home/cases"_s, {}, ShellKind::home},
        {caseRoot, u"/home/cases/:caseId"_s, {}, ShellKind::home},
        {caseDocuments, u"/home/cases/:caseId/documents"_s, {}, ShellKind::caseDetail},
        {caseReports, u"/home/cases/:caseId/reports"_s, {}, ShellKind::caseDetail},
        {reportDetail, u"/home/cases/:caseId/reports/:reportId"_s, u"reportDetail"_s, ShellKind::caseDetail},
        {caseContact, u"/home/cases/:caseId/contact"_s, {}, ShellKind::caseDetail},
        {documents, u"/home/documents"_s, {}, ShellKind::home},
        {research, u"/home/research"_s, {}, ShellKind::home},
        {groups, u"/home/groups"_s, {}, ShellKind::home},
        {organizations, u"/home/organizations"_s, {}, ShellKind::home},
        {subscription, u"/home/subscription"_s, {}, ShellKind::home},
        {restrict, u"/home/restrict"_s, {}, ShellKind::home},
        {resetEmail, u"/reset_email"_s, {}, ShellKind::screen},
        {resetName, u"/reset_name"_s, {}, ShellKind::screen},
        {catchAll, u"/:any(.*)"_s, {}, ShellKind::screen},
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
