/*
 * Shows a case's reports as a searchable list with action buttons on each row, and passes clicks
 * on as signals without acting on them. Reports enter the model through setReports; the delegate
 * supplies the rectangles of a row's buttons, which are not widgets, so clicks and tool tips are
 * worked out from those rectangles in an event filter on the list's viewport. The page shown, the
 * captions and the widths come from relayout, which runs again when the reports, the access, the
 * search text or the window width change. Access is held here for the build buttons and in the
 * delegate for the rows; setAccess updates both.
 */
#include "presentation/home/content_area/reports/report_list/report_list_view.h"

#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/reports/report_list/report_list_delegate.h"
#include "presentation/home/content_area/reports/report_list/report_list_model.h"
#include "utils/breakpoints.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Caps the header and the rows together, as both sit in listPage. In a view 1400 px wide the side
// margins of 24 leave 1352 px, and the list still stops at 1280; the search bar is outside this
// cap.
constexpr int kMaxListWidth = 1280;

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(textFont(text_styles::kBodyBold));
    return label;
}

} // namespace

// Members are initialised in the order the header declares them, and several take an earlier one
// as their argument: the delegate needs the model, the search field needs m_searchBar, the
// captions need m_header. Moving a declaration can hand an unset pointer to a later member.
ReportListView::ReportListView(QWidget *parent)
    : QWidget(parent)
    , m_model(new ReportListModel(this))
    , m_delegate(new ReportListDelegate(m_model, this))
    , m_searchBar(new QWidget(this))
    , m_search(new QLineEdit(m_searchBar))
    , m_buildButton(new QPushButton(m_searchBar))
    , m_header(new QWidget(this))
    , m_statusCaption(caption(u"Status"_s, m_header))
    , m_actionsCaption(caption(u"Actions"_s, m_header))
    , m_list(new QListView(this))
    , m_body(new QStackedWidget(this))
    , m_empty(new QWidget(this))
    , m_buildNew(new QPushButton(u"Build a New Report"_s, m_empty))
    , m_noMatchPage(new QWidget(this))
    , m_noMatch(new QLabel(u"No reports found"_s, m_noMatchPage))
{
    const auto &theme = kMyLightTheme;
    setAutoFillBackground(true);

    // Search bar: field, 20 px, button.
    auto *bar = new QHBoxLayout(m_searchBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(20);
    m_search->setFixedHeight(44);
    m_search->addAction(icon(u"search", theme.color(theme.secondaryText)), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(u"Search reports"_s);
    m_buildButton->setFixedHeight(44);
    m_buildButton->setIcon(icon(u"build", Qt::white));
    m_buildButton->setProperty("variant", u"primary"_s);
    m_buildButton->setCursor(Qt::PointingHandCursor);
    // Narrow, the button shows its icon alone.
    m_buildButton->setAccessibleName(u"Build Report"_s);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_buildButton);
    // The model filters first, because relayout then reads its row count to choose between the
    // list and the no-match page.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setSearchText(text);
        relayout();
    });
    // applyAccess leaves this button enabled under read access and changes only its tool tip and
    // cursor, so the write check has to be made on the click.
    connect(m_buildButton, &QPushButton::clicked, this, [this] {
        if (m_access == AccessType::write)
            Q_EMIT buildReportRequested(true);
    });

    // Column header.
    m_header->setFixedHeight(40);
    // The header never holds the window wider than it is: below 600 px it goes anyway.
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With the Ignored policy the bar's own minimum width is not passed up to the window, so its
    // contents cannot stop the window from shrinking.
    m_searchBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto *date = caption(u"Date Created"_s, m_header);
    // Fixed widths and the name's indent come from the delegate's constants, so that the captions
    // share the rows' measures. The name takes the space left over, and the status width is set in
    // relayout because the delegate works it out.
    date->setFixedWidth(ReportListDelegate::kDateWidth);
    date->setIndent(12);
    auto *name = caption(u"Report Name"_s, m_header);
    name->setIndent(ReportListDelegate::kNameIndent);
    m_statusCaption->setAlignment(Qt::AlignCenter);
    m_actionsCaption->setAlignment(Qt::AlignCenter);
    m_actionsCaption->setFixedWidth(ReportListDelegate::kActionsWidth);
    header->addWidget(date);
    header->addWidget(name, 1);
    header->addWidget(m_statusCaption);
    header->addWidget(m_actionsCaption);

    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(false);
    // Without tracking, move events arrive only while a button is held, and the cursor and hover
    // handling in eventFilter would not follow the pointer.
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Mouse and tool tip events of a scroll area are delivered to its viewport, so a filter on
    // m_list itself would miss them.
    m_list->viewport()->installEventFilter(this);

    // No reports at all.
    auto *empty = new QVBoxLayout(m_empty);
    QFont large = theme.titleLarge();
    m_buildNew->setFont(large);
    m_buildNew->setFlat(true);
    m_buildNew->setProperty("variant", u"text"_s);
    m_buildNew->setCursor(Qt::PointingHandCursor);
    setForeground(m_buildNew, theme.color(theme.primary));
    empty->addStretch();
    empty->addWidget(m_buildNew, 0, Qt::AlignCenter);
    empty->addStretch();
    connect(m_buildNew, &QPushButton::clicked, this, [this] {
        if (m_access == AccessType::write)
            Q_EMIT buildReportRequested(false);
    });

    // Nothing matches the search.
    auto *noMatch = new QVBoxLayout(m_noMatchPage);
    auto *crossed = new QLabel(m_noMatchPage);
    crossed->setPixmap(icon(u"search_off", theme.color(theme.secondaryText)).pixmap(48, 48));
    noMatch->addStretch();
    noMatch->addWidget(crossed, 0, Qt::AlignCenter);
    noMatch->addSpacing(24);
    noMatch->addWidget(m_noMatch, 0, Qt::AlignCenter);
    noMatch->addStretch();

    auto *listPage = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_header);
    listLayout->addWidget(m_list, 1);
    listPage->setMaximumWidth(kMaxListWidth);

    // relayout selects the list page by index 2, so listPage has to stay the third page added.
    m_body->addWidget(m_empty);
    m_body->addWidget(m_noMatchPage);
    m_body->addWidget(listPage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(16);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_body, 1);

    relayout();
    applyAccess();
    // The window can change width without any setter being called, so the watcher's callback runs
    // relayout again.
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { relayout(); });
}

ReportListView::~ReportListView() = default;

void ReportListView::setReports(QList<ReportEntity> reports)
{
    m_model->setReports(std::move(reports));
    relayout();
}

void ReportListView::setAccess(AccessType access)
{
    m_access = access;
    // The delegate gets the access before applyAccess, whose relayout then lays out the rows with
    // it.
    m_delegate->setAccess(access);
    applyAccess();
}

void ReportListView::setCaseListLoaded(bool loaded)
{
    m_caseListLoaded = loaded;
    relayout();
}

void ReportListView::setHasSelectedCase(bool has)
{
    m_delegate->setHasSelectedCase(has);
    m_list->viewport()->update();
}

// Buttons are tried before the row: a hit on an active one emits its signal and ends there, and
// only a click outside all of the slots can open the report through the row. A click below the
// last row has no valid index and does nothing.
void ReportListView::pressAt(const QPoint &pos)
{
    const auto index = m_list->indexAt(pos);
    if (!index.isValid())
        return;
    // A copy, so the report stays valid while receivers handle the signal, even if one of them
    // replaces the model's list.
    const auto report = m_model->reportAt(index.row());
    for (const auto &[slot, rect] : m_delegate->placedSlots(m_list->visualRect(index), report)) {
        if (!rect.contains(pos))
            continue;
        if (!slot.shown || !slot.active)
            return; // a blank or a look-alike: nothing, not even the row's own tap
        switch (slot.kind) {
        case ReportActionSlot::Kind::exportMenu:
            Q_EMIT exportReport(report, rect);
            return;
        case ReportActionSlot::Kind::open:
            Q_EMIT openReport(report);
            return;
        case ReportActionSlot::Kind::rebuild:
            Q_EMIT rebuildReport(report);
            return;
        case ReportActionSlot::Kind::remove:
            Q_EMIT deleteReport(report);
            return;
        }
    }
    if (isOpenable(report))
        Q_EMIT openReport(report);
}

void ReportListView::applyAccess()
{
    const bool readOnly = m_access == AccessType::read;
    for (auto *button : {m_buildButton, m_buildNew}) {
        // Only no access hides the buttons; read access keeps them visible with a tool tip giving
        // the reason. relayout does not change the visibility of the buttons themselves, just that
        // of the bar and page around them.
        button->setVisible(m_access != AccessType::none);
        button->setToolTip(readOnly ? u"Read Access Only"_s : QString());
        button->setCursor(readOnly ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    }
    relayout();
}

bool ReportListView::eventFilter(QObject *watched, QEvent *event)
{
    // The release is not consumed: after pressAt the event still goes on to the list.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pressAt(mouse->position().toPoint());
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto index = m_list->indexAt(help->pos());
        if (index.isValid()) {
            for (const auto &[slot, rect] :
                 m_delegate->placedSlots(m_list->visualRect(index), m_model->reportAt(index.row()))) {
                // Tests shown but not active, unlike pressAt, so a look-alike without action still
                // has its tool tip.
                if (slot.shown && rect.contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), slot.tooltip, m_list->viewport(), rect);
                    return true;
                }
            }
        }
    }
    // Hover repaints the row under the pointer.
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        // The whole viewport is repainted because the row the pointer has left must lose its hover
        // look as well, also when the pointer leaves the list.
        m_list->viewport()->update();
        if (event->type() == QEvent::MouseMove) {
            const auto index = m_list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            m_list->viewport()->setCursor(index.isValid() && isOpenable(m_model->reportAt(index.row()))
                                              ? Qt::PointingHandCursor
                                              : Qt::ArrowCursor);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportListView::relayout()
{
    // Measured on the window, not on this widget: at 599 px the header is hidden and the build
    // button has no text, at 600 px both are back.
    const int windowWidth = window() ? window()->width() : width();
    const bool narrow = windowWidth < kNarrowBelow;
    if (narrow != m_narrow) {
        // A new bar starts empty while the search goes on filtering.
        m_narrow = narrow;
    }
    m_delegate->setNarrow(narrow);
    m_delegate->setWindowWidth(windowWidth);
    // Read only after the delegate has the new width and narrow flag, so that the caption gets the
    // current status width.
    m_statusCaption->setFixedWidth(m_delegate->statusWidth());
    m_actionsCaption->setText(windowWidth >= 600 ? u"Actions"_s : QString());
    m_search->setPlaceholderText(narrow ? u"Search by name..."_s : u"Search report by name..."_s);
    m_buildButton->setText(narrow ? QString() : u"Build Report"_s);
    m_header->setVisible(!narrow);

    const bool empty = m_model->allReports().isEmpty();
    // Looks at all reports, not at the filtered rows. With five reports and a search matching
    // none, rowCount is 0 but the bar stays, so the user can still clear the text; testing
    // rowCount would take the field away.
    m_searchBar->setVisible(!empty && m_caseListLoaded);
    if (empty)
        m_body->setCurrentWidget(m_empty);
    else if (m_model->rowCount() == 0)
        m_body->setCurrentWidget(m_noMatchPage);
    else
        m_body->setCurrentIndex(2);
    // Makes the view ask for the row sizes again, which may differ after a change of width or
    // access.
    m_list->doItemsLayout();
}

} // namespace vesparo
