/*
 * Places items in lines that wrap at the available width. One routine, arrange, serves both
 * passes: heightForWidth runs it without moving anything to learn the height, and setGeometry runs
 * it again to place the items, so the two agree. Empty items, such as hidden widgets, take up no
 * room or spacing there. The layout owns its items and deletes them in its destructor, but not the
 * widgets they wrap.
 */
#include "presentation/components/flow_layout.h"

#include <QWidget>

namespace vesparo {

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    while (auto *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

void FlowLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    // An index out of range is clamped: -1 inserts at the front, and one past the end appends.
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    auto *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const
{
    // One line when there is room; a parent that knows its width asks heightForWidth.
    int w = 0;
    int h = 0;
    for (auto *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        w += (w ? spacing() : 0) + s.width();
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(w, h).grownBy(m);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (auto *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    QList<std::pair<QLayoutItem *, QRect>> line;
    // A line is placed only once it is complete, because centring needs its full width and its
    // tallest item: a 20 px item in a 32 px line moves down by 6.
    auto flush = [&] {
        const int used = line.isEmpty() ? 0 : line.last().second.right() + 1 - area.x();
        const int shift = m_centered ? std::max(0, (area.width() - used) / 2) : 0;
        // Items of one line share its vertical centre.
        for (auto &[item, r] : line) {
            if (apply)
                item->setGeometry(
                    QRect(r.x() + shift, r.y() + (lineHeight - r.height()) / 2, r.width(), r.height()));
        }
        line.clear();
    };
    // Found beforehand so that a hidden item at the end does not take the filling role from the
    // last visible one.
    QLayoutItem *last = nullptr;
    for (auto *item : m_items) {
        if (!item->isEmpty())
            last = item;
    }
    for (auto *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize s = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // The first item of a line never wraps, or an item as wide as the area would leave an
        // empty line above it. QRect's right() is one less than the true edge, hence the + 1: in a
        // 100 px area at 0, an item ending at exactly 100 still fits.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            flush();
            x = area.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        if (m_lastFillsLine && item == last)
            s.setWidth(std::max(s.width(), area.right() + 1 - x));
        line.append({item, QRect(QPoint(x, y), s)});
        x += s.width() + spacing();
        lineHeight = std::max(lineHeight, s.height());
    }
    flush();
    // y already includes the top margin, so only the bottom one is added.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}

} // namespace vesparo
