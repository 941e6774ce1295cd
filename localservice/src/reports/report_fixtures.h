#pragma once

#include "reports/report_records.h"

namespace vesparo::local {

// The public, read-only report templates, one per report type. No operation of the client changes them.
QList<TemplateRecord> publicTemplates();

} // namespace vesparo::local
