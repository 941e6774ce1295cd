/*
 * Keeps report type tiles in one horizontal strip and decides how wide they are and whether the
 * strip scrolls. Adding a tile, a viewport resize or an outside call leads to relayout, which asks
 * the share rule again and sets tile widths, alignment, scroll bar policy and the row's height
 * from the answer.
 */
#include "presentation/home/content_area/reports/build_report/report_type_row.h"

#include "presentation/home/content_area/reports/build_report/report_type_item.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kSpacing = 12;
}

ReportTypeRow::ReportTypeRow(ShareRule shares, QWidget *parent)
    : QScrollArea(parent)
    , m_shares(std::move(shares))
    , m_row(new QWidget)
{
    setObjectName(u"ReportTypeRow"_s);
    auto *layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    setWidget(m_row);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->installEventFilter(this);
    relayout();
}

ReportTypeRow::~ReportTypeRow() = default;

ReportTypeItem *ReportTypeRow::addTile(const QString &reportType, bool hasTemplates)
{
    auto *tile = new ReportTypeItem(reportType, hasTemplates, m_row);
    m_row->layout()->addWidget(tile);
    tile->show();
    m_tiles.push_back(tile);
    relayout();
    return tile;
}

void ReportTypeRow::clearTiles()
{
    // Deleting a tile also takes it out of the layout. The height and the scroll bar policy stay
    // as they are until the next relayout.
    qDeleteAll(m_tiles);
    m_tiles.clear();
}

void ReportTypeRow::relayout()
{
    // An empty rule counts as not sharing; calling an empty std::function would throw.
    m_sharing = m_shares && m_shares(*this);
    // Sharing, a tile may be narrower than its wish: the name wraps or is cut inside the tile instead.
    for (auto *tile : std::as_const(m_tiles)) {
        tile->setMinimumWidth(m_sharing ? 0 : ReportTypeItem::kNarrowWidth);
        tile->setMaximumWidth(m_sharing ? QWIDGETSIZE_MAX : ReportTypeItem::kNarrowWidth);
    }
    m_row->layout()->setAlignment(m_sharing ? Qt::Alignment() : Qt::AlignLeft);
    setHorizontalScrollBarPolicy(m_sharing ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    const qsizetype count = m_tiles.size();
    // Five tiles need 5 * 125 + 4 * 12 = 673 px, so a 600 px viewport scrolls and the row grows by
    // the bar's height. The max keeps an empty row from counting a negative gap.
    const int needed =
        int(count) * ReportTypeItem::kNarrowWidth + int(std::max<qsizetype>(0, count - 1)) * kSpacing;
    const bool scrolls = !m_sharing && needed > viewport()->width();
    setFixedHeight(ReportTypeItem::kHeight + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0));
}

bool ReportTypeRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Resize)
        relayout();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace vesparo
