/*
 * Stacks a blank page, a loading page, the table and an empty view under the filter bar, and shows
 * the one the case list's state calls for. onState() reads that state, feeds the filter bar, the
 * rows and the column headers, and ends in display(), the one place that switches pages. Row and
 * bar signals go to the case actions or to refresh(), which asks the holder for a load. The
 * columns follow the window's width, while the header's row width follows the list's viewport.
 */
#include "presentation/home/cases/cases_screen_desktop.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/cases/case_list_actions.h"
#include "presentation/home/cases/case_list_header_area.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/filter_bar_desktop.h"
#include "utils/my_light_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// With stretches of 1 above and 2 below, the content sits a third of the way down the spare
// height: of 300 spare pixels, 100 lie above it.
QWidget *makeEmptyView(QWidget *parent)
{
    const auto &t = kMyLightTheme;
    auto *view = new QWidget(parent);
    view->setObjectName(u"CaseListEmpty"_s);
    auto *column = new QVBoxLayout(view);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new IconView(u"folder_open"_s, 64, t.color(t.disabledGrey), view), 0, Qt::AlignHCenter);
    auto *title = new QLabel(u"No cases found"_s, view);
    title->setObjectName(u"CaseListEmptyTitle"_s);
    title->setFont(t.titleMedium());
    setForeground(title, t.color(t.strongText));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(u"Create your first case to get started"_s, view);
    hint->setProperty("variant", u"secondary"_s);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return view;
}

// Centres across only; downwards it keeps the same 1 to 2 split as the empty view. The layout
// makes the box the child's parent, so the child may come without one.
QWidget *centred(QWidget *child, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return box;
}

} // namespace

// The members after m_context read it rather than the parameter, which has been moved from. This
// depends on the order of declaration in the header: m_context first, and m_stack and m_table
// ahead of the widgets that take them as parent.
CasesScreenDesktop::CasesScreenDesktop(CasesScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_actions(new CaseListActions(m_context, true, this))
    , m_filterBar(new FilterBarDesktop(m_context.caseList, this))
    , m_stack(new QStackedWidget(this))
    , m_blank(new QWidget(m_stack))
    , m_loading(new MyCircleLoading)
    , m_table(new QWidget)
    , m_header(new CaseListHeaderArea(m_context.caseList, m_table))
    , m_list(new CaseListView(CaseListItemDelegate::Form::desktop, m_table))
    , m_emptyView(makeEmptyView(m_stack))
{
    setObjectName(u"CasesScreenDesktop"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(16);
    column->addWidget(m_filterBar);
    column->addWidget(m_stack, 1);

    auto *tableColumn = new QVBoxLayout(m_table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(m_header);
    tableColumn->addWidget(m_list, 1);
    m_table->setMaximumWidth(CaseListColumns::kMaxWidth);
    auto *tablePage = new QWidget(m_stack);
    auto *tableRow = new QHBoxLayout(tablePage);
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->addWidget(m_table, 1);
    // Once the table is at its maximum width, the stretch takes the rest and keeps the table at
    // the left.
    tableRow->addStretch(0);

    m_stack->addWidget(m_blank);
    // display() finds this page by its index, 1, since the wrapper is not kept in a member.
    m_stack->addWidget(centred(m_loading, m_stack));
    m_stack->addWidget(tablePage);
    m_stack->addWidget(m_emptyView);

    // A vertical scroll bar can take width from the viewport, so the header is given the
    // viewport's width and not the list's; see eventFilter().
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &CaseListView::caseActivated, this,
            [this](int row) { m_actions->openCase(m_list->caseModel()->caseAt(row)); });
    connect(m_list, &CaseListView::menuRequested, this, [this](int row, const QRect &button) {
        m_actions->showRowMenu(m_list->caseModel()->caseAt(row), m_list->viewport(), button);
    });
    // The menu is drawn where its row was: it closes when the rows move under it.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, m_actions,
            &CaseListActions::closeRowMenu);
    // A new search starts at the top: the rows it gives are another list, and the place scrolled to in
    // the last one would show them from somewhere in their middle (its first matches above the top).
    connect(m_filterBar->searchField(), &QLineEdit::textEdited, m_list, &QAbstractItemView::scrollToTop);
    connect(m_filterBar, &FilterBarDesktop::newCaseRequested, m_actions, &CaseListActions::newCase);
    connect(m_filterBar, &FilterBarDesktop::refreshRequested, this, &CasesScreenDesktop::refresh);
    connect(m_context.caseList.get(), &BlocBase::stateChanged, this, &CasesScreenDesktop::onState);
    setWindowWidth(CaseListColumns::kMaxWidth);
    onState();
}

CasesScreenDesktop::~CasesScreenDesktop() = default;

void CasesScreenDesktop::setWindowWidth(int width)
{
    // Narrow desktop windows keep more of their width for the list.
    const int margin = width < 600 ? 16 : 24;
    // Set ahead of the early return below, so the margins change even when the columns do not: a
    // width of 599 gives 16 and 600 gives 24.
    layout()->setContentsMargins(margin, 20, margin, 0);
    const auto columns = CaseListColumns::forWindowWidth(width);
    if (columns == m_list->caseDelegate()->columns() && m_header->columns() == columns)
        return;
    m_list->caseDelegate()->setColumns(columns);
    m_header->setColumns(columns);
    m_list->viewport()->update();
}

void CasesScreenDesktop::refresh()
{
    // F5 gets here without the refresh button, so the button's condition is checked again: nothing
    // is sent while loading, when the list is empty or before the first loaded state.
    if (m_content == Content::list)
        m_context.caseList->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = false});
}

void CasesScreenDesktop::display(Content content)
{
    m_content = content;
    m_filterBar->setVisible(content != Content::nothing);
    m_filterBar->setRefreshEnabled(content == Content::list);
    switch (content) {
    case Content::nothing:
        m_stack->setCurrentWidget(m_blank);
        break;
    case Content::loading:
        m_stack->setCurrentIndex(1);
        break;
    case Content::list:
        // The page that lays out the table became its parent, and that page is what the stack
        // holds.
        m_stack->setCurrentWidget(m_table->parentWidget());
        break;
    case Content::empty:
        m_stack->setCurrentWidget(m_emptyView);
        break;
    }
}

void CasesScreenDesktop::onState()
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_context.caseList->state());
    if (!loaded) {
        display(Content::nothing);
        return;
    }
    m_filterBar->setState(*loaded);
    // While loading, the rows of the last list stay in the model behind the indicator; the filter
    // bar has already been given the new state.
    if (loaded->loading) {
        display(Content::loading);
        return;
    }
    m_list->caseModel()->setCases(loaded->cases);
    m_header->setSorting(loaded->sorting);
    display(loaded->cases.isEmpty() ? Content::empty : Content::list);
}

bool CasesScreenDesktop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        m_header->setRowWidth(m_list->viewport()->width());
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
