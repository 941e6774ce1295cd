#pragma once

#include "presentation/components/alert_dialog_frame.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

class QLineEdit;

namespace vesparo {

// Told when no browser took an address that is the only way on (the payment page, the billing portal):
// the user still gets there by copying the address into a browser of their own. A web address is shown
// in a read-only field with a button that copies it, and so is the recipient of a mail address that no
// mail program took (under a title of its own); anything else is not shown.
class AddressNotOpenedDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressNotOpenedDialog)
public:
    AddressNotOpenedDialog(const QString &message, const QUrl &address, QWidget *parent = nullptr);
    ~AddressNotOpenedDialog() override;

    QString message() const { return m_message; }
    // Null when the address was not one to show.
    QLineEdit *addressField() const { return m_address; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *okButton() const { return m_ok; }

private:
    QString m_message;
    QLineEdit *m_address = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_ok = nullptr;
};

// What the user reads when `address` did not open and the caller has no words of its own.
QString addressNotOpenedMessage(const QUrl &address);
// The recipient of a mail address ("mailto:help@x.com" gives "help@x.com"), empty when it has none.
QString mailRecipient(const QUrl &address);

// Shows the dialog over `context`'s window; resumes when it is closed.
QCoro::Task<> showAddressNotOpened(QWidget *context, const QString &message, const QUrl &address);

} // namespace vesparo
