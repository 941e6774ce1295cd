#pragma once

#include "presentation/components/alert_dialog_frame.h"

#include <functional>

namespace vesparo {

// A yes-or-no question under a warning icon. It never closes itself: the callbacks decide (as a rule
// "No" only closes it, "Yes" acts and then closes it). Closing it any other way runs neither.
class WarningDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WarningDialog)
public:
    WarningDialog(const QString &message, std::function<void()> onNo, std::function<void()> onYes,
                  QWidget *parent = nullptr);
    ~WarningDialog() override;

    QString message() const { return m_message; }
    QPushButton *noButton() const { return m_no; }
    QPushButton *yesButton() const { return m_yes; }

private:
    QString m_message;
    QPushButton *m_no;
    QPushButton *m_yes;
};

} // namespace vesparo
