#include "presentation/components/chat/chat_message_list_view.h"

#include "presentation/components/chat/answer_message_item.h"

#include <QHash>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace vesparo {

namespace {
constexpr int kSidePadding = 20;
constexpr int kTopPadding = 16;
// Progress and the waiting dots are one item each, whatever message object they show.
const int kResearchIdentity = 0;
const int kReplyingIdentity = 0;
} // namespace

ChatMessageListView::ChatMessageListView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("chatMessageList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(24);
    m_timer.setInterval(TypewriterReveal::kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &ChatMessageListView::onTimer);
    m_clock.start();
}

ChatMessageListView::~ChatMessageListView() = default;

void ChatMessageListView::setRows(const QList<ChatRowData> &rows)
{
    const bool stick = isAtBottom();
    // Rows keep their place as a rule; the map is built only when they do not.
    QHash<const void *, std::shared_ptr<ChatMessageItem>> kept;
    bool keptBuilt = false;
    const auto keptItem = [&](qsizetype index, const void *identity) -> std::shared_ptr<ChatMessageItem> {
        if (index < m_entries.size() && m_entries.at(index).data.identity == identity)
            return m_entries.at(index).item;
        if (!keptBuilt) {
            for (const auto &entry : std::as_const(m_entries))
                kept.insert(entry.data.identity, entry.item);
            keptBuilt = true;
        }
        return kept.value(identity);
    };
    QList<Entry> next;
    next.reserve(rows.size());
    // Rows up to the first change keep their place: only the rest is painted again.
    qsizetype firstChanged = std::min(rows.size(), m_rows.size());
    for (qsizetype i = 0; i < firstChanged; ++i) {
        const auto &now = rows.at(i);
        const auto &was = m_rows.at(i);
        if (now == was)
            continue;
        // A streaming answer that only grew is painted at the next frame, with its reveal.
        const bool grew = now.kind == ChatRowData::Kind::Answer && was.kind == now.kind &&
                          now.identity == was.identity && now.isStreaming && was.isStreaming &&
                          now.showActions == was.showActions;
        if (!grew) {
            firstChanged = i;
            break;
        }
    }
    if (rows.size() != m_rows.size() && firstChanged == std::min(rows.size(), m_rows.size()))
        firstChanged = std::max<qsizetype>(0, firstChanged - 1);
    for (auto row : rows) {
        if (row.kind == ChatRowData::Kind::Research)
            row.identity = &kResearchIdentity;
        if (row.kind == ChatRowData::Kind::Replying)
            row.identity = &kReplyingIdentity;
        Entry entry;
        entry.data = row;
        entry.item = keptItem(next.size(), row.identity);
        switch (row.kind) {
        case ChatRowData::Kind::Question:
            if (!dynamic_cast<QuestionMessageItem *>(entry.item.get()) ||
                static_cast<QuestionMessageItem *>(entry.item.get())->message() != row.text)
                entry.item = std::make_shared<QuestionMessageItem>(row.text);
            break;
        case ChatRowData::Kind::Answer: {
            auto *answer = dynamic_cast<AnswerMessageItem *>(entry.item.get());
            if (!answer) {
                entry.item = std::make_shared<AnswerMessageItem>();
                answer = static_cast<AnswerMessageItem *>(entry.item.get());
            }
            auto options = m_answerOptions;
            options.showActions = row.showActions;
            answer->setOptions(options);
            answer->setMessage(row.text, row.isStreaming);
            m_dirtyText = m_dirtyText || answer->isSyncPending();
            break;
        }
        case ChatRowData::Kind::Research: {
            auto *research = dynamic_cast<ResearchMessageItem *>(entry.item.get());
            if (!research) {
                entry.item = std::make_shared<ResearchMessageItem>();
                research = static_cast<ResearchMessageItem *>(entry.item.get());
            }
            research->setMessage(row.text);
            break;
        }
        case ChatRowData::Kind::Replying:
            if (!dynamic_cast<ReplyingMessageItem *>(entry.item.get()))
                entry.item = std::make_shared<ReplyingMessageItem>();
            break;
        }
        next << std::move(entry);
    }
    m_entries = std::move(next);
    m_rows = rows;
    const int before = m_contentHeight;
    relayout();
    if (stick)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    updateTimer();
    if (before != m_contentHeight && !stick)
        viewport()->update();
    else
        updateFrom(firstChanged);
}

void ChatMessageListView::updateFrom(qsizetype row, int offset)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const QRect from = rowRect(row);
    const int top = std::max(0, from.top() + offset);
    viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

void ChatMessageListView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    // Short content sits at the bottom, so a scroll only moves what is drawn when the content is taller
    // than the view: then the pixels are moved and only the uncovered strip is painted.
    if (m_contentHeight > viewport()->height())
        viewport()->scroll(0, dy);
    else
        viewport()->update();
}

ChatMessageItem *ChatMessageListView::item(qsizetype row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).item.get() : nullptr;
}

QRect ChatMessageListView::columnRect() const
{
    const int available = std::max(0, viewport()->width() - 2 * kSidePadding);
    const int width = std::min(available, kMaxColumnWidth);
    return {(viewport()->width() - width) / 2, 0, width, 0};
}

int ChatMessageListView::contentTop() const
{
    // Short content sits at the bottom, as a list that starts from there.
    return std::max(0, viewport()->height() - m_contentHeight) - verticalScrollBar()->value();
}

QRect ChatMessageListView::rowRect(qsizetype row) const
{
    if (row < 0 || row >= m_entries.size())
        return {};
    const QRect column = columnRect();
    const auto &entry = m_entries.at(row);
    return {column.left(), contentTop() + entry.top, column.width(), entry.height};
}

void ChatMessageListView::relayout()
{
    const int width = columnRect().width();
    m_layoutWidth = width;
    int top = kTopPadding;
    for (auto &entry : m_entries) {
        entry.top = top;
        entry.height = width > 0 ? entry.item->heightForWidth(width) : 0;
        top += entry.height;
    }
    m_contentHeight = m_entries.isEmpty() ? 0 : top;
    auto *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

bool ChatMessageListView::isAtBottom() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum() - 4;
}

void ChatMessageListView::resizeEvent(QResizeEvent *event)
{
    const bool stick = isAtBottom();
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    if (stick)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ChatMessageListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect clip = event->rect();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QRect rect = rowRect(i);
        if (rect.bottom() < clip.top())
            continue;
        if (rect.top() > clip.bottom())
            break;
        painter.save();
        m_entries[i].item->paint(painter, rect, clip);
        painter.restore();
    }
}

void ChatMessageListView::setAnimationTimerEnabled(bool enabled)
{
    m_timerEnabled = enabled;
    updateTimer();
}

void ChatMessageListView::updateTimer()
{
    const bool animating = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                       [](const Entry &e) { return e.item->isAnimating(); });
    if (animating && m_timerEnabled && !m_timer.isActive()) {
        m_lastTick = m_clock.elapsed();
        m_timer.start();
    } else if ((!animating || !m_timerEnabled) && m_timer.isActive()) {
        m_timer.stop();
    }
}

void ChatMessageListView::onTimer()
{
    const qint64 now = m_clock.elapsed();
    const int elapsed = int(std::min<qint64>(now - m_lastTick, 1000));
    m_lastTick = now;
    advanceAnimations(elapsed);
}

void ChatMessageListView::advanceAnimations(int elapsedMs)
{
    QRect dirty;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        auto &entry = m_entries[i];
        if (!entry.item->isAnimating())
            continue;
        if (auto *answer = dynamic_cast<AnswerMessageItem *>(entry.item.get());
            answer && answer->isSyncPending())
            m_dirtyText = true;
        if (entry.item->step(elapsedMs)) {
            if (dynamic_cast<AnswerMessageItem *>(entry.item.get()))
                m_dirtyText = true;
            else
                dirty |= rowRect(i);
        }
    }
    const qint64 now = m_clock.elapsed();
    const bool revealDone = std::none_of(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) {
        const auto *answer = dynamic_cast<AnswerMessageItem *>(e.item.get());
        return answer && answer->reveal().isRunning();
    });
    if (m_dirtyText && (!m_timerEnabled || revealDone || now - m_lastFrame >= kFrameMs)) {
        m_dirtyText = false;
        m_lastFrame = now;
        const bool stick = isAtBottom();
        // Only answers whose revealed text moved on are laid out again.
        qsizetype first = m_entries.size();
        int offset = 0;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            auto *answer = dynamic_cast<AnswerMessageItem *>(m_entries.at(i).item.get());
            if (!answer ||
                !(answer->isSyncPending() || answer->reveal().isRunning() || answer->isRevealStale()))
                continue;
            answer->sync();
            if (first == m_entries.size()) {
                first = i;
                offset = answer->changedTop();
            }
        }
        relayout();
        if (stick)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        // The blocks of the answer that changed and whatever stands under them: the rest was moved by the
        // scroll, not painted again.
        if (first < m_entries.size())
            updateFrom(first, offset);
        else
            updateFrom(std::max<qsizetype>(0, m_entries.size() - 2));
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
    updateTimer();
}

std::optional<std::pair<qsizetype, ChatMessageItem::HitResult>>
ChatMessageListView::hitAt(QPoint position) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QRect rect = rowRect(i);
        if (rect.contains(position)) {
            const auto hit = m_entries.at(i).item->hitAt(rect, position);
            if (hit.kind != ChatMessageItem::Hit::None || !hit.tooltip.isEmpty())
                return std::pair{i, hit};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QPoint> ChatMessageListView::findHit(qsizetype row, ChatMessageItem::Hit kind,
                                                   const QString &hrefPrefix) const
{
    const QRect rect = rowRect(row).intersected(viewport()->rect());
    for (int y = rect.top(); y <= rect.bottom(); y += 3) {
        for (int x = rect.left(); x <= rect.right(); x += 3) {
            const auto hit = m_entries.at(row).item->hitAt(rowRect(row), {x, y});
            if (hit.kind == kind && hit.href.startsWith(hrefPrefix))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

void ChatMessageListView::mouseMoveEvent(QMouseEvent *event)
{
    const auto hit = hitAt(event->position().toPoint());
    const bool active = hit && hit->second.kind != ChatMessageItem::Hit::None;
    viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ChatMessageListView::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const auto hit = hitAt(event->position().toPoint());
    if (!hit)
        return;
    const auto &[row, result] = *hit;
    switch (result.kind) {
    case ChatMessageItem::Hit::Link:
        if (m_onLink)
            m_onLink(result.href);
        break;
    case ChatMessageItem::Hit::Copy:
        if (m_onCopy)
            m_onCopy(m_entries.at(row).data.text);
        break;
    case ChatMessageItem::Hit::AddToNewSection:
        if (m_onAddToNewSection)
            m_onAddToNewSection(m_entries.at(row).data.text);
        break;
    case ChatMessageItem::Hit::None:
        break;
    }
}

bool ChatMessageListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto hit = hitAt(help->pos());
        if (hit && !hit->second.tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), hit->second.tooltip, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace vesparo
