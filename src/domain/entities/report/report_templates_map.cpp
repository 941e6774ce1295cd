/*
 * Groups templates by report type in a list of pairs searched from the front, because the order of
 * the types must be kept and a hash would lose it. Types stay unique as long as entries are added
 * through append.
 */
#include "domain/entities/report/report_templates_map.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReportTemplatesMap ReportTemplatesMap::withMainTypes()
{
    ReportTemplatesMap map;
    for (const auto &type : {u"medical"_s, u"medmal"_s, u"pi"_s, u"ssdi"_s, u"va"_s})
        map.m_entries.push_back({type, {}});
    return map;
}

QList<QString> ReportTemplatesMap::keys() const
{
    QList<QString> out;
    for (const auto &entry : m_entries)
        out.push_back(entry.first);
    return out;
}

bool ReportTemplatesMap::contains(const QString &type) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == type)
            return true;
    }
    return false;
}

// Returns the list by value, so changing the result leaves the map untouched.
QList<ReportTemplate> ReportTemplatesMap::value(const QString &type) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == type)
            return entry.second;
    }
    return {};
}

// A sixth type added after withMainTypes lands behind the five.
void ReportTemplatesMap::append(const ReportTemplate &reportTemplate)
{
    for (auto &entry : m_entries) {
        if (entry.first == reportTemplate.reportType) {
            entry.second.push_back(reportTemplate);
            return;
        }
    }
    m_entries.push_back({reportTemplate.reportType, {reportTemplate}});
}

std::optional<ReportTemplate> ReportTemplatesMap::firstTemplate() const
{
    // Types with empty lists are skipped: with only "pi" filled, its first template is returned.
    for (const auto &entry : m_entries) {
        if (!entry.second.isEmpty())
            return entry.second.first();
    }
    return std::nullopt;
}

} // namespace vesparo
