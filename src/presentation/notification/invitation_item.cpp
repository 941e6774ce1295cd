/*
 * Merges the organization, group and case invitations into one sorted set of rows and draws them
 * with painted "Decline" and "Accept" buttons. rowsOf builds the rows, the model hands each one
 * out whole under InvitationItem::Role, and the delegate reads it back to paint it. The buttons
 * are not widgets: InvitationItemLayout::of says where they are, and both painting and click
 * handling ask it, so the drawn button and the spot that reacts stay the same. A click ends in a
 * signal that carries the item; the answer itself is left to the receiver.
 */
#include "presentation/notification/invitation_item.h"

#include "domain/entities/invitation/invitation_entity.h"
#include "presentation/notification/invitation_list_view.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kGap = 12;

// Empty for an invalid index, or when the model does not serve Role; callers then fall back to the
// base delegate.
std::optional<InvitationItem> itemOf(const QModelIndex &index)
{
    const QVariant value = index.data(InvitationItem::Role);
    if (!value.canConvert<InvitationItem>())
        return std::nullopt;
    return value.value<InvitationItem>();
}

bool containsId(const QList<InvitationEntity> &list, const QString &invitationId)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const InvitationEntity &e) { return e.invitationId == invitationId; });
}

// Leaves its own pen, brush and font on the painter, so the caller has to save and restore it.
void paintButton(QPainter &p, const QRect &rect, const QString &text, bool filled)
{
    const auto &t = kMyLightTheme;
    const QColor accent = t.color(t.primary);
    p.setPen(filled ? QPen(Qt::NoPen) : QPen(accent, 1));
    p.setBrush(filled ? QBrush(accent) : QBrush(Qt::white));
    // The half pixel inset puts the 1 px outline on whole pixels; on the rectangle's edge it would
    // blur over two.
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(textFont(text_styles::kCaptionMedium));
    p.setPen(filled ? QColor(Qt::white) : accent);
    p.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

// The type comes from looking the id up in the lists, not from the list being walked. Groups are
// asked first, then organizations, then cases, so an id found in both groups and cases gives two
// rows, both of type groupInvitation.
QList<InvitationItem> InvitationItem::rowsOf(const QList<InvitationEntity> &organizations,
                                             const QList<InvitationEntity> &groups,
                                             const QList<InvitationEntity> &cases)
{
    QList<InvitationItem> rows;
    for (const auto *list : {&organizations, &groups, &cases}) {
        for (const auto &invitation : *list) {
            InvitationItem row{.invitationId = invitation.invitationId,
                               .name = invitation.name,
                               .dateExpired = invitation.dateExpired};
            if (containsId(groups, invitation.invitationId))
                row.type = InvitationType::groupInvitation;
            else if (containsId(organizations, invitation.invitationId))
                row.type = InvitationType::organizationInvitation;
            else if (containsId(cases, invitation.invitationId))
                row.type = InvitationType::caseInvitation;
            rows << row;
        }
    }
    // The sort has to be stable, or rows with equal expiry would lose the order of the lists.
    std::stable_sort(rows.begin(), rows.end(), [](const InvitationItem &a, const InvitationItem &b) {
        return a.dateExpired < b.dateExpired;
    });
    return rows;
}

QString InvitationItem::iconName(InvitationType type)
{
    // Without a default label the compiler can warn when a new type has no icon here; unknown ends
    // at "help".
    switch (type) {
    case InvitationType::organizationInvitation:
        return u"business"_s;
    case InvitationType::groupInvitation:
        return u"group"_s;
    case InvitationType::caseInvitation:
        return u"person"_s;
    case InvitationType::unknown:
        break;
    }
    return u"help"_s;
}

// For a row at (0, 0) of 464 by 52, midY is 25 and the inner part runs from x 16 to 447. The icon
// starts at (16, 13), "Accept" at (388, 10) and "Decline" at (320, 10), which leaves the name 256
// px from x 52.
InvitationItemLayout InvitationItemLayout::of(const QRect &row)
{
    InvitationItemLayout layout;
    const int midY = row.center().y();
    const QRect inner = row.adjusted(16, 0, -16, 0);
    layout.icon = QRect(inner.left(), midY - InvitationItem::kIconSize / 2, InvitationItem::kIconSize,
                        InvitationItem::kIconSize);
    // QRect::right() is left + width - 1, hence the + 1 that makes the button end exactly on the
    // inner edge.
    layout.accept =
        QRect(inner.right() - InvitationItem::kButtonWidth + 1, midY - InvitationItem::kButtonHeight / 2,
              InvitationItem::kButtonWidth, InvitationItem::kButtonHeight);
    layout.decline = layout.accept.translated(-(InvitationItem::kButtonWidth + 8), 0);
    const int left = layout.icon.right() + 1 + kGap;
    // Clamped at 0, since a row narrower than the least width would give the name a negative
    // width.
    layout.name = QRect(left, row.top(), std::max(0, layout.decline.left() - kGap - left), row.height());
    return layout;
}

InvitationListModel::InvitationListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

InvitationListModel::~InvitationListModel() = default;

void InvitationListModel::setRows(QList<InvitationItem> rows)
{
    // Equal rows cause no reset, so a state that changes nothing here leaves the view undisturbed.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int InvitationListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InvitationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const InvitationItem &row = m_rows.at(index.row());
    if (role == InvitationItem::Role)
        return QVariant::fromValue(row);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row.name;
    return {};
}

InvitationItemDelegate::InvitationItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

InvitationItemDelegate::~InvitationItemDelegate() = default;

QSize InvitationItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The least width a row needs, never the width it is offered: the list keeps the first hint of a layout
    // for every row (uniform sizes) and widens a row only to its viewport, so a hint of the layout's width
    // held the rows laid out after an answer at that width when the window then narrowed.
    constexpr int kLeastWidth =
        16 + InvitationItem::kIconSize + kGap + kGap + 2 * InvitationItem::kButtonWidth + 8 + 16;
    return {kLeastWidth, InvitationItem::kHeight};
}

void InvitationItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto item = itemOf(index);
    if (!item)
        return QStyledItemDelegate::paint(painter, option, index);
    const auto &t = kMyLightTheme;
    const auto layout = InvitationItemLayout::of(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, t.color(t.surfaceTint));
    paintMaterialIcon(*painter, layout.icon, InvitationItem::iconName(item->type), t.color(t.secondaryText));
    painter->setFont(t.bodyMedium());
    painter->setPen(t.color(t.text));
    // Elided with the metrics of the font set above; another font would cut the name at the wrong
    // place.
    painter->drawText(
        layout.name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(t.bodyMedium()).elidedText(item->name, Qt::ElideRight, layout.name.width()));
    paintButton(*painter, layout.decline, u"Decline"_s, false);
    paintButton(*painter, layout.accept, u"Accept"_s, true);
    // The keyboard's place, as the focus ring shows around a real button: 2 px in the primary colour, 2 px
    // out from the button.
    if (const auto *view = qobject_cast<const InvitationListView *>(option.widget);
        view && view->showsRing() && view->keyRow() == index.row()) {
        const QRect button =
            view->keyButton() == InvitationListView::Button::accept ? layout.accept : layout.decline;
        painter->setPen(QPen(t.color(t.primary), 2));
        painter->setBrush(Qt::NoBrush);
        // The path runs 3 px out and the 2 px pen covers 1 px on each side of it, which leaves 2
        // px free around the button. Radius 7 is the button's 4 plus those 3.
        painter->drawRoundedRect(QRectF(button).adjusted(-3, -3, 3, 3), 7, 7);
    }
    painter->restore();
}

bool InvitationItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                         const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only the release of the left button counts as a press. The position and option.rect are both
    // in viewport coordinates, so they compare directly.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto item = itemOf(index);
        if (item && mouse->button() == Qt::LeftButton) {
            const auto layout = InvitationItemLayout::of(option.rect);
            const QPoint at = mouse->position().toPoint();
            if (layout.accept.contains(at)) {
                // The item is a local copy, so it stays valid even if a slot replaces the model's
                // rows.
                Q_EMIT acceptRequested(*item);
                return true;
            }
            if (layout.decline.contains(at)) {
                Q_EMIT declineRequested(*item);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace vesparo
