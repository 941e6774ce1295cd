/*
 * Shows the credits spent within a date frame, as two totals and a table, and lets the user change
 * the frame or export the rows as CSV. Control runs in a circle: a picked date becomes an event on
 * the usage bloc, and its stateChanged signal brings rebuild, which copies the loaded state into
 * the members and widgets. Picking a date therefore never alters the boxes directly. Copy and
 * download work from m_history, the same list that rebuild hands to the table model. Column widths
 * are computed by hand and have to be redone whenever the table's viewport or its rows change.
 */
#include "presentation/home/subscription/shared/usage_content.h"

#include "bloc/usage/usage_bloc.h"
#include "core/clock.h"
#include "presentation/components/date_picker_dialog.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/icon_button.h"
#include "presentation/home/subscription/shared/usage_csv.h"
#include "presentation/home/subscription/shared/usage_table_model.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The earliest date offered by both pickers; the latest is today by the context's clock.
const QDate kFirstDate(2023, 1, 1);

// The locale is fixed, so the text doesn't follow the system's language: 5 March 2024 reads "2024
// / 03 / 05" everywhere.
QString boxText(const QDateTime &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, u"yyyy / MM / dd"_s);
}

QPushButton *dateBox(QWidget *parent)
{
    auto *box = new QPushButton(parent);
    box->setFixedSize(120, 30);
    box->setCursor(Qt::PointingHandCursor);
    const auto &t = kMyLightTheme;
    box->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2;"
                       " border-radius: 6px; padding: 0; min-height: 0; font-weight: 400; }"
                       "QPushButton:hover { background: %3; }"_s.arg(
                           cssColour(t.text), cssColour(t.disabledGrey), cssColour(t.surfaceTint)));
    return box;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. m_body
// has to be declared before the widgets created inside it, and m_buttons before the two icon
// buttons, since each is passed on as a parent.
UsageContent::UsageContent(SubscriptionContext context, QString organizationId, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_organizationId(std::move(organizationId))
    , m_body(new QWidget(this))
    , m_startBox(dateBox(m_body))
    , m_endBox(dateBox(m_body))
    , m_total(new QLabel(m_body))
    , m_own(new QLabel(m_body))
    , m_buttons(new QFrame(m_body))
    , m_copy(makeIconButton(
          {.icon = u"content_copy"_s, .iconSize = 20, .tooltip = u"Copy"_s, .accessibleName = u"Copy"_s},
          m_buttons))
    , m_download(makeIconButton({.icon = u"download"_s,
                                 .iconSize = 20,
                                 .tooltip = u"Download CSV"_s,
                                 .accessibleName = u"Download CSV"_s},
                                m_buttons))
    , m_tableStack(nullptr)
    , m_table(new QTableView(m_body))
    , m_empty(new QLabel(u"No Records Found"_s, m_body))
    , m_model(new UsageTableModel(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body);

    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *frameRow = new QWidget(m_body);
    auto *flow = new FlowLayout(frameRow, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new QLabel(u"Credits Used From"_s, frameRow));
    // The box was created under m_body, but a layout can only manage children of the widget it
    // belongs to, so it moves to frameRow first.
    m_startBox->setParent(frameRow);
    flow->addWidget(m_startBox);
    flow->addWidget(new QLabel(u"To"_s, frameRow));
    m_endBox->setParent(frameRow);
    flow->addWidget(m_endBox);
    layout->addWidget(frameRow);

    layout->addWidget(m_total);
    auto *ownRow = new QHBoxLayout;
    ownRow->addWidget(m_own);
    ownRow->addStretch(1);
    // The name ties the style rule below to this one frame; a plain QFrame selector would also put
    // the border on any QFrame-based child.
    m_buttons->setObjectName(u"UsageExportButtons"_s);
    m_buttons->setStyleSheet(u"QFrame#UsageExportButtons { border: 1px solid %1; border-radius: 6px; }"_s.arg(
        cssColour(kMyLightTheme.disabledGrey)));
    auto *buttonsLayout = new QHBoxLayout(m_buttons);
    buttonsLayout->setContentsMargins(4, 0, 4, 0);
    buttonsLayout->setSpacing(2);
    buttonsLayout->addWidget(m_copy);
    buttonsLayout->addWidget(m_download);
    ownRow->addWidget(m_buttons);
    layout->addLayout(ownRow);

    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    // Wrapped text can make a row taller than the 50 pixels set below, which act as the minimum
    // when fitColumns resizes the rows to their contents.
    m_table->setWordWrap(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setMinimumSectionSize(50);
    m_table->verticalHeader()->setDefaultSectionSize(50);
    m_table->horizontalHeader()->setMinimumHeight(44);
    // Fixed keeps the user from dragging the columns, while setColumnWidth in fitColumns still
    // works.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background: %1; font-weight: bold; border: 1px solid %2;"
        " padding: 4px; }"_s.arg(cssColour(kMyLightTheme.lightGrey), cssColour(kMyLightTheme.disabledGrey)));
    m_table->setStyleSheet(u"QTableView { gridline-color: %1; border: 1px solid %1; }"_s.arg(
        cssColour(kMyLightTheme.disabledGrey)));
    // The viewport can change size while this widget doesn't, for instance when the vertical
    // scroll bar appears, so resizeEvent alone would miss it.
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("variant", u"secondary"_s);
    layout->addWidget(m_empty, 1);

    // The returned task is dropped here; a QCoro coroutine runs on to its end without it.
    connect(m_startBox, &QPushButton::clicked, this, [this] { pickStart(); });
    connect(m_endBox, &QPushButton::clicked, this, [this] { pickEnd(); });
    connect(m_copy, &QToolButton::clicked, this, &UsageContent::copyUsage);
    connect(m_download, &QToolButton::clicked, this, &UsageContent::downloadUsage);
    connect(m_context.usage.get(), &UsageBloc::stateChanged, this, &UsageContent::rebuild);
    // The signal only reports later changes, so a state the bloc already holds is shown by this
    // first call.
    rebuild();
}

UsageContent::~UsageContent() = default;

// Brings every widget in line with the bloc's state. In any state but the loaded one the whole
// body is hidden and the members keep their last values.
void UsageContent::rebuild()
{
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    m_body->setVisible(loaded != nullptr);
    if (!loaded)
        return;
    m_startDate = loaded->startDate;
    m_endDate = loaded->endDate;
    m_history = loaded->usage.history;
    m_startBox->setText(boxText(m_startDate));
    m_endBox->setText(boxText(m_endDate));
    // While the loaded state is marked as loading, both totals read "--", yet its dates and rows
    // are still shown.
    const auto amount = [&](qint64 n) { return loaded->loading ? u"--"_s : QString::number(n); };
    m_total->setText(u" - Total Credits Everyone Used: "_s + amount(loaded->usage.totalCreditsUsed));
    m_own->setText(u" - Total Credits I Used: "_s + amount(loaded->usage.userCreditsUsed));
    const bool empty = m_history.isEmpty();
    m_buttons->setVisible(!empty);
    m_model->setHistory(m_history);
    m_empty->setVisible(empty);
    // Empty, the table is its header row alone: the row as tall as the header wants to be, within the frame.
    const QHeaderView *header = m_table->horizontalHeader();
    const int headerHeight = std::max(header->minimumHeight(), header->sizeHint().height());
    // The frame is counted twice, for top and bottom: a 44 pixel header in a 1 pixel frame gives a
    // limit of 46. QWIDGETSIZE_MAX lifts the limit again as soon as there are rows.
    m_table->setMaximumHeight(empty ? headerHeight + 2 * m_table->frameWidth() : QWIDGETSIZE_MAX);
    m_table->setVerticalScrollBarPolicy(empty ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Comes after setHistory, because the row heights depend on the new texts.
    fitColumns();
}

// Only listens: the event goes on to the base class, so the viewport still handles its own resize.
bool UsageContent::eventFilter(QObject *watched, QEvent *event)
{
    // The columns share the table's width whenever its viewport changes size (also when the tab shows).
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void UsageContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

// Divides the viewport's width by the model's shares, 2 for each of the first five columns and 1
// for the last, 11 in all. Integer division rounds down, so the last column takes what is left: at
// 1000 pixels five columns get 181 each, 905 together, and the last gets 95.
void UsageContent::fitColumns()
{
    int shares = 0;
    for (int c = 0; c < UsageTableModel::kColumns; ++c)
        shares += UsageTableModel::widthShare(c);
    const int width = m_table->viewport()->width();
    int used = 0;
    for (int c = 0; c < UsageTableModel::kColumns; ++c) {
        const int w = c == UsageTableModel::kColumns - 1 ? width - used
                                                         : width * UsageTableModel::widthShare(c) / shares;
        // The floor of 10 pixels matters for a tiny or not yet laid out table. The running sum
        // counts the unfloored width, so the last column's remainder is not affected by it.
        m_table->setColumnWidth(c, std::max(w, 10));
        used += w;
    }
    // The credits caption becomes a money icon on narrow windows.
    const bool narrow = window() && window()->width() <= 600;
    m_model->setCompactCredits(narrow);
    // Has to follow the column widths, since they decide where text wraps. New row heights can
    // show or hide the vertical scroll bar, which resizes the viewport and leads back here through
    // eventFilter.
    m_table->resizeRowsToContents();
}

// Suspends while the dialog is open, and the widget may be destroyed in that time. The QPointer
// lives in the coroutine's own frame, so it can be checked afterwards before any member is
// touched. Without a picked date nothing happens.
QCoro::Task<> UsageContent::pickStart()
{
    QPointer<UsageContent> self(this);
    // Converted to local time before taking the date, because one moment can fall on two dates:
    // 23:30 UTC on 4 March is already 5 March at UTC+1.
    const QDate today = m_context.clock->now().toLocalTime().date();
    const auto picked = co_await pickDate(this, m_startDate.date(), kFirstDate, today);
    if (self && picked)
        self->pickedStartDate(*picked);
}

// Works as pickStart does, with the end date preselected and the result going to pickedEndDate.
QCoro::Task<> UsageContent::pickEnd()
{
    QPointer<UsageContent> self(this);
    const QDate today = m_context.clock->now().toLocalTime().date();
    const auto picked = co_await pickDate(this, m_endDate.date(), kFirstDate, today);
    if (self && picked)
        self->pickedEndDate(*picked);
}

// Takes the date as local midnight and asks the bloc for the frame from there to m_endDate, as
// rebuild last stored it. If that end is 10 March 00:00, picking 9 March sends the event, while
// picking 10 March would give an empty frame and is dropped.
void UsageContent::pickedStartDate(const QDate &date)
{
    const QDateTime start(date, QTime(0, 0), Qt::LocalTime);
    qDebug().noquote() << start.toString(Qt::ISODateWithMs);
    if (start >= m_endDate)
        return;
    m_context.usage->add(GetCreditUsageByTimeframeEvent{m_organizationId, start, m_endDate});
}

void UsageContent::pickedEndDate(const QDate &date)
{
    const QDateTime end(date, QTime(0, 0), Qt::LocalTime);
    qDebug().noquote() << end.toString(Qt::ISODateWithMs);
    // The mirror of the check in pickedStartDate: an end equal to the start is refused too.
    if (end <= m_startDate)
        return;
    m_context.usage->add(GetCreditUsageByTimeframeEvent{m_organizationId, m_startDate, end});
}

void UsageContent::copyUsage()
{
    const QString csv = convertUsageDataToCsv(m_history);
    // The text is empty only when there are no entries, as otherwise it has at least the header
    // line. rebuild hides the buttons in that case, so this answers direct calls.
    if (csv.isEmpty()) {
        showSnackBar(this, u"No data to copy"_s, SnackBarStyle::Warning);
        return;
    }
    auto *clipboard = QApplication::clipboard();
    if (!clipboard) {
        qDebug().noquote() << u"Error copying to clipboard: no clipboard"_s;
        showSnackBar(this, u"Failed to copy data to clipboard"_s, SnackBarStyle::Error);
        return;
    }
    // The clipboard takes the text as it is; encodeCsv is only needed for the file.
    clipboard->setText(csv);
    showSnackBar(this, u"Usage history copied to clipboard as CSV"_s);
}

void UsageContent::downloadUsage()
{
    // Built before the dialog opens, so the file holds the rows shown at the click even if the
    // bloc's state changes meanwhile.
    const QString csv = convertUsageDataToCsv(m_history);
    if (csv.isEmpty()) {
        showSnackBar(this, u"No data to download"_s, SnackBarStyle::Warning);
        return;
    }
    // Gives names such as usage_history_2024-03-05_14-07-09.csv. The time is written with hyphens
    // because Windows allows no colon in a file name.
    const QString suggested = u"usage_history_"_s +
                              QLocale(QLocale::English, QLocale::UnitedStates)
                                  .toString(m_context.clock->now().toLocalTime(), u"yyyy-MM-dd_HH-mm-ss"_s) +
                              u".csv"_s;
    // The widget may be gone once the dialog returns, so self is checked before anything else. A
    // context without a chooseSavePath function ends the same quiet way as a dialog that gives no
    // path.
    QPointer<UsageContent> self(this);
    const auto path = m_context.chooseSavePath ? m_context.chooseSavePath(this, u"Save Usage History CSV"_s,
                                                                          suggested, u"CSV (*.csv)"_s)
                                               : std::nullopt;
    if (!self || !path)
        return;
    QFile file(csvSavePath(*path));
    const QByteArray bytes = encodeCsv(csv);
    // The checks run in order and stop at the first failure. QFile buffers what it is given, so
    // flush is what brings out an error such as a full disk while it can still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        qDebug().noquote() << u"Error downloading CSV file: "_s + file.errorString();
        showSnackBar(this, u"Failed to download CSV file"_s, SnackBarStyle::Error);
        return;
    }
    file.close();
    // Names the file actually written, which may have gained an extension in csvSavePath.
    showSnackBar(this, u"Usage history saved to: "_s + file.fileName());
}

} // namespace vesparo
