#pragma once

#include <memory>

class QObject;

namespace vesparo {

class AppScope;
class PageRegistry;
class ReportDetailBloc;
struct PageContext;

// Gives a case shell its report detail repository and state holder, made now and closed with the shell.
void attachReportDetailHolder(QObject *shell, const AppScope &scope);
// The report detail holder of the page's case shell (made on first use when the shell has none).
std::shared_ptr<ReportDetailBloc> reportDetailBloc(const PageContext &context);

// The report page of a case: "/home/cases/:caseId/reports/:reportId".
void addReportDetailPages(PageRegistry &pages);

} // namespace vesparo
