#pragma once

#include "presentation/home/cases/case_list_columns.h"

#include <QStyledItemDelegate>

namespace vesparo {

// Paints the rows of `CaseListModel` in one of the two looks, hover and badge included.
class CaseListItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseListItemDelegate)
public:
    enum class Form { desktop, mobile };

    explicit CaseListItemDelegate(Form form, QObject *parent = nullptr);
    ~CaseListItemDelegate() override;

    Form form() const { return m_form; }
    const CaseListColumns &columns() const { return m_columns; }
    void setColumns(const CaseListColumns &columns) { m_columns = columns; }

    int rowHeight() const;
    // The menu's three dots inside a row of `row`.
    QRect menuButton(const QRect &row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Form m_form;
    CaseListColumns m_columns;
};

} // namespace vesparo
