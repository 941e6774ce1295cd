#include "presentation/components/date_picker_dialog.h"

#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QCoro::Task<std::optional<QDate>> dateOf(QCoro::Task<QVariant> result)
{
    const QVariant value = co_await std::move(result);
    if (!value.isValid() || !value.toDate().isValid())
        co_return std::nullopt;
    co_return value.toDate();
}

QCoro::Task<std::optional<QDate>> noDate() { co_return std::nullopt; }

} // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : AlertDialogFrame(parent)
    , m_headline(new QLabel(this))
    , m_calendar(new QCalendarWidget(this))
{
    setObjectName(u"DatePickerDialog"_s);
    const auto &t = kMyLightTheme;

    auto *title = new QWidget(this);
    auto *titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(8);
    auto *caption = new QLabel(u"Select date"_s, title);
    caption->setProperty("variant", u"secondary"_s);
    titleColumn->addWidget(caption);
    m_headline->setFont(t.dialogTitle());
    setForeground(m_headline, t.color(t.strongText));
    titleColumn->addWidget(m_headline);
    setTitle(title);

    m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setDateRange(first, last);
    // Weekends read like every other day.
    QTextCharFormat weekend;
    weekend.setForeground(t.color(t.text));
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    // Days outside the range take no click, so they read as disabled. The calendar pages only up to the
    // months of `first` and `last`: the days it can show outside are the six weeks around them.
    QTextCharFormat outside;
    outside.setForeground(t.color(t.disabledGrey));
    for (int day = 1; day <= 42; ++day) {
        if (last.isValid())
            m_calendar->setDateTextFormat(last.addDays(day), outside);
        if (first.isValid())
            m_calendar->setDateTextFormat(first.addDays(-day), outside);
    }
    m_calendar->setMinimumSize(320, 280);
    // The month arrows in the theme's icons rather than the platform's.
    for (const auto &[name, glyph] : {std::pair{u"qt_calendar_prevmonth", u"chevron_left"},
                                      std::pair{u"qt_calendar_nextmonth", u"chevron_right"}}) {
        if (auto *arrow = m_calendar->findChild<QToolButton *>(QString::fromUtf16(name)))
            arrow->setIcon(icon(glyph, Qt::white));
    }
    // The month and year buttons paint their text in the bar's text colour by changing their own palette,
    // and drop that palette under the pointer, where the application's button text (the bar's own colour)
    // would leave them blank: the bar's style sheet keeps them white.
    if (auto *bar = m_calendar->findChild<QWidget *>(u"qt_calendar_navigationbar"_s))
        bar->setStyleSheet(
            u"QToolButton { color: white; } QToolButton:hover { background: rgba(255, 255, 255, 40); }"_s);
    // Return in the year box turns the calendar to that year and hides the box (before the box's
    // returnPressed), and the focus would fall to whatever comes next (a button): the days take it, so that
    // the keyboard goes on picking a day.
    auto *yearBox = m_calendar->findChild<QSpinBox *>(u"qt_calendar_yearedit"_s);
    auto *days = m_calendar->findChild<QAbstractItemView *>(u"qt_calendar_calendarview"_s);
    if (auto *yearText = yearBox ? yearBox->findChild<QLineEdit *>() : nullptr; yearText && days)
        connect(yearText, &QLineEdit::returnPressed, days, [days] { days->setFocus(Qt::OtherFocusReason); });
    const QDate start = !initial.isValid() ? QDate::currentDate() : initial;
    m_calendar->setSelectedDate(std::clamp(start, first, last));
    setContent(m_calendar);

    m_cancel = addButton(u"Cancel"_s);
    m_ok = addButton(u"OK"_s);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showSelection);
    // The year box, the month menu and the month arrows turn the page and box the same day there, while
    // the calendar's selected date stays where it was: OK would return a day the user no longer sees. The
    // selection follows the page, so the headline and OK give the boxed day.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DatePickerDialog::followPage);
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { m_ok->click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->pop(QVariant(m_calendar->selectedDate()));
    });
    showSelection();
}

DatePickerDialog::~DatePickerDialog() = default;

void DatePickerDialog::followPage(int year, int month)
{
    const QDate selected = m_calendar->selectedDate();
    if (!selected.isValid() || (selected.year() == year && selected.month() == month))
        return;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const QDate day(year, month, std::min(selected.day(), first.daysInMonth()));
    m_calendar->setSelectedDate(std::clamp(day, m_calendar->minimumDate(), m_calendar->maximumDate()));
}

void DatePickerDialog::showSelection()
{
    m_headline->setText(QLocale(QLocale::English, QLocale::UnitedStates)
                            .toString(m_calendar->selectedDate(), u"ddd, MMM d"_s));
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first, QDate last)
{
    auto *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        host = OverlayHost::primary();
    if (!host)
        return noDate();
    auto *route = host->showDialog(new DatePickerDialog(initial, first, last));
    return dateOf(route->result());
}

} // namespace vesparo
