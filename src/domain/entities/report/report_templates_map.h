#pragma once

#include "domain/entities/report/report_template.h"

#include <QList>
#include <QString>

#include <utility>

namespace vesparo {

// Templates by report type, in a fixed order: the five main types first (also when empty), then any
// other type in the order its first template came in.
class ReportTemplatesMap {
public:
    using Entry = std::pair<QString, QList<ReportTemplate>>;

    // The five main types with empty lists.
    static ReportTemplatesMap withMainTypes();

    const QList<Entry> &entries() const { return m_entries; }
    QList<QString> keys() const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(const QString &type) const;
    // The type's templates; empty for an unknown type.
    QList<ReportTemplate> value(const QString &type) const;
    // Adds the type at the end when it is new.
    void append(const ReportTemplate &reportTemplate);
    // The first template of the first type that has one.
    std::optional<ReportTemplate> firstTemplate() const;

    bool operator==(const ReportTemplatesMap &) const = default;

private:
    QList<Entry> m_entries;
};

} // namespace vesparo
