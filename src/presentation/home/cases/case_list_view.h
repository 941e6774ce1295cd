#pragma once

#include "presentation/home/cases/case_list_item_delegate.h"

#include <QListView>

namespace vesparo {

class CaseListModel;

// The case list: its model and delegate in a list view of rows of one height, so that a list of
// thousands lays out and scrolls without asking for every row. A click on a row's three dots (or the
// menu key on the current row) asks for its menu; a click anywhere else on a row (or Enter) opens it.
class CaseListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseListView)
public:
    explicit CaseListView(CaseListItemDelegate::Form form, QWidget *parent = nullptr);
    ~CaseListView() override;

    CaseListModel *caseModel() const { return m_model; }
    CaseListItemDelegate *caseDelegate() const { return m_delegate; }

    // Where the three dots of `row` are drawn, in the viewport's coordinates.
    QRect menuButtonRect(int row) const;

Q_SIGNALS:
    void caseActivated(int row);
    // `button`: the three dots, in the viewport's coordinates.
    void menuRequested(int row, const QRect &button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CaseListModel *m_model;
    CaseListItemDelegate *m_delegate;
    int m_pressedRow = -1;
    bool m_pressedOnMenu = false;
};

} // namespace vesparo
