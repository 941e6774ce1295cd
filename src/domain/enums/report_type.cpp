/*
 * Looks up a report type's display name and icon in one fixed table. Both getters share find, and
 * each picks its own fallback when the key has no row.
 */
#include "domain/enums/report_type.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

struct TypeInfo {
    QStringView key;
    QStringView name;
    QStringView icon;
};

// The views point at string literals, so they stay valid for the whole run. A new report type
// needs one row here.
constexpr TypeInfo kTypes[] = {
    {u"va", u"Veteran Disability", u"military_tech"},
    {u"ssdi", u"Social Security Disability", u"healing"},
    {u"mt", u"Mass Tort", u"medication_liquid"},
    {u"pi", u"Personal Injury", u"personal_injury"},
    {u"medical", u"Medical Service", u"history_edu"},
    {u"medmal", u"Medical Malpractice", u"health_and_safety"},
};

const TypeInfo *find(const QString &key)
{
    for (const auto &type : kTypes) {
        // Case counts: "va" finds the first row, "VA" finds none.
        if (type.key == key)
            return &type;
    }
    return nullptr;
}

} // namespace

QString getReportTypeName(const QString &reportType)
{
    const auto *type = find(reportType);
    return type ? type->name.toString() : QString();
}

QString getReportTypeIcon(const QString &reportType)
{
    const auto *type = find(reportType);
    return type ? type->icon.toString() : u"error"_s;
}

} // namespace vesparo
