/*
 * Draws the rows of the documents list and turns clicks and hovers on them into actions. One
 * geometry function lays out a row, and painting, height and hit testing all read it, so a button
 * is hit where it is drawn. A click travels from the view's event through hit testing to a press,
 * which sends an event to the tree, loads a folder or opens a window. Rows take a wide or a narrow
 * layout by the width of the top-level window, and the tree's loaded state and access decide what
 * is shown and what works.
 */
#include "presentation/home/content_area/documents/file_list_item.h"

#include "presentation/components/row_check_box.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/folder_drop_target.h"
#include "presentation/home/content_area/documents/organize_label_window.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kSelectWidth = 50;
constexpr int kDateWidth = 110;
constexpr int kActionWidth = 80;
constexpr int kRowHeight = 48;
constexpr int kButton = 32;
// Space between the label column's edges and its chips.
constexpr int kChipInset = 4;

QFont chipFont(bool small) { return textFont(small ? text_styles::kTiny : text_styles::kCaption); }

int chipWidth(const QFontMetrics &metrics, const QString &label)
{
    // The 16 is the 8 pixels of padding on each side that `paintChips` takes off again; the other
    // 2 are spare, so a label that fits is not elided.
    return metrics.horizontalAdvance(label) + 2 + 16;
}

// The chips' rows when laid out in `width`, each chip's rect from the top-left of the area.
QList<QRect> chipRects(const QList<QString> &labels, int width, bool small, bool alignRight)
{
    // Wraps chips greedily from left to right and returns exactly one rect per label, in label
    // order; `paintChips` pairs the two lists by index.
    const QFontMetrics metrics(chipFont(small));
    const int h = metrics.height() + 6;
    QList<QRect> rects;
    QList<QRect> line;
    int x = 0;
    int y = 0;
    auto flush = [&] {
        // A line can be shifted only once its last chip is known. `right()` is the last pixel
        // inside a rect, hence the extra 1: in a width of 100, a last chip at x 40 and 30 wide has
        // `right()` 69, and the line moves by 30 to end at pixel 99.
        const int shift = alignRight && !line.isEmpty() ? width - line.last().right() - 1 : 0;
        for (auto r : line)
            rects << r.translated(shift, 0);
        line.clear();
    };
    for (const auto &label : labels) {
        // A label wider than the whole area is cut down to it and elided when painted.
        const int w = std::min(chipWidth(metrics, label), width);
        // The test on `x` keeps the first chip of a line from wrapping and leaving an empty line.
        // With a width of 100 and chips of 60 and 50, the second would start at 64 and end at 114,
        // so it moves down a line.
        if (x > 0 && x + w > width) {
            flush();
            x = 0;
            y += h + 4;
        }
        line << QRect(x, y, w, h);
        x += w + 4;
    }
    // The last line has had no wrap to flush it.
    flush();
    return rects;
}

// The width of the chips side by side in one line.
int chipsLineWidth(const QList<QString> &labels, bool small)
{
    const QFontMetrics metrics(chipFont(small));
    int width = 0;
    for (const auto &label : labels)
        width += chipWidth(metrics, label) + 4;
    // Takes off the gap after the last chip; with no labels the sum would be -4, so it is held at
    // 0.
    return std::max(0, width - 4);
}

int chipsHeight(const QList<QString> &labels, int width, bool small)
{
    // Alignment moves chips only sideways, so the height can be measured with either setting.
    const auto rects = chipRects(labels, width, small, false);
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
}

void paintChips(QPainter *p, const QList<QString> &labels, const QRect &area, bool small, bool alignRight)
{
    const auto &t = kMyLightTheme;
    const auto rects = chipRects(labels, area.width(), small, alignRight);
    const QFont font = chipFont(small);
    const QFontMetrics metrics(font);
    p->setFont(font);
    for (int i = 0; i < rects.size(); ++i) {
        const QRect r = rects[i].translated(area.topLeft());
        p->setPen(Qt::NoPen);
        p->setBrush(t.color(t.lightGrey));
        p->drawRoundedRect(r, 8, 8);
        p->setPen(t.color(t.text));
        p->drawText(r.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                    metrics.elidedText(labels[i], Qt::ElideRight, r.width() - 16));
    }
}

} // namespace

FileListItem::FileListItem(DocumentsTree *tree, FolderDropTarget *drop, QWidget *view)
    : QStyledItemDelegate(view)
    , m_tree(tree)
    , m_drop(drop)
    , m_view(view)
{}

FileListItem::~FileListItem() = default;

// Measured on the top-level window and not on the list, so a narrow list inside a wide window
// still gets the wide layout.
bool FileListItem::isWide() const { return documentsWindowWidth(m_view) >= kFileListHeaderWidth; }

bool FileListItem::canClick(const DocumentEntity &entry) const
{
    if (!m_tree)
        return false;
    if (m_tree->isBlocked(entry))
        return false;
    // Folders return before the status check, since only files have a status to read.
    if (entry.isFolder())
        return true;
    return entry.file()->status == u"ready"_s;
}

QString FileListItem::statusTooltip(const QString &status)
{
    if (status == u"ready"_s)
        return u"Edit labels"_s;
    if (status == u"queue"_s)
        return u"File in progress"_s;
    if (status == u"failed"_s)
        return u"Upload failed. Please upload again."_s;
    if (status == u"protected"_s)
        return u"Password protected. Please upload again."_s;
    // Any other status has no text, which makes `helpEvent` hide the tooltip.
    return {};
}

QString FileListItem::dateText(const QDateTime &date)
{
    // The fixed locale keeps the date text independent of the system's language settings.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, u"yyyy-MM-dd"_s);
}

FileListItem::Geometry FileListItem::geometry(const QRect &rect, const DocumentEntity &entry) const
{
    // Parts that a row lacks keep a null rect, which contains no point and so cannot be hit;
    // `paint` also tests for it.
    Geometry g;
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    // Buttons and icons centre on the first 48 pixels, so they stay level with the name when
    // wrapped chips make the row taller.
    const int midY = rect.top() + std::min(rect.height(), kRowHeight) / 2;
    auto button = [&](int x) { return QRect(x, midY - kButton / 2, kButton, kButton); };
    if (isWide()) {
        int x = rect.left();
        if (state && state->multiSelectMode) {
            g.check = QRect(x, rect.top(), kSelectWidth, rect.height());
            x += kSelectWidth;
        }
        g.date = QRect(x, rect.top(), kDateWidth, rect.height());
        x += kDateWidth;
        // The labels take what their chips need in one line, up to half of the room, and wrap beyond it;
        // the name takes the rest, so a long name is not cut beside an empty label column.
        const int room = std::max(0, rect.right() + 1 - x - kActionWidth);
        // With a row 800 wide and no check column, the room is 800 - 110 - 80 = 610. Chips needing
        // 200 get a column of 208 and the name 402; chips needing 400 are held to 305 and wrap.
        const auto *file = entry.file();
        const int labels = file && !file->labels.isEmpty()
                               ? std::min(room / 2, chipsLineWidth(file->labels, false) + 2 * kChipInset)
                               : 0;
        g.name = QRect(x, rect.top(), room - labels, rect.height());
        g.labels = QRect(x + room - labels, rect.top(), labels, rect.height());
        const int actions = rect.right() + 1 - kActionWidth;
        if (entry.isFile()) {
            g.status = button(actions + 4);
            g.remove = button(actions + 4 + kButton + 4);
        }
    } else {
        const int actions = rect.right() + 1 - kActionWidth;
        g.name = QRect(rect.left(), rect.top(), actions - rect.left(), rect.height());
        // In the user's own tree a narrow file row has buttons only if the entry carries a
        // permission; otherwise a click in their place falls through to opening the file. The wide
        // layout reserves the rects for each file and leaves the hiding to `paint`.
        const bool endGroup =
            entry.isFile() && (m_tree && (m_tree->isCaseTree() || entry.fields().permission));
        if (endGroup) {
            g.status = button(actions + 4);
            g.remove = button(actions + 4 + kButton + 4);
        }
    }
    return g;
}

FileListItem::Part FileListItem::partAt(const QRect &rect, const DocumentEntity &entry,
                                        const QPoint &pos) const
{
    const auto g = geometry(rect, entry);
    if (g.check.contains(pos))
        return Part::check;
    // The same button edits labels on a ready file and merely reports the status of any other.
    if (g.status.contains(pos))
        return entry.file() && entry.file()->status == u"ready"_s ? Part::editLabels : Part::status;
    if (g.remove.contains(pos))
        return Part::remove;
    if (g.name.contains(pos))
        return Part::name;
    return Part::none;
}

void FileListItem::press(const DocumentEntity &entry, Part part)
{
    if (!m_tree)
        return;
    // Write access gates label editing and deletion here as well, because the buttons are also
    // painted, muted, for read access. Ticking and opening do not need it.
    const bool writes = m_tree->entryAccess(entry) == AccessType::write;
    switch (part) {
    case Part::check:
        m_tree->send(documents::SelectDocumentEvent{.document = entry});
        break;
    case Part::name:
        // Blocked entries and files that are not ready do not open, though their rows still take
        // the click.
        if (!canClick(entry))
            break;
        if (entry.isFolder())
            m_tree->load(entry, false, false, false);
        else
            m_tree->send(documents::SelectSourceFileEvent{.fileId = entry.id(), .page = 1});
        break;
    case Part::editLabels:
        if (!writes || !entry.file())
            break;
        // Asks for the user's labels before the window that works with them is opened.
        m_tree->send(documents::LoadAllLabelsUnderUserEvent{});
        OrganizeLabelWindow::open(m_view, *entry.file(), m_tree);
        break;
    case Part::remove:
        if (!writes || !entry.file())
            break;
        // The answer comes later, so the lambda keeps the id by value and checks the tree again
        // before deleting.
        askToConfirm(m_view, u"Are you sure you want to remove this file?"_s,
                     [tree = m_tree, id = entry.id()] {
                         if (tree)
                             tree->send(documents::DeleteFileEvent{.fileId = id});
                     });
        break;
    case Part::status:
    case Part::none:
        break;
    }
}

QSize FileListItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *entry = DocumentListModel::entryAt(index);
    Q_UNUSED(option);
    auto *view = qobject_cast<QAbstractItemView *>(m_view);
    // The viewport's width leaves out the scroll bar, so chips are measured against the room that
    // rows really have.
    const int width = view ? view->viewport()->width() : m_view->width();
    if (!entry || !entry->file() || entry->file()->labels.isEmpty())
        return {width, kRowHeight};
    const auto g = geometry(QRect(0, 0, width, kRowHeight), *entry);
    // The chips start 8 pixels below the top and keep 8 free below them. With chips 20 high, one
    // line needs 36 and the row stays at 48; two lines need 44 + 16 = 60.
    if (isWide())
        return {width,
                std::max(kRowHeight,
                         chipsHeight(entry->file()->labels, g.labels.width() - 2 * kChipInset, false) + 16)};
    const QFontMetrics metrics(kMyLightTheme.font());
    const int textWidth = g.name.width() - 56;
    // Adds up what `paint` stacks in a narrow row: 8 above, the name, a gap of 4, the chips and 8
    // below. A change to these offsets has to be made in both places.
    return {width, std::max(kRowHeight, 8 + metrics.height() + 4 +
                                            chipsHeight(entry->file()->labels, textWidth, true) + 8)};
}

void FileListItem::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *entry = DocumentListModel::entryAt(index);
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    // Nothing is drawn without a loaded state; this return comes before `save`, so the painter's
    // state stays balanced.
    if (!entry || !state)
        return;
    const auto &t = kMyLightTheme;
    const QRect r = option.rect;
    const auto g = geometry(r, *entry);
    const bool wide = isWide();
    const bool clickable = canClick(*entry);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    // Only a folder row under a drag of files is highlighted.
    if (entry->isFolder() && m_drop && m_drop->isDragHovering() &&
        m_drop->hoveringFolderId() == entry->id()) {
        QColor wash = t.color(t.primary);
        wash.setAlphaF(0.05);
        p->fillRect(r, wash);
        p->fillRect(QRect(r.left(), r.top(), 3, r.height()), t.color(t.primary));
    }
    p->setPen(t.color(t.lightGrey));
    p->drawLine(r.bottomLeft(), r.bottomRight());

    // Only narrow rows dim what cannot be opened; wide rows keep the normal ink.
    const bool dimmed = !wide && !clickable;
    const QColor ink = dimmed ? t.color(kThemeColours.mutedIcon) : t.color(t.text);
    const int midY = r.top() + std::min(r.height(), kRowHeight) / 2;

    // The check rect is set only in the wide layout in multi-select mode. The tick goes by id, so
    // it does not depend on the row's position.
    if (!g.check.isNull()) {
        const bool ticked = state->selectedDocumentIds.contains(entry->id());
        RowCheckBox::paint(*p, QRectF(g.check.left() + 13, midY - 12, 24, 24), RowCheckBox::Look::glyph,
                           ticked);
    }
    p->setFont(t.font());
    if (wide) {
        p->setPen(ink);
        // The date as held: a time given in UTC shows its UTC calendar date.
        p->drawText(QRect(g.date.left() + 8, r.top(), g.date.width() - 8, std::min(r.height(), kRowHeight)),
                    Qt::AlignVCenter | Qt::AlignLeft, dateText(entry->fields().dateCreated));
    }

    // Icon and name.
    const bool blocked = m_tree->isBlocked(*entry);
    const QRectF iconRect(g.name.left() + (wide ? 0 : 16), midY - 12, 24, 24);
    const QString iconName = entry->isFolder() ? u"folder"_s : (blocked ? u"note"_s : u"description"_s);
    paintMaterialIcon(*p, iconRect, iconName, dimmed ? ink : t.color(t.primary));
    if (blocked) {
        const QRectF sign(iconRect.center().x() - 5, iconRect.center().y() - 5, 10, 10);
        paintMaterialIcon(*p, sign, u"block"_s, entry->isFolder() ? QColor(Qt::white) : t.color(t.text));
    }
    const int textLeft = int(iconRect.right()) + 10;
    const int textWidth = (wide ? g.name.right() : g.name.right()) - textLeft - 8;
    const QFontMetrics metrics(t.font());
    const auto *file = entry->file();
    p->setPen(ink);
    // A name alone is centred in the first 48 pixels; in a narrow row with labels it moves to the
    // top to leave room for the chips beneath.
    if (wide || !file || file->labels.isEmpty()) {
        p->drawText(QRect(textLeft, r.top(), textWidth, std::min(r.height(), kRowHeight)),
                    Qt::AlignVCenter | Qt::AlignLeft,
                    metrics.elidedText(entry->name(), Qt::ElideRight, textWidth));
    } else {
        p->drawText(QRect(textLeft, r.top() + 8, textWidth, metrics.height()), Qt::AlignLeft,
                    metrics.elidedText(entry->name(), Qt::ElideRight, textWidth));
        paintChips(p, file->labels,
                   QRect(textLeft, r.top() + 8 + metrics.height() + 4, textWidth, r.height()), true, false);
    }
    // Wide rows align their chips to the right, against the action buttons. Only the corner and
    // width of this rect count, as the chips' height follows from wrapping.
    if (wide && file && !file->labels.isEmpty())
        paintChips(
            p, file->labels,
            QRect(g.labels.left() + kChipInset, r.top() + 8, g.labels.width() - 2 * kChipInset, r.height()),
            false, true);

    // Status control and delete button, behind the gate.
    if (file && !g.status.isNull()) {
        // Queue, failed and protected icons show whatever the access is. The label and bin icons
        // need at least read access, and are muted unless there is write access.
        const auto access = m_tree->entryAccess(*entry);
        const auto &status = file->status;
        const QRectF statusIcon(g.status.center().x() - 11, g.status.center().y() - 11, 22, 22);
        if (status == u"ready"_s) {
            if (access != AccessType::none)
                paintMaterialIcon(*p, statusIcon, u"label"_s,
                                  access == AccessType::write ? t.color(t.primary)
                                                              : t.color(kThemeColours.mutedIcon));
        } else if (status == u"queue"_s) {
            paintMaterialIcon(*p, statusIcon, u"pending_actions"_s, t.color(t.error));
        } else if (status == u"failed"_s) {
            paintMaterialIcon(*p, statusIcon, u"error_outline"_s, t.color(t.error));
        } else if (status == u"protected"_s) {
            paintMaterialIcon(*p, statusIcon, u"lock"_s, t.color(t.error));
        }
        if (access != AccessType::none) {
            const QRectF bin(g.remove.center().x() - 11, g.remove.center().y() - 11, 22, 22);
            paintMaterialIcon(*p, bin, u"delete"_s,
                              access == AccessType::write ? t.color(t.secondaryText)
                                                          : t.color(kThemeColours.mutedIcon));
        }
    }
    p->restore();
}

bool FileListItem::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Only the release acts; other events are returned unhandled.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const auto *entry = DocumentListModel::entryAt(index);
    if (!entry || mouse->button() != Qt::LeftButton || !m_tree || !m_tree->loaded())
        return false;
    // Copied: a press may replace the model's entries.
    const DocumentEntity copy = *entry;
    auto part = partAt(option.rect, copy, mouse->position().toPoint());
    // The narrow item opens from anywhere outside its buttons.
    if (!isWide() && part == Part::none)
        part = Part::name;
    // Concerns wide rows only, where the bin has a rect even when a file has no permission; the
    // narrow layout leaves it out.
    if (part == Part::remove && !m_tree->isCaseTree() && !copy.fields().permission)
        part = Part::none;
    press(copy, part);
    return true;
}

bool FileListItem::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    const auto *entry = DocumentListModel::entryAt(index);
    // Folders have no status or delete button, so their help goes to the base delegate.
    if (!entry || !m_tree || !entry->file())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto part = partAt(option.rect, *entry, event->pos());
    const auto access = m_tree->entryAccess(*entry);
    QString tip;
    // Without any access the label and bin icons are not painted, so no tooltip hints at them.
    // Status texts show regardless, as their icons do.
    if (part == Part::editLabels && access != AccessType::none)
        tip = access == AccessType::write ? statusTooltip(entry->file()->status) : kReadAccessOnly;
    else if (part == Part::status)
        tip = statusTooltip(entry->file()->status);
    else if (part == Part::remove && access != AccessType::none)
        tip = access == AccessType::write ? u"Delete File"_s : kReadAccessOnly;
    // Moving from a button to a bare part of the row has to clear the previous tooltip; returning
    // true marks the event as handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace vesparo
