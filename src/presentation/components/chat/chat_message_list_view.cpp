/*
 * Shows a chat as a column of painted items in a scroll area and handles their scrolling,
 * animation, clicks and text selection. setRows matches incoming rows to existing items by
 * identity, relayout stacks the items and sets the scroll range, and paintEvent draws those that
 * meet the clip. While an item animates, a timer steps it through advanceAnimations, which lays
 * out and repaints at frame pace. m_rows and m_entries run in parallel, index by index. Callers of
 * relayout ask isAtBottom beforehand, because the new range changes the answer.
 */
#include "presentation/components/chat/chat_message_list_view.h"

#include "presentation/components/chat/answer_message_item.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kSidePadding = 20;
constexpr int kTopPadding = 16;
// Progress and the waiting dots are one item each, whatever message object they show.
const int kResearchIdentity = 0;
// Only the addresses of these two constants are used, as keys for finding the kept item. They must
// stay two separate objects; their equal values do not matter.
const int kReplyingIdentity = 0;
} // namespace

ChatMessageListView::ChatMessageListView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("chatMessageList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would come only while a button is held, and the cursor could
    // not change over links.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(24);
    // The reveal counts its 10 ms steps from the time that passed; the painted text follows once a frame,
    // so the timer need not wake more often than that.
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &ChatMessageListView::onTimer);
    // The clock runs from construction on: updateTimer, onTimer and advanceAnimations all take
    // their times from it.
    m_clock.start();
    // Focus on a click only, so that Ctrl+C reaches a selection without taking the input's focus on its own.
    setFocusPolicy(Qt::ClickFocus);
    // The context menu shows this action; the key itself is answered in keyPressEvent.
    m_copyAction = new QAction(u"Copy"_s, this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_copyAction, &QAction::triggered, this, &ChatMessageListView::copySelection);
}

ChatMessageListView::~ChatMessageListView() = default;

// The options are kept for answers that setRows creates later and handed to the present ones now.
// showActions is the exception: each row's own value replaces the one passed in.
void ChatMessageListView::setAnswerOptions(AnswerMessageItem::Options options)
{
    m_answerOptions = options;
    for (const auto &entry : std::as_const(m_entries)) {
        if (auto *answer = entry.item->asAnswer()) {
            auto own = options;
            own.showActions = entry.data.showActions;
            answer->setOptions(own);
        }
    }
    viewport()->update();
}

// Takes the full list of rows each time and reuses items where it can, so that layouts, running
// reveals and selections survive. The cheap path for streaming text is tried first; it changes
// nothing when it returns false.
void ChatMessageListView::setRows(const QList<ChatRowData> &rows)
{
    if (updateGrownAnswers(rows))
        return;
    // Read before relayout: once the content has grown, the old scroll value no longer counts as
    // the bottom.
    const bool stick = isAtBottom();
    // Rows keep their place as a rule; the map is built only when they do not.
    QHash<const void *, std::shared_ptr<ChatMessageItem>> kept;
    bool keptBuilt = false;
    // Looks at the same index first and falls back to a map of all old items. It reads m_entries,
    // which therefore must stay as it is until every new row has been handled. An unknown identity
    // gives null, and the switch below then creates an item.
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
    // Finds the first row that needs painting now. Answers that merely stream on are passed over,
    // as advanceAnimations paints them.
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
    // Rows were only added or removed at the end, so step back to the last common row. Going from
    // 4 rows to 3 gives 3, then 2; with 3, updateFrom would find no such row and paint nothing.
    if (rows.size() != m_rows.size() && firstChanged == std::min(rows.size(), m_rows.size()))
        firstChanged = std::max<qsizetype>(0, firstChanged - 1);
    // Each row is copied so that its identity can be replaced for the entry, while m_rows keeps
    // the identities as they came in for the next comparison.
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
            // A question item has no way to change its text and caches its layout by width, so
            // another text needs a new item.
            if (!dynamic_cast<QuestionMessageItem *>(entry.item.get()) ||
                static_cast<QuestionMessageItem *>(entry.item.get())->message() != row.text)
                entry.item = std::make_shared<QuestionMessageItem>(row.text);
            break;
        case ChatRowData::Kind::Answer: {
            // The cast also gives null for a kept item of another kind, which is then replaced
            // instead of being misused as an answer.
            auto *answer = dynamic_cast<AnswerMessageItem *>(entry.item.get());
            if (!answer) {
                entry.item = std::make_shared<AnswerMessageItem>();
                answer = static_cast<AnswerMessageItem *>(entry.item.get());
            }
            auto options = m_answerOptions;
            options.showActions = row.showActions;
            answer->setOptions(options);
            answer->setMessage(row.text, row.isStreaming);
            // Text that waits for a sync is only marked here; advanceAnimations lays it out at a
            // due frame.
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
    // From here on the old list is gone. Items that were not taken over live on only while
    // something else still holds them, such as the local map.
    m_entries = std::move(next);
    m_rows = rows;
    // The selection is tied to items, not to row numbers, so the ranges are handed out again after
    // rows moved or items were replaced.
    if (!m_anchor.item.expired())
        applySelection();
    const int before = m_contentHeight;
    relayout();
    if (stick)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    updateTimer();
    // When the view is not kept at the bottom, a changed height can shift any visible row, so
    // everything is painted. Otherwise painting from the first changed row down is enough.
    if (before != m_contentHeight && !stick)
        viewport()->update();
    else
        updateFrom(firstChanged);
}

// Handles updates in which nothing but the text of streaming answers differs. The first loop only
// checks, and the second only applies, so a false result leaves the view untouched for setRows to
// do the full work. Identical rows also end here, with an empty list of grown answers.
bool ChatMessageListView::updateGrownAnswers(const QList<ChatRowData> &rows)
{
    // The usual update while an answer streams: the same rows, a streaming answer with more text. Only the
    // rows that changed are touched, and what grew is laid out and painted at the next frame.
    if (rows.size() != m_rows.size() || m_entries.size() != rows.size())
        return false;
    // Strings that share one buffer and length are equal without reading their characters; the
    // full comparison runs only when the buffers differ.
    const auto same = [](const ChatRowData &now, const ChatRowData &was) {
        return now.isStreaming == was.isStreaming && now.showActions == was.showActions &&
               ((now.text.constData() == was.text.constData() && now.text.size() == was.text.size()) ||
                now.text == was.text);
    };
    QList<qsizetype> grown;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &now = rows.at(i);
        const auto &was = m_rows.at(i);
        // The comparison is with m_rows, which holds the identities as given; m_entries has its
        // own ones for progress and waiting rows.
        if (now.kind != was.kind || now.identity != was.identity)
            return false;
        if (same(now, was))
            continue;
        if (now.kind != ChatRowData::Kind::Answer || !now.isStreaming || !was.isStreaming ||
            now.showActions != was.showActions)
            return false;
        grown << i;
    }
    bool laidOut = true;
    for (const qsizetype i : std::as_const(grown)) {
        // The kind was checked above, and setRows gives every answer row an answer item, so the
        // pointer is not null here.
        auto *answer = m_entries.at(i).item->asAnswer();
        answer->setMessage(rows.at(i).text, true);
        // Copying the row over the entry's data is fine for answers only, since their identity is
        // not replaced in setRows.
        m_entries[i].data = rows.at(i);
        m_dirtyText = m_dirtyText || answer->isSyncPending();
        // An answer never laid out shows its text at once.
        laidOut = laidOut && answer->isSyncPending();
    }
    m_rows = rows;
    // One answer that took its text at once is enough to make the heights stale, so everything is
    // laid out now rather than at the next frame.
    if (!laidOut) {
        const bool stick = isAtBottom();
        relayout();
        if (stick)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        viewport()->update();
    }
    updateTimer();
    return true;
}

// Repaints the column from `offset` pixels below the row's top to the end of the viewport. For a
// row top of -300, an offset of 420 and a viewport 600 high, that is the strip from 120 with a
// height of 480. A start below the viewport gives an empty rectangle, which paints nothing.
void ChatMessageListView::updateFrom(qsizetype row, int offset)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // Rows paint inside the column only: its sides are bare background.
    const QRect from = rowRect(row);
    const int top = std::max(0, from.top() + offset);
    viewport()->update(QRect(from.left(), top, from.width(), viewport()->height() - top));
}

// The scroll bar already holds its new value when this runs, so contentTop places the newly
// painted strip in line with the moved pixels.
void ChatMessageListView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    // Short content sits at the bottom, so a scroll only moves what is drawn when the content is taller
    // than the view: then the pixels are moved and only the uncovered strip is painted.
    if (m_contentHeight > viewport()->height()) {
        const QRect column = columnRect();
        viewport()->scroll(0, dy, QRect(column.left(), 0, column.width(), viewport()->height()));
    } else
        viewport()->update();
}

// Gives shared ownership so that selection ends can watch the item weakly. A row out of range
// gives null, which the selection code treats as an end that is gone.
std::shared_ptr<ChatMessageItem> ChatMessageListView::itemPointer(qsizetype row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).item : nullptr;
}

ChatMessageItem *ChatMessageListView::item(qsizetype row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).item.get() : nullptr;
}

// Only the left edge and the width carry meaning; the height is 0. A viewport 500 wide leaves 460
// after the side padding, and if the cap is not lower, the column starts at 20.
QRect ChatMessageListView::columnRect() const
{
    const int available = std::max(0, viewport()->width() - 2 * kSidePadding);
    const int width = std::min(available, kMaxColumnWidth);
    return {(viewport()->width() - width) / 2, 0, width, 0};
}

// The viewport y at which the content starts. With a viewport 600 high, content of 200 starts at
// 400; content of 1000 scrolled by 150 starts at -150.
int ChatMessageListView::contentTop() const
{
    // Short content sits at the bottom, as a list that starts from there.
    return std::max(0, viewport()->height() - m_contentHeight) - verticalScrollBar()->value();
}

// Turns the stored top, which counts from the start of the content, into viewport coordinates. It
// holds only after relayout has set the tops and heights.
QRect ChatMessageListView::rowRect(qsizetype row) const
{
    if (row < 0 || row >= m_entries.size())
        return {};
    const QRect column = columnRect();
    const auto &entry = m_entries.at(row);
    return {column.left(), contentTop() + entry.top, column.width(), entry.height};
}

// Asks every item for its height at the current column width and stacks the rows without gaps.
// Heights of 50 and 100 give tops of 16 and 66 and a content height of 166. An empty list has
// height 0, without the top padding.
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
    // Short content hangs from the bottom: when its height changes every row moves, not only the rows
    // from the change down, and no scroll carries the pixels along.
    const int anchorTop = std::max(0, viewport()->height() - m_contentHeight);
    // Compared with the value of the previous layout, so the full repaint comes only when the
    // space above short content really changed.
    if (anchorTop != m_anchorTop) {
        m_anchorTop = anchorTop;
        viewport()->update();
    }
    auto *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content of 1000 in a viewport of 600 scrolls from 0 to 400. A smaller range pulls the bar's
    // value in, which can itself cause a scroll.
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

// Four pixels of slack: with a maximum of 400, a value of 396 still counts and 395 does not.
// Content that fits has a maximum of 0 and so counts as being at the bottom.
bool ChatMessageListView::isAtBottom() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum() - 4;
}

void ChatMessageListView::resizeEvent(QResizeEvent *event)
{
    // Taken before the resize is handled, since a new width wraps the text anew and changes the
    // range.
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
        // Rows are ordered from top to bottom, so those above the clip are skipped and the first
        // one below it ends the loop.
        if (rect.bottom() < clip.top())
            continue;
        if (rect.top() > clip.bottom())
            break;
        // Items set pen, brush and render hints without putting them back; saving the state keeps
        // these from reaching the next row.
        painter.save();
        m_entries[i].item->paint(painter, rect, clip);
        painter.restore();
    }
}

// With the timer off, advanceAnimations regards every call as due, so a caller that steps time by
// hand sees each change at once.
void ChatMessageListView::setAnimationTimerEnabled(bool enabled)
{
    m_timerEnabled = enabled;
    updateTimer();
}

// Runs the timer exactly while some item animates and the timer is allowed. A running timer is
// left alone, because starting it again would restart its interval, and frequent updates could
// keep putting the tick off.
void ChatMessageListView::updateTimer()
{
    const bool animating = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                       [](const Entry &e) { return e.item->isAnimating(); });
    if (animating && m_timerEnabled && !m_timer.isActive()) {
        // The time spent idle must not count as animation time, so the first step is measured from
        // here.
        m_lastTick = m_clock.elapsed();
        m_timer.start();
    } else if ((!animating || !m_timerEnabled) && m_timer.isActive()) {
        m_timer.stop();
    }
}

void ChatMessageListView::onTimer()
{
    const qint64 now = m_clock.elapsed();
    // After a long stall the animation moves on by one second at most: a gap of 5000 ms is passed
    // on as 1000.
    const int elapsed = int(std::min<qint64>(now - m_lastTick, 1000));
    m_lastTick = now;
    advanceAnimations(elapsed);
}

// Works in two stages: every animating item is stepped on each call, while layout and painting
// wait until a frame is due. m_dirtyText and m_dirtyRows carry the outstanding work from one call
// to the next.
void ChatMessageListView::advanceAnimations(int elapsedMs)
{
    bool revealRunning = false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        auto &entry = m_entries[i];
        if (!entry.item->isAnimating())
            continue;
        auto *answer = entry.item->asAnswer();
        if (answer && answer->isSyncPending())
            m_dirtyText = true;
        if (entry.item->step(elapsedMs)) {
            // A changed answer can alter its height and needs the layout below; other items keep
            // their height and only have their row painted, listed once each.
            if (answer)
                m_dirtyText = true;
            else if (!m_dirtyRows.contains(i))
                m_dirtyRows << i;
        }
        revealRunning = revealRunning || (answer && answer->reveal().isRunning());
    }
    const qint64 now = m_clock.elapsed();
    // A timer may fire a little early: within a step of the frame counts as due.
    const bool frameDue = !m_timerEnabled || now - m_lastFrame >= kFrameMs - TypewriterReveal::kTickMs;
    // With no reveal running the text does not wait for the frame, so the last piece appears
    // without delay.
    if (m_dirtyText && (frameDue || !revealRunning)) {
        m_dirtyText = false;
        m_lastFrame = now;
        const bool stick = isAtBottom();
        // Only answers whose revealed text moved on are laid out again.
        qsizetype first = m_entries.size();
        int offset = 0;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            auto *answer = m_entries.at(i).item->asAnswer();
            if (!answer ||
                !(answer->isSyncPending() || answer->reveal().isRunning() || answer->isRevealStale()))
                continue;
            answer->sync();
            // Only the topmost synced answer matters, because the repaint covers everything from
            // its changed part down. changedTop is asked after sync, once the new text is in
            // place.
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
    // Animated rows (the waiting dots, the progress shimmer) are painted at the same pace as the text,
    // together with it when they fall due at once.
    if (!m_dirtyRows.isEmpty() && (frameDue || m_lastFrame == now)) {
        m_lastFrame = now;
        // An index may be left from an earlier call, and setRows can have shortened the list
        // since; such rows are skipped.
        for (const qsizetype row : std::as_const(m_dirtyRows))
            if (row < m_entries.size())
                viewport()->update(rowRect(row));
        m_dirtyRows.clear();
    }
    // The steps above may have ended the last animation, in which case the timer stops here.
    updateTimer();
}

// Rows do not overlap, so the first one that contains the point decides. A result of kind None is
// still returned when it has a tooltip, so callers that act on clicks must check the kind.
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

// Probes the visible part of the row on a grid of 3 pixels, from the top left, and returns the
// first match; an empty prefix accepts any href. A row out of range has an empty rectangle, so the
// loops never reach the item lookup.
std::optional<QPoint> ChatMessageListView::findHit(qsizetype row, ChatMessageItem::Hit kind,
                                                   const QString &hrefPrefix) const
{
    const QRect rect = rowRect(row).intersected(viewport()->rect());
    for (int y = rect.top(); y <= rect.bottom(); y += 3) {
        for (int x = rect.left(); x <= rect.right(); x += 3) {
            // The item gets its whole rectangle, not the visible part, because it measures its
            // text from the row's own corner.
            const auto hit = m_entries.at(row).item->hitAt(rowRect(row), {x, y});
            if (hit.kind == kind && hit.href.startsWith(hrefPrefix))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

void ChatMessageListView::mousePressEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mousePressEvent(event);
    // The press is the list's: a parent that ends editing on a press elsewhere must not take the focus
    // that Ctrl+C needs.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_pressPoint = point;
    m_pressHit = hitAt(point);
    // A hit that only has a tooltip is nothing to click, so the release must not find it.
    if (m_pressHit && m_pressHit->second.kind == ChatMessageItem::Hit::None)
        m_pressHit.reset();
    m_dragged = false;
    // The action buttons are buttons, not text.
    if (m_pressHit && m_pressHit->second.kind != ChatMessageItem::Hit::Link) {
        m_selecting = false;
        return;
    }
    // A press on a link starts a selection too; whether it was a click or a drag is settled on
    // release through m_dragged.
    m_selecting = true;
    const TextPosition at = positionAt(point);
    const SelectionEnd end{itemPointer(at.row), at.position};
    // Shift keeps the old anchor and moves only the focus, which extends the selection. Without it
    // both ends meet at the press, which clears the earlier one.
    if (!(event->modifiers() & Qt::ShiftModifier) || m_anchor.item.expired())
        m_anchor = end;
    m_focus = end;
    applySelection(true);
}

void ChatMessageListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const auto hit = hitAt(point);
    const bool active = hit && hit->second.kind != ChatMessageItem::Hit::None;
    viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Small jitters during a click must not select text. Once the distance has been reached,
    // m_dragged stays set and even short moves count.
    if (!m_dragged && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    // Dragging past an edge scrolls by as far as the pointer went beyond it.
    auto *bar = verticalScrollBar();
    // In a viewport 600 high, a pointer at 620 scrolls down by 21 and one at -15 scrolls up by 15.
    if (point.y() < 0)
        bar->setValue(bar->value() + point.y());
    else if (point.y() >= viewport()->height())
        bar->setValue(bar->value() + point.y() - viewport()->height() + 1);
    // Looked up after the scroll, so that the focus lands on the text that now stands at the
    // pointer.
    const TextPosition at = positionAt(point);
    m_focus = {itemPointer(at.row), at.position};
    applySelection(true);
}

void ChatMessageListView::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The press state is taken out and cleared before any callback runs, so nothing of it is left
    // for the next press.
    const bool dragged = std::exchange(m_dragged, false);
    m_selecting = false;
    const auto pressed = std::exchange(m_pressHit, std::nullopt);
    // Where the platform has a separate selection clipboard, a finished drag fills it; the
    // ordinary clipboard changes only through copySelection.
    if (dragged && hasSelection() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    // A click acts on what it both pressed and released on; a drag only selects.
    if (dragged || !pressed)
        return;
    const auto hit = hitAt(event->position().toPoint());
    // Row, kind and href must all agree: pressing one link and releasing on another does nothing.
    if (!hit || hit->first != pressed->first || hit->second.kind != pressed->second.kind ||
        hit->second.href != pressed->second.href)
        return;
    const auto &[row, result] = *hit;
    switch (result.kind) {
    case ChatMessageItem::Hit::Link:
        if (m_onLink)
            m_onLink(result.href);
        break;
    // The callback gets the row's text as it was passed to setRows, not the selected or revealed
    // part.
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

void ChatMessageListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // Ends the drag begun by the first press, so that moving the mouse does not change the
    // selected word, and drops the press so that the coming release does not follow a link again.
    m_selecting = false;
    m_pressHit.reset();
    const TextPosition at = positionAt(event->position().toPoint());
    const auto target = itemPointer(at.row);
    if (!target)
        return;
    const auto [from, to] = target->wordAt(at.position);
    m_anchor = {target, from};
    m_focus = {target, to};
    applySelection(true);
}

// Copy is accepted even without a selection, in which case copySelection leaves the clipboard
// alone. Select all runs from the start of the first row to the end of the last.
void ChatMessageListView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll) && !m_entries.isEmpty()) {
        select({0, 0}, {m_entries.size() - 1, m_entries.last().item->selectionLength()});
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ChatMessageListView::contextMenuEvent(QContextMenuEvent *event)
{
    // popup returns at once, so the menu deletes itself on closing. The copy action belongs to the
    // view and outlives it.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_copyAction->setEnabled(hasSelection());
    menu->addAction(m_copyAction);
    menu->popup(event->globalPos());
}

// Maps any point to a text position, also outside the rows: above the first row gives its start,
// below the last one its end. This lets a drag run past the text and still select up to the edge.
ChatMessageListView::TextPosition ChatMessageListView::positionAt(QPoint position) const
{
    if (m_entries.isEmpty())
        return {};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QRect rect = rowRect(i);
        if (position.y() < rect.top())
            return {i, 0};
        if (position.y() <= rect.bottom())
            return {i, m_entries.at(i).item->positionAt(rect, position)};
    }
    return {m_entries.size() - 1, m_entries.last().item->selectionLength()};
}

// Finds the rows of both ends anew on each call, so the selection follows its items when rows are
// inserted above. The result runs downwards whichever way the user dragged; two equal default
// positions mean no selection.
std::pair<ChatMessageListView::TextPosition, ChatMessageListView::TextPosition>
ChatMessageListView::orderedSelection() const
{
    TextPosition anchor{-1, m_anchor.position};
    TextPosition focus{-1, m_focus.position};
    const auto anchorItem = m_anchor.item.lock();
    const auto focusItem = m_focus.item.lock();
    if (!anchorItem || !focusItem)
        return {};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item == anchorItem)
            anchor.row = i;
        if (m_entries.at(i).item == focusItem)
            focus.row = i;
    }
    // An item can still be alive though it has left the list, for example in the map inside
    // setRows, so a valid pointer alone is not enough.
    if (anchor.row < 0 || focus.row < 0)
        return {};
    // Pairs compare by row first and by position second: an anchor at (3, 5) and a focus at (1,
    // 20) are swapped.
    if (std::pair(focus.row, focus.position) < std::pair(anchor.row, anchor.position))
        std::swap(anchor, focus);
    return {anchor, focus};
}

bool ChatMessageListView::hasSelection() const
{
    const auto [start, end] = orderedSelection();
    return !(start == end);
}

void ChatMessageListView::select(TextPosition anchor, TextPosition focus)
{
    // A row out of range gives a null item, and applySelection then clears both ends.
    m_anchor = {itemPointer(anchor.row), anchor.position};
    m_focus = {itemPointer(focus.row), focus.position};
    applySelection(true);
}

void ChatMessageListView::clearSelection()
{
    m_anchor = {};
    m_focus = {};
    applySelection(true);
}

// Splits the selection into one range per item. From (1, 5) to (3, 8), row 1 gets 5 to its end,
// row 2 all of its text and row 3 gets 0 to 8; other rows get an empty range, which removes an
// earlier highlight.
void ChatMessageListView::applySelection(bool repaint)
{
    // An end whose message left the list ends the selection.
    if (m_anchor.item.expired() || m_focus.item.expired()) {
        m_anchor = {};
        m_focus = {};
    }
    const auto [start, end] = orderedSelection();
    const QPalette palette = viewport()->palette();
    const QColor background = palette.color(QPalette::Highlight);
    const QColor foreground = palette.color(QPalette::HighlightedText);
    const bool any = !(start == end);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        auto *target = m_entries.at(i).item.get();
        if (!any || i < start.row || i > end.row) {
            target->setSelection(0, 0, background, foreground);
            continue;
        }
        const int from = i == start.row ? start.position : 0;
        const int to = i == end.row ? end.position : target->selectionLength();
        target->setSelection(from, to, background, foreground);
    }
    // The whole viewport is painted, as rows that lost their highlight can lie anywhere. setRows
    // does its own painting after the layout.
    if (repaint)
        viewport()->update();
}

// Splits the rows in the same way as applySelection, so the text matches the highlight. Items that
// give no text, such as the waiting dots, are left out and add no blank lines.
QString ChatMessageListView::selectedText() const
{
    const auto [start, end] = orderedSelection();
    if (start == end)
        return {};
    QStringList pieces;
    for (qsizetype i = start.row; i <= end.row; ++i) {
        const auto *target = m_entries.at(i).item.get();
        const int from = i == start.row ? start.position : 0;
        const int to = i == end.row ? end.position : target->selectionLength();
        const QString piece = target->selectedText(from, to);
        if (!piece.isEmpty())
            pieces << piece;
    }
    return pieces.join(u"\n\n"_s);
}

void ChatMessageListView::copySelection()
{
    // Without a selection the clipboard keeps what it holds.
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

bool ChatMessageListView::viewportEvent(QEvent *event)
{
    // Tooltips depend on the spot inside a painted row, not on a child widget, so the request is
    // answered here. Over a place without one, a tooltip still showing is hidden.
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
