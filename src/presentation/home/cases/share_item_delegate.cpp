/*
 * Draws grantee rows and turns mouse releases and tooltip requests on their two buttons into
 * signals and hints. Painting and hit testing go through the same layout helper with the same
 * fonts, so what is drawn is what reacts. No state is kept between calls: each one looks the row
 * up in the model again, and a row that cannot be found is neither painted nor clickable.
 */
#include "presentation/home/cases/share_item_delegate.h"

#include "presentation/home/cases/share_item.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Used for measuring as well as drawing; with two different fonts the title would no longer fit
// the width computed for it.
QFont titleFont() { return textFont(text_styles::kBodyMedium); }

const ShareItem *itemOf(const QModelIndex &index)
{
    // The index must come straight from a ShareItemModel. Through a proxy model the cast gives
    // null and the row stays blank. The returned pointer refers into the model's list, so it must
    // not be kept beyond the next setItems.
    const auto *model = qobject_cast<const ShareItemModel *>(index.model());
    if (!model || !index.isValid() || index.row() >= model->rowCount())
        return nullptr;
    return &model->itemAt(index.row());
}

ShareItemLayout layoutOf(const QRect &row, const ShareItem &item)
{
    return ShareItemLayout::of(row, item, QFontMetrics(titleFont()),
                               QFontMetrics(kMyLightTheme.bodyMedium()));
}

} // namespace

ShareItemDelegate::ShareItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

ShareItemDelegate::~ShareItemDelegate() = default;

// A blank item is enough here because the button rectangles depend on the row alone, not on its
// text or pending mark. That must stay so, or clicks would miss the painted buttons.
QRect ShareItemDelegate::accessButton(const QRect &row) { return layoutOf(row, ShareItem{}).accessButton; }
QRect ShareItemDelegate::removeButton(const QRect &row) { return layoutOf(row, ShareItem{}).removeButton; }

// No width of its own: the viewport gives each row its width, where a kept hint of the offered width would
// hold rows laid out wide in a window narrowed later.
QSize ShareItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, ShareItem::kHeight};
}

void ShareItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const auto *item = itemOf(index);
    if (!item)
        return;
    const auto &t = kMyLightTheme;
    const auto layout = layoutOf(option.rect, *item);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, t.color(t.surfaceTint));
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The ring shows only while the list itself has keyboard focus.
    if ((option.state & QStyle::State_HasFocus) && view && view->hasFocus()) {
        QColor ring = t.color(t.primary);
        ring.setAlpha(110);
        painter->setPen(QPen(ring, 2));
        // A pen 2 wide is centred on its line, so moving the line in by 1 keeps the stroke within
        // the row, covering 0 to 2 at the left edge.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    paintMaterialIcon(*painter, layout.icon, item->iconName(), t.color(t.secondaryText));
    if (!layout.title.isEmpty()) {
        painter->setFont(titleFont());
        painter->setPen(t.color(t.strongText));
        // Shortening takes effect only when the layout had to cap the width; otherwise the
        // rounding allowance lets the full name fit.
        painter->drawText(
            layout.title, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(titleFont()).elidedText(item->title, Qt::ElideRight, layout.title.width()));
    }
    painter->setFont(t.bodyMedium());
    painter->setPen(t.color(t.secondaryText));
    if (!layout.pending.isEmpty())
        painter->drawText(layout.pending, Qt::AlignLeft | Qt::AlignVCenter, u"(Pending)"_s);
    if (!layout.subtitle.isEmpty()) {
        painter->drawText(
            layout.subtitle, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(t.bodyMedium())
                .elidedText(item->subtitle.value_or(QString()), Qt::ElideRight, layout.subtitle.width()));
    }
    // The icon is 40 - 9 - 9 = 22 wide, while the whole 40 square stays clickable.
    paintMaterialIcon(*painter, layout.accessButton.adjusted(9, 9, -9, -9), u"settings",
                      t.color(t.secondaryText));
    paintMaterialIcon(*painter, layout.removeButton.adjusted(9, 9, -9, -9), u"delete",
                      t.color(t.secondaryText));
    painter->restore();
}

bool ShareItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && itemOf(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && accessButton(option.rect).contains(at)) {
            // The row number holds only for the model's current list, so a receiver has to read
            // the item before the rows are replaced. The index is not used again after the signal.
            Q_EMIT accessControlRequested(index.row());
            return true;
        }
        if (mouse->button() == Qt::LeftButton && removeButton(option.rect).contains(at)) {
            Q_EMIT removeRequested(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ShareItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && itemOf(index)) {
        if (accessButton(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), kAccessControlHint, view);
            return true;
        }
        if (removeButton(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), kRemoveHint, view);
            return true;
        }
    }
    // Over the rest of the row, a hint left from a button is taken down. Returning true keeps the
    // base class from showing one of its own.
    QToolTip::hideText();
    event->ignore();
    return true;
}

} // namespace vesparo
