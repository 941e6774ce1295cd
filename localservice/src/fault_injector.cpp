/*
 * Faults are kept in injection order; a request that matches one uses up one of its plays, and the
 * last play removes it from the queue.
 */
#include "fault_injector.h"

#include <QStringList>

namespace vesparo::local {

void FaultInjector::inject(Fault fault)
{
    // take counts down only after a match, so a count of 0 would still play once.
    if (fault.count > 0)
        m_faults.append(std::move(fault));
}

std::optional<Fault> FaultInjector::take(const QByteArray &method, const QString &path)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if (!fault.method.isEmpty() && fault.method != method)
            continue;
        if (!matches(fault.path, path))
            continue;
        // Copied first, since removeAt destroys the entry that fault refers to.
        Fault played = fault;
        if (--fault.count <= 0)
            m_faults.removeAt(i);
        return played;
    }
    return std::nullopt;
}

int FaultInjector::pending() const
{
    int n = 0;
    for (const auto &fault : m_faults)
        n += fault.count;
    return n;
}

bool FaultInjector::matches(const QString &pattern, const QString &path)
{
    const QStringList want = pattern.split(u'/');
    const QStringList have = path.split(u'/');
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i] == QLatin1String("*") && i == want.size() - 1)
            return true;
        if (i >= have.size())
            return false;
        const bool wildcard = want[i].startsWith(u'{') && want[i].endsWith(u'}');
        if (!wildcard && want[i] != have[i])
            return false;
    }
    return want.size() == have.size();
}

} // namespace vesparo::local
