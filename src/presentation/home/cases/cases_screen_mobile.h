#pragma once

#include "presentation/home/cases/cases_screen_context.h"

#include <QWidget>

class QStackedWidget;

namespace vesparo {

class CaseListActions;
class CaseListView;
class FilterBarMobile;
class MyCircleLoading;

// The cases page on a window narrower than 480: the narrow filter bar, then the progress indicator or
// the list entries (an empty list shows no text). Nothing at all before the first state.
class CasesScreenMobile final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CasesScreenMobile)
public:
    enum class Content { nothing, loading, list };

    explicit CasesScreenMobile(CasesScreenContext context, QWidget *parent = nullptr);
    ~CasesScreenMobile() override;

    // Reloads as pulling the list would (only while rows show).
    void refresh();

    Content content() const { return m_content; }
    FilterBarMobile *filterBar() const { return m_filterBar; }
    CaseListView *list() const { return m_list; }
    MyCircleLoading *loadingIndicator() const { return m_loading; }
    CaseListActions *actions() const { return m_actions; }

private:
    void onState();
    void display(Content content);

    CasesScreenContext m_context;
    CaseListActions *m_actions;
    FilterBarMobile *m_filterBar;
    QStackedWidget *m_stack;
    QWidget *m_blank;
    MyCircleLoading *m_loading;
    CaseListView *m_list;
    Content m_content = Content::nothing;
    bool m_hasRows = false;
};

} // namespace vesparo
