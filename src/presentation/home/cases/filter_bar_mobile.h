#pragma once

#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace vesparo {

class CaseListBloc;
namespace case_list {
struct CaseListLoadedState;
}

// The narrow page's top row: the borderless search field, the filter button (filled while both sources
// are shown) that opens the sort and source sheet, the refresh button and "New Case".
class FilterBarMobile final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterBarMobile)
public:
    explicit FilterBarMobile(std::shared_ptr<CaseListBloc> caseList, QWidget *parent = nullptr);
    ~FilterBarMobile() override;

    void setState(const case_list::CaseListLoadedState *state);
    void setRefreshEnabled(bool enabled);

    QLineEdit *searchField() const { return m_search; }
    QToolButton *filterButton() const { return m_filter; }
    // Whether the filter shows its filled icon.
    bool isFilterFilled() const { return m_filled; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *newCaseButton() const { return m_newCase; }

    void openSheet();

Q_SIGNALS:
    void newCaseRequested();
    void refreshRequested();

private:
    std::shared_ptr<CaseListBloc> m_caseList;
    QLineEdit *m_search;
    QToolButton *m_filter;
    QToolButton *m_refresh;
    QToolButton *m_newCase;
    bool m_filled = true;
};

} // namespace vesparo
