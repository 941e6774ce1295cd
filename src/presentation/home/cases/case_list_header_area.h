#pragma once

#include "domain/entities/case_list/case_list_sorting.h"
#include "presentation/home/cases/case_list_columns.h"

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class QLabel;

namespace vesparo {

class CaseListBloc;

// A column header that sorts: its text and, while its key is the sort key, an arrow after it (up for
// ascending, down for descending). A centred header keeps an equal blank before the text.
class SortHeaderButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortHeaderButton)
public:
    enum class Arrow { none, up, down };

    SortHeaderButton(const QString &text, Qt::Alignment alignment, QWidget *parent = nullptr);

    Arrow arrow() const { return m_arrow; }
    void setArrow(Arrow arrow);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment m_alignment;
    Arrow m_arrow = Arrow::none;
};

// The desktop list's column headers: "Last Updated" and "Case Name" sort (pressing the active one flips
// its direction), "Ownership" and the actions column's label do not. Laid out over the rows' columns.
class CaseListHeaderArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseListHeaderArea)
public:
    static constexpr int kHeight = 48;

    explicit CaseListHeaderArea(std::shared_ptr<CaseListBloc> caseList, QWidget *parent = nullptr);
    ~CaseListHeaderArea() override;

    void setSorting(const CaseListSorting &sorting);
    void setColumns(const CaseListColumns &columns);
    // The width of the rows below, which may be less than the header's (a scroll bar).
    void setRowWidth(int width);

    SortHeaderButton *dateButton() const { return m_date; }
    SortHeaderButton *nameButton() const { return m_name; }
    QLabel *ownershipLabel() const { return m_ownership; }
    QLabel *actionsLabel() const { return m_actions; }
    const CaseListColumns &columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    std::shared_ptr<CaseListBloc> m_caseList;
    CaseListColumns m_columns;
    int m_rowWidth = -1;
    SortHeaderButton *m_date;
    SortHeaderButton *m_name;
    QLabel *m_ownership;
    QLabel *m_actions;
};

} // namespace vesparo
