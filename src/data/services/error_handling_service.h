#pragma once

#include "data/services/error_presenter.h"

#include <QString>

#include <exception>
#include <memory>

namespace vesparo {

class DioException;

// Turns any error into the text the user reads, and shows HTTP failures and thrown texts in the
// "Error" dialog. Until a presenter is installed (no window yet) nothing is shown.
class ErrorHandlingService {
public:
    QString getErrorMsg(const std::exception_ptr &error) const;
    static QString dioErrorMsg(const DioException &error);

    // A failure because the identity service refused the session: the sign-out that follows tells the
    // user, so no "Error" dialog is shown for it (it would stay over the sign-in page).
    static bool isRefusedSession(const std::exception_ptr &error);

    // Not awaited: the dialog stays open on its own while the caller goes on.
    void handleError(const std::exception_ptr &error) const;

    // Held weakly: the window that owns the presenter decides how long it lives.
    void setPresenter(std::weak_ptr<ErrorPresenter> presenter) { m_presenter = std::move(presenter); }

private:
    std::weak_ptr<ErrorPresenter> m_presenter;
};

} // namespace vesparo
