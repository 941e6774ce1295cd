#include "presentation/home/cases/case_list_item_delegate.h"

#include "presentation/home/cases/case_list_item.h"
#include "presentation/home/cases/case_list_model.h"

#include <QAbstractItemView>
#include <QPainter>

namespace vesparo {

CaseListItemDelegate::CaseListItemDelegate(Form form, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_form(form)
{}

CaseListItemDelegate::~CaseListItemDelegate() = default;

int CaseListItemDelegate::rowHeight() const
{
    return m_form == Form::desktop ? CaseListItemDesktop::kHeight : CaseListItemMobile::kHeight;
}

QRect CaseListItemDelegate::menuButton(const QRect &row) const
{
    return m_form == Form::desktop ? CaseListItemDesktop::menuButton(row, m_columns)
                                   : CaseListItemMobile::menuButton(row);
}

void CaseListItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const auto *model = qobject_cast<const CaseListModel *>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const CaseListItem item = model->itemAt(index.row());
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The keyboard's place in the list, shown only while the list has the focus.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool focused = (option.state & QStyle::State_HasFocus) && view && view->hasFocus();
    if (m_form == Form::desktop)
        CaseListItemDesktop::paint(*painter, option.rect, item, m_columns, hovered, focused);
    else
        CaseListItemMobile::paint(*painter, option.rect, item, hovered, focused);
}

// No width of its own: the viewport gives each row its width, where a kept hint of the offered width would
// hold rows laid out wide in a window narrowed later.
QSize CaseListItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, rowHeight()};
}

} // namespace vesparo
