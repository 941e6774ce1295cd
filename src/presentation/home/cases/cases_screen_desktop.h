#pragma once

#include "presentation/home/cases/case_list_columns.h"
#include "presentation/home/cases/cases_screen_context.h"

#include <QWidget>

class QStackedWidget;

namespace vesparo {

class CaseListActions;
class CaseListHeaderArea;
class CaseListView;
class FilterBarDesktop;
class MyCircleLoading;

// The cases page on a window at least 480 wide: the filter bar, then the progress indicator while the
// list loads, the column headers and rows, or "No cases found". Nothing at all before the first state.
class CasesScreenDesktop final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CasesScreenDesktop)
public:
    enum class Content { nothing, loading, list, empty };

    explicit CasesScreenDesktop(CasesScreenContext context, QWidget *parent = nullptr);
    ~CasesScreenDesktop() override;

    // The columns follow the window's width, not the page's.
    void setWindowWidth(int width);
    // Reloads as pulling the list would (only while rows show).
    void refresh();

    Content content() const { return m_content; }
    FilterBarDesktop *filterBar() const { return m_filterBar; }
    CaseListHeaderArea *header() const { return m_header; }
    CaseListView *list() const { return m_list; }
    QWidget *emptyView() const { return m_emptyView; }
    MyCircleLoading *loadingIndicator() const { return m_loading; }
    CaseListActions *actions() const { return m_actions; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onState();
    void display(Content content);

    CasesScreenContext m_context;
    CaseListActions *m_actions;
    FilterBarDesktop *m_filterBar;
    QStackedWidget *m_stack;
    QWidget *m_blank;
    MyCircleLoading *m_loading;
    QWidget *m_table;
    CaseListHeaderArea *m_header;
    CaseListView *m_list;
    QWidget *m_emptyView;
    Content m_content = Content::nothing;
};

} // namespace vesparo
