/*
 * Holds a date as the text of a read-only line edit and leaves the picking to whoever listens for
 * pickRequested. The calendar action and a few keys raise that signal. The answer comes back
 * through setPickedDate, which writes the text and announces an edit, while setText fills the
 * field without announcing one.
 */
#include "presentation/home/content_area/contact/contact_date_field.h"

#include "core/iso8601.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace vesparo {

ContactDateField::ContactDateField(const QString &label, QWidget *parent)
    : ContactField(label, parent)
    , m_edit(new QLineEdit)
{
    const auto &t = kMyLightTheme;
    m_edit->setReadOnly(true);
    m_edit->setPlaceholderText(kFormat);
    m_calendar = m_edit->addAction(icon(u"calendar_today", t.color(t.primary)), QLineEdit::TrailingPosition);
    m_calendar->setToolTip(u"Select date"_s);
    connect(m_calendar, &QAction::triggered, this, &ContactDateField::pickRequested);
    m_edit->installEventFilter(this);
    setInput(m_edit);
}

ContactDateField::~ContactDateField() = default;

QString ContactDateField::text() const { return m_edit->text(); }

void ContactDateField::setText(const QString &text)
{
    if (m_edit->text() != text)
        m_edit->setText(text);
}

std::optional<QDate> ContactDateField::date() const
{
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const auto read = iso8601::parse(text);
    if (!read)
        return std::nullopt;
    return read->date();
}

void ContactDateField::setPickedDate(const QDate &date)
{
    // Days are compared, not strings, so text in another form that reads as the same day stays as
    // written and counts as no edit.
    if (!date.isValid() || date == this->date())
        return;
    m_edit->setText(QLocale(QLocale::English, QLocale::UnitedStates).toString(date, kFormat));
    Q_EMIT edited();
}

bool ContactDateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_F4) {
            Q_EMIT pickRequested();
            // Ends the key press here, so that neither the line edit nor a parent widget acts on
            // it as well.
            return true;
        }
    }
    // The base class recolours the label on focus changes, so it has to see the remaining events.
    return ContactField::eventFilter(watched, event);
}

} // namespace vesparo
