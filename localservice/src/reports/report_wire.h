/*
 * Declares the functions that turn report sections, reports and templates into the JSON sent to
 * clients.
 */
#pragma once

#include "store/service_data.h"

#include <QJsonObject>

namespace vesparo::local::wire {

QJsonObject section(const SectionRecord &section, qint64 sort, const QString &rootUrl);
QJsonObject report(const ReportRecord &report, const QString &rootUrl);
QJsonObject reportTemplate(const TemplateRecord &record, bool withData);

} // namespace vesparo::local::wire
