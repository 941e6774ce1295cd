/*
 * Draws a report's section headers as rows of one height and turns mouse input on them into
 * signals. The view finds the row under the pointer, asks the delegate which part of that row was
 * hit, and then emits a signal or tracks a drag. Painting and hit testing share the delegate's
 * rectangle helpers, so an icon and its click area move together. The mode is held in both the
 * view, for input, and the delegate, for painting; setMode writes both. A drop doesn't reorder the
 * rows here: the view emits rowMoved, and whoever listens has to call moveRow.
 */
#include "presentation/home/content_area/report_detail/report_section_list.h"

#include "presentation/components/access_shield.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Free space left of the header text and right of the rightmost icon.
constexpr int kPadding = 14;
const QColor kSelectedBackground(0xF2, 0xF4, 0xF7);
} // namespace

ReportSectionListModel::ReportSectionListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void ReportSectionListModel::setRows(QList<QString> headers, QList<bool> editable,
                                     std::optional<int> selected)
{
    // A selection that arrives with new rows is stored inside the reset, so it needs no
    // dataChanged of its own.
    if (headers != m_headers || editable != m_editable) {
        beginResetModel();
        m_headers = std::move(headers);
        m_editable = std::move(editable);
        m_selected = selected;
        endResetModel();
        return;
    }
    if (selected == m_selected)
        return;
    const auto old = m_selected;
    m_selected = selected;
    // The selection is stored without a range check, so both ends are checked here. Going from row
    // 2 to row 4 signals rows 2 and 4; going from no selection to row 4 signals row 4 alone.
    for (const auto row : {old, selected}) {
        if (row && *row >= 0 && *row < m_headers.size())
            Q_EMIT dataChanged(index(*row), index(*row));
    }
}

bool ReportSectionListModel::moveRow(int from, int to)
{
    const int size = int(m_headers.size());
    // Targets `from` and `from + 1` are the gaps on either side of the row and would leave it in
    // place. beginMoveRows refuses such a move, and endMoveRows must not follow a refused one, so
    // they are turned away first.
    if (from < 0 || from >= size || to < 0 || to > size || to == from || to == from + 1)
        return false;
    beginMoveRows({}, from, from, {}, to);
    // beginMoveRows counts the target before the row is taken out, QList::move after. Moving row 1
    // to 4 therefore lands at 3, while moving row 3 to 1 lands at 1. `m_selected` isn't shifted;
    // the next setRows brings the new index.
    const int target = from < to ? to - 1 : to;
    m_headers.move(from, target);
    // The flags may be fewer than the headers, so they move only when both places exist.
    if (from < m_editable.size() && target < m_editable.size())
        m_editable.move(from, target);
    endMoveRows();
    return true;
}

int ReportSectionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant ReportSectionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_headers.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_headers.at(index.row());
    case EditableRole:
        // A row without a flag counts as not editable.
        return index.row() < m_editable.size() && m_editable.at(index.row());
    case SelectedRole:
        // An empty optional equals no number, so with no selection this is false for every row.
        return m_selected == index.row();
    default:
        return {};
    }
}

ReportSectionItemDelegate::ReportSectionItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QRect ReportSectionItemDelegate::deleteRect(const QRect &row)
{
    // QRect::right() is the last pixel inside, hence the + 1. In a row from x = 0 that is 275
    // wide, the icon covers 241 to 260 and leaves 14 pixels after it.
    return {row.right() - kPadding - kIconSize + 1, row.center().y() - kIconSize / 2, kIconSize, kIconSize};
}

QRect ReportSectionItemDelegate::editRect(const QRect &row)
{
    // With the icons 10 pixels apart, the 4-pixel margins that partAt adds still leave 2 pixels
    // between the two click areas.
    return deleteRect(row).translated(-(kIconSize + 10), 0);
}

QRect ReportSectionItemDelegate::handleRect(const QRect &row)
{
    // The handle takes the place of Delete; the two never show together, because actionsShownFor
    // is false while reordering.
    return deleteRect(row).adjusted(-4, -4, 4, 4);
}

bool ReportSectionItemDelegate::actionsShownFor(const QModelIndex &index) const
{
    // Painting, clicks and tooltips go through this one test, so an action that isn't drawn can't
    // be hit. It lets read access through; the callers tell that from write access.
    return m_access != AccessType::none && !m_reordering &&
           index.data(ReportSectionListModel::EditableRole).toBool() &&
           (index.data(ReportSectionListModel::SelectedRole).toBool() || index.row() == m_hovered);
}

ReportSectionItemDelegate::Part ReportSectionItemDelegate::partAt(const QRect &rect, const QPoint &pos,
                                                                  bool actionsShown, bool reordering) const
{
    // Reordering comes first because the handle covers the same pixels as Delete.
    if (reordering)
        return handleRect(rect).contains(pos) ? Part::Handle : Part::Row;
    if (actionsShown && editRect(rect).adjusted(-4, -4, 4, 4).contains(pos))
        return Part::Edit;
    if (actionsShown && deleteRect(rect).adjusted(-4, -4, 4, 4).contains(pos))
        return Part::Delete;
    return Part::Row;
}

void ReportSectionItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const auto &theme = kMyLightTheme;
    const QRect row = option.rect;
    const bool selected = index.data(ReportSectionListModel::SelectedRole).toBool();
    painter->save();
    if (selected)
        painter->fillRect(row, kSelectedBackground);
    else if (index.row() == m_hovered)
        painter->fillRect(row, theme.color(theme.surfaceTint).lighter(102));

    // The right limit of the text, pulled left when icons are drawn. In a row 275 wide the text
    // gets 246 pixels without icons and 189 beside Edit and Delete.
    int right = row.right() - kPadding;
    const bool actions = actionsShownFor(index);
    if (actions) {
        const QColor color = m_access == AccessType::write ? theme.color(theme.secondaryText)
                                                           : theme.color(theme.disabledGrey);
        paintMaterialIcon(*painter, editRect(row), u"edit", color);
        paintMaterialIcon(*painter, deleteRect(row), u"delete", color);
        right = editRect(row).left() - 8;
    } else if (m_reordering) {
        paintMaterialIcon(*painter, deleteRect(row), u"drag_handle",
                          m_saving ? theme.color(theme.disabledGrey) : theme.color(theme.primary));
        right = deleteRect(row).left() - 8;
    }

    // The weight is set before the text is measured: bold is usually wider, and eliding with the
    // plain font could let a selected header run past its limit.
    QFont font = option.font;
    font.setBold(selected);
    painter->setFont(font);
    painter->setPen(selected ? theme.color(theme.primary) : theme.color(theme.strongText));
    const QRect textRect(row.left() + kPadding, row.top(), right - row.left() - kPadding, row.height());
    const QString text =
        QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    painter->restore();
}

QSize ReportSectionItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height must stay the same for every row, since the view is told that its items are
    // uniform.
    return {option.rect.width(), kRowHeight};
}

ReportSectionList::ReportSectionList(QWidget *parent)
    : QListView(parent)
    , m_model(new ReportSectionListModel(this))
    , m_delegate(new ReportSectionItemDelegate(this))
{
    setObjectName(u"reportSectionList"_s);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    // Without tracking, move events come only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    // The selected row lives in the model's SelectedRole, so Qt's own selection is switched off.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ReportSectionList::setMode(bool reordering, bool saving, AccessType access)
{
    if (reordering == m_reordering && saving == m_saving && access == m_access)
        return;
    m_reordering = reordering;
    m_saving = saving;
    m_access = access;
    m_delegate->setReordering(reordering, saving);
    m_delegate->setAccess(access);
    // Leaving reorder mode drops a drag under way. `m_dropIndex` may keep its old value, as it is
    // read only while `m_dragRow` is set.
    if (!reordering)
        m_dragRow = -1;
    viewport()->update();
}

int ReportSectionList::dropIndexAt(const QPoint &pos) const
{
    const QModelIndex over = indexAt(pos);
    // Above the rows means the first place, any other empty spot the place after the last row.
    if (!over.isValid())
        return pos.y() < 0 ? 0 : m_model->rowCount();
    const QRect rect = visualRect(over);
    // The upper half of a row means before it, the lower half after it. With row 2 at y 104 to
    // 155, a drop at 120 gives 2 and one at 140 gives 3.
    return pos.y() < rect.center().y() ? over.row() : over.row() + 1;
}

void ReportSectionList::setHoveredRow(int row)
{
    // A row of -1 means none is hovered.
    m_delegate->setHovered(row);
    viewport()->update();
}

void ReportSectionList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid())
        return QListView::mousePressEvent(event);
    const QRect rect = visualRect(index);
    const auto part = m_delegate->partAt(rect, event->position().toPoint(),
                                         m_delegate->actionsShownFor(index), m_reordering);
    if (part == ReportSectionItemDelegate::Part::Handle && !m_saving) {
        m_dragRow = index.row();
        // No drop line shows until the pointer first moves.
        m_dropIndex = -1;
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void ReportSectionList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // During a drag the hover stays as it was and the base class doesn't see the move.
    if (m_dragRow >= 0) {
        m_dropIndex = dropIndexAt(pos);
        viewport()->update();
        return;
    }
    const QModelIndex index = indexAt(pos);
    setHoveredRow(index.isValid() ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void ReportSectionList::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragRow >= 0) {
        const int from = m_dragRow;
        const int to = dropIndexAt(pos);
        // The drag state is cleared before rowMoved goes out, so a listener that changes the rows
        // or the mode finds no drag under way.
        m_dragRow = -1;
        m_dropIndex = -1;
        unsetCursor();
        viewport()->update();
        // The same two gaps that moveRow refuses send no signal.
        if (to != from && to != from + 1)
            Q_EMIT rowMoved(from, to);
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return QListView::mouseReleaseEvent(event);
    // In reorder mode a plain click neither selects a row nor acts on it.
    if (m_reordering)
        return;
    const auto part =
        m_delegate->partAt(visualRect(index), pos, m_delegate->actionsShownFor(index), m_reordering);
    // Under read access the actions are shown greyed and do nothing.
    if (part == ReportSectionItemDelegate::Part::Edit) {
        if (m_access == AccessType::write)
            Q_EMIT editClicked(index.row());
    } else if (part == ReportSectionItemDelegate::Part::Delete) {
        if (m_access == AccessType::write)
            Q_EMIT deleteClicked(index.row());
    } else {
        Q_EMIT rowTapped(index.row());
    }
}

void ReportSectionList::leaveEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the hover has to be ended here.
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void ReportSectionList::paintEvent(QPaintEvent *event)
{
    // The rows are painted first so that the line lies over them.
    QListView::paintEvent(event);
    if (m_dragRow < 0 || m_dropIndex < 0)
        return;
    // The drop line where the dragged row would land.
    QPainter painter(viewport());
    // A drop index equal to the row count has no row of its own, so the line goes to the bottom of
    // the last one.
    const int rows = m_model->rowCount();
    int y = 0;
    if (m_dropIndex < rows)
        y = visualRect(m_model->index(m_dropIndex)).top();
    else if (rows > 0)
        y = visualRect(m_model->index(rows - 1)).bottom();
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 3), kMyLightTheme.color(kMyLightTheme.primary));
}

bool ReportSectionList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && !m_reordering && m_delegate->actionsShownFor(index)) {
            // The condition above has already settled both flags: actions shown, not reordering.
            const auto part = m_delegate->partAt(visualRect(index), help->pos(), true, false);
            QString tip;
            if (part != ReportSectionItemDelegate::Part::Row)
                tip = m_access == AccessType::write
                          ? (part == ReportSectionItemDelegate::Part::Edit ? u"Edit"_s : u"Delete"_s)
                          : AccessShield::kReadOnlyHint;
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
    }
    // Elsewhere on a row the base class shows the model's tooltip, the whole header, which helps
    // when the painted one is elided.
    return QListView::viewportEvent(event);
}

} // namespace vesparo
