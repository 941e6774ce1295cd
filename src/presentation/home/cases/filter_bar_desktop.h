#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vesparo {

class CaseListBloc;
class CaseSourceFilterMenu;
namespace case_list {
struct CaseListLoadedState;
}

// The desktop page's top row: the search field (every change is a search), the source filter with its
// count, the refresh button and "New Case". Its search field starts empty whenever the bar is built.
class FilterBarDesktop final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterBarDesktop)
public:
    explicit FilterBarDesktop(std::shared_ptr<CaseListBloc> caseList, QWidget *parent = nullptr);
    ~FilterBarDesktop() override;

    void setState(const case_list::CaseListLoadedState &state);
    // Refreshing is offered only while the list shows rows.
    void setRefreshEnabled(bool enabled);

    QLineEdit *searchField() const { return m_search; }
    QPushButton *filterButton() const { return m_filter; }
    QString filterText() const;
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *newCaseButton() const { return m_newCase; }

    void toggleFilterMenu();
    CaseSourceFilterMenu *filterMenu() const;

Q_SIGNALS:
    void newCaseRequested();
    void refreshRequested();

private:
    std::shared_ptr<CaseListBloc> m_caseList;
    QLineEdit *m_search;
    QPushButton *m_filter;
    QLabel *m_filterLabel;
    QToolButton *m_refresh;
    QPushButton *m_newCase;
    QPointer<CaseSourceFilterMenu> m_menu;
};

} // namespace vesparo
