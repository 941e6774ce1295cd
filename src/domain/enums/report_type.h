#pragma once

#include <QString>

namespace vesparo {

// Report types are text keys ("va", "ssdi", "mt", "pi", "medical", "medmal"), compared exactly.
// Any other key has the empty name and the "error" icon.
QString getReportTypeName(const QString &reportType);
// The name of the type's icon in the Material icon set.
QString getReportTypeIcon(const QString &reportType);

} // namespace vesparo
