#pragma once

#include "presentation/components/alert_dialog_frame.h"

#include <functional>

namespace vesparo::build_report {

// The notice that the service could not generate the preview; "OK" runs `onOk`.
class PreviewFailedDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewFailedDialog)
public:
    explicit PreviewFailedDialog(std::function<void()> onOk, QWidget *parent = nullptr);
    ~PreviewFailedDialog() override;
    QPushButton *okButton() const { return m_ok; }

private:
    QPushButton *m_ok;
};

} // namespace vesparo::build_report
