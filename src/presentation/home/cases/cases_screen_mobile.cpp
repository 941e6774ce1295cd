/*
 * Shows the narrow form of the case list: a filter bar over a stack with a blank page, a loading
 * page and the rows. onState() runs at construction and on each change of the holder, hands the
 * state to the bar and the cases to the list, and lets display() choose the page. An empty list
 * has no page of its own here; m_hasRows marks that case and turns refreshing off.
 */
#include "presentation/home/cases/cases_screen_mobile.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/cases/case_list_actions.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/filter_bar_mobile.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

CasesScreenMobile::CasesScreenMobile(CasesScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_actions(new CaseListActions(m_context, false, this))
    , m_filterBar(new FilterBarMobile(m_context.caseList, this))
    , m_stack(new QStackedWidget(this))
    , m_blank(new QWidget(m_stack))
    , m_loading(new MyCircleLoading)
    , m_list(new CaseListView(CaseListItemDelegate::Form::mobile, m_stack))
{
    setObjectName(u"CasesScreenMobile"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 0);
    column->setSpacing(8);
    column->addWidget(m_filterBar);
    column->addWidget(m_stack, 1);
    auto *loadingPage = new QWidget(m_stack);
    auto *loadingColumn = new QVBoxLayout(loadingPage);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(m_loading, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(2);
    // display() uses the Content value as the index, so the pages must be added in the order of
    // that enum: blank, loading, list.
    m_stack->addWidget(m_blank);
    m_stack->addWidget(loadingPage);
    m_stack->addWidget(m_list);

    connect(m_list, &CaseListView::caseActivated, this,
            [this](int row) { m_actions->openCase(m_list->caseModel()->caseAt(row)); });
    connect(m_list, &CaseListView::menuRequested, this, [this](int row, const QRect &button) {
        m_actions->showRowMenu(m_list->caseModel()->caseAt(row), m_list->viewport(), button);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, m_actions,
            &CaseListActions::closeRowMenu);
    // A new search starts at the top: the rows it gives are another list, and the place scrolled to in
    // the last one would show them from somewhere in their middle (its first matches above the top).
    connect(m_filterBar->searchField(), &QLineEdit::textEdited, m_list, &QAbstractItemView::scrollToTop);
    connect(m_filterBar, &FilterBarMobile::newCaseRequested, m_actions, &CaseListActions::newCase);
    connect(m_filterBar, &FilterBarMobile::refreshRequested, this, &CasesScreenMobile::refresh);
    connect(m_context.caseList.get(), &BlocBase::stateChanged, this, &CasesScreenMobile::onState);
    // The holder may already have its list, and the signal tells only of later changes.
    onState();
}

CasesScreenMobile::~CasesScreenMobile() = default;

void CasesScreenMobile::refresh()
{
    // Also covers F5, which gets here without the button that display() disables on the same
    // condition.
    if (m_content == Content::list && m_hasRows)
        m_context.caseList->add(case_list::LoadCaseListEvent{.keepSelection = false, .force = false});
}

void CasesScreenMobile::display(Content content)
{
    m_content = content;
    m_filterBar->setVisible(content != Content::nothing);
    m_filterBar->setRefreshEnabled(content == Content::list && m_hasRows);
    m_stack->setCurrentIndex(int(content));
}

void CasesScreenMobile::onState()
{
    const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&m_context.caseList->state());
    // Passed before the check, so the bar is told of a state that is not loaded too, as a null
    // pointer.
    m_filterBar->setState(loaded);
    if (!loaded) {
        display(Content::nothing);
        return;
    }
    if (loaded->loading) {
        display(Content::loading);
        return;
    }
    m_list->caseModel()->setCases(loaded->cases);
    // display() reads this to enable the refresh button, so it is set first. With no cases the
    // list page still shows, and refreshing stays off.
    m_hasRows = !loaded->cases.isEmpty();
    display(Content::list);
}

} // namespace vesparo
