#pragma once

#include "presentation/components/alert_dialog_frame.h"

#include <functional>

class QLineEdit;

namespace vesparo {

class OverlayRoute;

// Asks for the SMS code. "Submit" hands the field's text, as typed and possibly empty, to `onSubmit`
// and closes the window; "Cancel" only closes it. A new code is asked for from the sign-in form.
class SmsCodeWindow final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmsCodeWindow)
public:
    explicit SmsCodeWindow(std::function<void(const QString &)> onSubmit, QWidget *parent = nullptr);
    ~SmsCodeWindow() override;

    // Shows the window over `context`'s window; a tap outside does not close it.
    static OverlayRoute *open(QWidget *context, std::function<void(const QString &)> onSubmit);

    QLineEdit *codeField() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *submitButton() const { return m_submit; }

private:
    void closeRoute();

    std::function<void(const QString &)> m_onSubmit;
    QLineEdit *m_field;
    QPushButton *m_cancel;
    QPushButton *m_submit;
};

} // namespace vesparo
