/*
 * Paints one member row and answers the pointer over its remove button. Painting, clicks and
 * tooltips read the `MemberItem` from the index anew and work out the same layout from
 * `option.rect`, so nothing is kept between calls and the button reacts exactly where it is drawn.
 * A click leaves the model alone and only emits `removeRequested` with the row's index. Rows that
 * carry no `MemberItem` fall through to `QStyledItemDelegate`.
 */
#include "presentation/components/member_item_delegate.h"

#include "presentation/components/member_item.h"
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

QFont titleFont() { return textFont(text_styles::kBodyMedium); }

QFont ownerFont() { return textFont(text_styles::kBodyBold); }

// Empty when the role holds nothing that converts to a `MemberItem`, an invalid index included;
// callers must test the result before using it.
std::optional<MemberItem> itemOf(const QModelIndex &index)
{
    const QVariant value = index.data(MemberItem::Role);
    if (!value.canConvert<MemberItem>())
        return std::nullopt;
    return value.value<MemberItem>();
}

// The one source of geometry for `paint`, `editorEvent` and `helpEvent`. The metrics must belong
// to the fonts `paint` sets, or names and addresses are measured at one size and drawn at another.
MemberItemLayout layoutOf(const QStyleOptionViewItem &option, const MemberItem &item)
{
    return MemberItemLayout::of(option.rect, item, QFontMetrics(titleFont()),
                                QFontMetrics(kMyLightTheme.bodyMedium()));
}

} // namespace

MemberItemDelegate::MemberItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

MemberItemDelegate::~MemberItemDelegate() = default;

// No width of its own: the viewport gives each row its width, where a kept hint of the offered width would
// hold rows laid out wide in a window narrowed later.
QSize MemberItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, MemberItem::kHeight};
}

void MemberItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto item = itemOf(index);
    if (!item)
        return QStyledItemDelegate::paint(painter, option, index);
    const auto &t = kMyLightTheme;
    const auto layout = layoutOf(option, *item);
    // The view shares this painter between rows, so the font and pen set below must be undone by
    // the `restore` at the end.
    painter->save();
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, t.color(t.surfaceTint));
    paintMaterialIcon(*painter, layout.icon, item->joined ? u"account_circle" : u"question_mark",
                      t.color(t.secondaryText));
    // An empty rectangle from the layout means the part is not shown in this row; the same test
    // guards the other parts below.
    if (!layout.name.isEmpty()) {
        painter->setFont(titleFont());
        painter->setPen(t.color(t.strongText));
        // Shortened to the width the layout granted, so a long name ends in an ellipsis.
        const QString name =
            QFontMetrics(titleFont()).elidedText(item->name, Qt::ElideRight, layout.name.width());
        painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    painter->setFont(t.bodyMedium());
    painter->setPen(t.color(t.secondaryText));
    if (!layout.pending.isEmpty())
        painter->drawText(layout.pending, Qt::AlignLeft | Qt::AlignVCenter, u"(Pending)"_s);
    if (!layout.email.isEmpty()) {
        const QString email =
            QFontMetrics(t.bodyMedium()).elidedText(item->email, Qt::ElideRight, layout.email.width());
        painter->drawText(layout.email, Qt::AlignLeft | Qt::AlignVCenter, email);
    }
    if (item->owner) {
        painter->setFont(ownerFont());
        painter->drawText(layout.trailing, Qt::AlignCenter, u"Owner"_s);
    } else if (!layout.removeButton.isEmpty()) {
        // The icon is drawn 8 pixels inside the button on each side, while clicks and the tooltip
        // use the whole rectangle: a button 36 wide shows an icon 20 wide.
        paintMaterialIcon(*painter, layout.removeButton.adjusted(8, 8, -8, -8), u"delete",
                          t.color(t.secondaryText));
    }
    painter->restore();
}

bool MemberItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto item = itemOf(index);
        // The button is worked out again from the option given with this event, so it matches the
        // row's present place and width. Other mouse buttons and releases elsewhere go on to the
        // base class.
        if (item && mouse->button() == Qt::LeftButton &&
            layoutOf(option, *item).removeButton.contains(mouse->position().toPoint())) {
            Q_EMIT removeRequested(index);
            // True marks the event as handled, and the base class does not see this release.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool MemberItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto item = itemOf(index);
    // Only the remove button has a tooltip of its own; the rest of the row keeps the base class's
    // help.
    if (event->type() == QEvent::ToolTip && item &&
        layoutOf(option, *item).removeButton.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Remove"_s, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace vesparo
