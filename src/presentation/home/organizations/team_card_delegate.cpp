/*
 * Supplies team rows to a list view and draws each as a card that reacts to clicks. The model
 * hands out name, ownership and highlight through roles, and the delegate reads them again for
 * painting, clicks and tool tips. These three also share cardRect and editButton, so the area that
 * reacts is the area that was drawn. The delegate changes no data: it reports a row number, and
 * the highlight moves when setSelectedId is called on the model.
 */
#include "presentation/home/organizations/team_card_delegate.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Private to the model and the delegate here, and distinct from each other, as data tells them
// apart by value.
constexpr int kIsOwnerRole = Qt::UserRole + 1;
constexpr int kSelectedRole = Qt::UserRole + 2;

} // namespace

TeamCardModel::TeamCardModel(QObject *parent)
    : QAbstractListModel(parent)
{}

TeamCardModel::~TeamCardModel() = default;

// An equal list is ignored, since a reset makes views drop their scroll position and current row.
// The selected id is left alone, so the same team stays highlighted wherever it stands in the new
// list.
void TeamCardModel::setTeams(QList<TeamEntry> teams)
{
    if (teams == m_teams)
        return;
    beginResetModel();
    m_teams = std::move(teams);
    endResetModel();
}

// The id need not belong to a listed team; if it matches none, no card is highlighted.
void TeamCardModel::setSelectedId(std::optional<QString> id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = std::move(id);
    // Announces the whole range, because the card that loses the highlight has to repaint as well
    // as the one that gains it. An empty list has no first or last index to name.
    if (!m_teams.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_teams.size()) - 1), {kSelectedRole});
}

int TeamCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_teams.size());
}

QVariant TeamCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_teams.size())
        return {};
    const auto &team = m_teams.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return team.name;
    case kIsOwnerRole:
        return team.isOwner;
    case kSelectedRole:
        return m_selectedId && *m_selectedId == team.id;
    default:
        return {};
    }
}

TeamCardDelegate::TeamCardDelegate(TeamKind kind, bool narrow, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
    , m_narrow(narrow)
{}

TeamCardDelegate::~TeamCardDelegate() = default;

// Takes 4 pixels off the top and bottom of the row: a row of 76 holds a card of 68, and the cards
// of two adjoining rows stand 8 apart.
QRect TeamCardDelegate::cardRect(const QRect &row) { return row.adjusted(0, 4, 0, -4); }

// A 36 pixel square, centred vertically near the right edge. For a row at 0, 0 of 300 by 76 the
// card ends at x = 299 and its centre is y = 37, so the square starts at 251, 19 and leaves 13
// pixels to the edge.
QRect TeamCardDelegate::editButton(const QRect &row)
{
    const QRect card = cardRect(row);
    return {card.right() - 48, card.center().y() - 18, 36, 36};
}

// No width of its own: the viewport gives each row its width, where a kept hint of the offered width would
// hold rows laid out wide in a window narrowed later.
QSize TeamCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, kHeight};
}

void TeamCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const auto &t = kMyLightTheme;
    const bool owner = index.data(kIsOwnerRole).toBool();
    const bool selected = index.data(kSelectedRole).toBool();
    const bool hovered = option.state & QStyle::State_MouseOver;
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset puts the outline on pixel centres, so a one pixel pen stays sharp and
    // inside the card.
    path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor fill = Qt::white;
    // Selection wins over hover, so the highlighted card does not change its fill under the mouse.
    if (selected)
        fill = t.color(kThemeColours.selectedCard);
    else if (hovered)
        fill = t.color(t.surfaceTint);
    painter->fillPath(path, fill);
    painter->setPen(QPen(selected ? t.color(t.primary) : t.color(t.lightGrey), selected ? 1.5 : 1));
    painter->drawPath(path);

    const int iconSize = m_narrow ? 32 : 40;
    const QRect iconBox(card.left() + 14, card.center().y() - iconSize / 2, iconSize, iconSize);
    QPainterPath circle;
    circle.addEllipse(QRectF(iconBox));
    painter->fillPath(circle, t.color(t.lightGrey));
    paintMaterialIcon(*painter, QRectF(iconBox).adjusted(8, 8, -8, -8), teamTexts(m_kind).iconName,
                      t.color(t.primary));

    const int textLeft = iconBox.right() + 12;
    // An owned team's text stops 8 pixels before the edit icon; otherwise it runs to 14 pixels
    // from the card's edge. In a row 300 wide with the wide layout the text starts at 65 and ends
    // at 243 or 285, which leaves 178 or 220 pixels for the name.
    const int textRight = owner ? editButton(option.rect).left() - 8 : card.right() - 14;
    const QFont nameFont = textFont(m_narrow ? text_styles::kBodySemiBold : text_styles::kBodyLargeSemiBold);
    const QFontMetrics nameMetrics(nameFont);
    // The name sits just above the card's centre line and the role just below it, so the pair
    // stays centred whatever height the name's font has.
    const QRect nameRect(textLeft, card.center().y() - nameMetrics.height() - 1, textRight - textLeft,
                         nameMetrics.height());
    painter->setFont(nameFont);
    painter->setPen(t.color(t.strongText));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, nameRect.width()));

    const QFont roleFont = t.bodyMedium();
    const QFontMetrics roleMetrics(roleFont);
    const QRect roleIcon(textLeft, card.center().y() + 3, 16, 16);
    paintMaterialIcon(*painter, roleIcon, owner ? u"admin_panel_settings" : u"person",
                      t.color(t.secondaryText));
    painter->setFont(roleFont);
    painter->setPen(t.color(t.secondaryText));
    painter->drawText(QRect(roleIcon.right() + 6, roleIcon.top() - 2, textRight - roleIcon.right() - 6,
                            roleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, owner ? u"Owner"_s : u"Member"_s);

    if (owner) {
        const QRect edit = editButton(option.rect);
        paintMaterialIcon(*painter, QRectF(edit).adjusted(8, 8, -8, -8), u"edit", t.color(t.secondaryText));
    }
    painter->restore();
}

bool TeamCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Acts on release rather than press. The mouse position and option.rect are both in viewport
    // coordinates and can be compared directly; a release in the gap between cards selects
    // nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && cardRect(option.rect).contains(at)) {
            // Ownership is checked too, because the edit square exists by geometry in every row:
            // on a team the user does not own, a click there selects the card.
            if (index.data(kIsOwnerRole).toBool() && editButton(option.rect).contains(at))
                Q_EMIT editRequested(index.row());
            else
                Q_EMIT tapped(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool TeamCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The icon is painted and not a widget, so its tool tip has to be found by position, under the
    // same conditions as the click.
    if (event->type() == QEvent::ToolTip && index.data(kIsOwnerRole).toBool() &&
        editButton(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Edit"_s, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace vesparo
