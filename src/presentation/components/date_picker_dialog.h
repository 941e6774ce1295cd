#pragma once

#include "presentation/components/alert_dialog_frame.h"

#include <QDate>
#include <qcoro/qcorotask.h>

#include <optional>

class QCalendarWidget;
class QLabel;

namespace vesparo {

// A calendar to pick one day between `first` and `last`, with "Cancel" and "OK". Shown in the window's
// overlay; its route closes with the picked date, or with nothing when cancelled or dismissed.
class DatePickerDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePickerDialog)
public:
    // `initial` outside the range starts the calendar at the nearest end of it.
    DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);
    ~DatePickerDialog() override;

    QCalendarWidget *calendar() const { return m_calendar; }
    // The picked day as a headline ("Tue, Mar 14").
    QLabel *headline() const { return m_headline; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void followPage(int year, int month);
    void showSelection();

    QLabel *m_headline;
    QCalendarWidget *m_calendar;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};

// Shows a `DatePickerDialog` over `context`'s window; the picked date, or nothing.
QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first, QDate last);

} // namespace vesparo
