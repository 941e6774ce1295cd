#pragma once

#include <QString>

namespace vesparo {

// Where the "Error" dialog comes from: the window installs one once it can show dialogs.
class ErrorPresenter {
public:
    virtual ~ErrorPresenter() = default;
    virtual void showError(const QString &message) = 0;
};

} // namespace vesparo
