#pragma once

#include "presentation/components/alert_dialog_frame.h"

namespace vesparo {

// A message with one "OK" button, which closes the route that shows it. Also the "Error" dialog.
class NoticeDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeDialog)
public:
    NoticeDialog(const QString &title, const QString &message, QWidget *parent = nullptr);
    ~NoticeDialog() override;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }

Q_SIGNALS:
    void okPressed();

private:
    QString m_title;
    QString m_message;
    QPushButton *m_ok;
};

} // namespace vesparo
