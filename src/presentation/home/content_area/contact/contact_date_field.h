#pragma once

#include "presentation/home/content_area/contact/contact_field.h"

#include <QDate>

#include <optional>

class QLineEdit;

namespace vesparo {

// A date as "yyyy-MM-dd". It is not typed: the calendar button at its end (or Enter, Space or F4 on
// the field) asks for the date picker, and a picked date replaces the text.
class ContactDateField final : public ContactField {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactDateField)
public:
    static inline const QString kFormat = QStringLiteral("yyyy-MM-dd");

    explicit ContactDateField(const QString &label, QWidget *parent = nullptr);
    ~ContactDateField() override;

    QString text() const override;
    void setText(const QString &text) override;
    // The text read as a date; none when it is empty or no date.
    std::optional<QDate> date() const;
    // Writes a picked date; the same date as now leaves the field as it is.
    void setPickedDate(const QDate &date);

    QLineEdit *lineEdit() const { return m_edit; }
    QAction *calendarAction() const { return m_calendar; }

Q_SIGNALS:
    void pickRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QAction *m_calendar;
};

} // namespace vesparo
