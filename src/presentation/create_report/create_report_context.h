#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace vesparo {

class AppRouter;
class CreateReportBloc;
class ErrorHandlingService;
class UserEventBloc;

// Opens the file dialog over `context` for several files and hands the chosen paths to `done`; a
// cancelled dialog calls nothing. The dialog runs apart: this returns at once.
using FirstReportFilePicker =
    std::function<void(QWidget *context, std::function<void(const QStringList &paths)> done)>;

// What every page of the first-report flow works with.
struct CreateReportContext {
    AppRouter &router;
    std::shared_ptr<CreateReportBloc> bloc;
    // Usage events; none in views tested without them.
    std::shared_ptr<UserEventBloc> events;
    std::shared_ptr<ErrorHandlingService> errors;
    FirstReportFilePicker pickFiles;

    // Records a usage event with the current route's path as its page.
    void track(const QString &eventName) const;
};

// The platform's file dialog, non-blocking, limited to the flow's kinds.
FirstReportFilePicker systemFirstReportFilePicker();

} // namespace vesparo
