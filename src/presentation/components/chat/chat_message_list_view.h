#pragma once

#include "presentation/components/chat/answer_message_item.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace vesparo {

// One row of a chat's message list, as the chat gives it.
struct ChatRowData {
    enum class Kind { Question, Answer, Research, Replying };
    Kind kind = Kind::Question;
    // Rows of the same message keep their item (and an answer its reveal) across updates.
    const void *identity = nullptr;
    QString text;
    bool isStreaming = false;
    bool showActions = false;
    bool operator==(const ChatRowData &) const = default;
};

// The messages of a chat, newest at the bottom, in a centred column at most 870 px wide. Only the rows
// in view are painted; row heights are cached per width, so a growing answer costs the layout of its own
// last block. While the view is scrolled to the bottom it stays there as content grows.
class ChatMessageListView final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatMessageListView)
public:
    static constexpr int kMaxColumnWidth = 870;
    // Reveals step every 10 ms of elapsed time; animations are stepped and painted once per frame (20 a
    // second).
    static constexpr int kFrameMs = 50;

    explicit ChatMessageListView(QWidget *parent = nullptr);
    ~ChatMessageListView() override;

    void setRows(const QList<ChatRowData> &rows);
    const QList<ChatRowData> &rows() const { return m_rows; }
    ChatMessageItem *item(qsizetype row) const;
    // The row's rectangle in viewport coordinates.
    QRect rowRect(qsizetype row) const;
    bool isAtBottom() const;
    // A point of `row` where the given kind of hit is found (for tests driving the mouse), scanning the
    // row's visible area.
    std::optional<QPoint> findHit(qsizetype row, ChatMessageItem::Hit kind,
                                  const QString &hrefPrefix = {}) const;

    void setOnLink(std::function<void(const QString &href)> action) { m_onLink = std::move(action); }
    // The answer's whole text.
    void setOnCopy(std::function<void(const QString &text)> action) { m_onCopy = std::move(action); }
    void setOnAddToNewSection(std::function<void(const QString &text)> action)
    {
        m_onAddToNewSection = std::move(action);
    }
    // Applies to the answers shown already too (an access that became known after they were placed).
    void setAnswerOptions(AnswerMessageItem::Options options);
    // Steps every animation as if `elapsedMs` had passed, without a clock (tests, the benchmark).
    void advanceAnimations(int elapsedMs);
    // Whether the animation timer runs.
    bool isAnimating() const { return m_timer.isActive(); }
    // Lets tests and the benchmark drive the animations alone.
    void setAnimationTimerEnabled(bool enabled);

    // Text selection over the whole column, message after message.
    struct TextPosition {
        qsizetype row = 0;
        int position = 0;
        bool operator==(const TextPosition &) const = default;
    };
    bool hasSelection() const;
    QString selectedText() const;
    void select(TextPosition anchor, TextPosition focus);
    void clearSelection();
    // The position under a viewport point; points above or below the rows give the column's ends.
    TextPosition positionAt(QPoint position) const;
    // The context menu's Copy, also on Ctrl+C.
    QAction *copyAction() const { return m_copyAction; }
    void copySelection();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Entry {
        ChatRowData data;
        std::shared_ptr<ChatMessageItem> item;
        int top = 0;
        int height = 0;
    };
    QRect columnRect() const;
    void relayout();
    void updateTimer();
    void updateFrom(qsizetype row, int offset = 0);
    // Takes rows that differ from the shown ones only by streamed text; false when they differ more.
    bool updateGrownAnswers(const QList<ChatRowData> &rows);
    void onTimer();
    std::optional<std::pair<qsizetype, ChatMessageItem::HitResult>> hitAt(QPoint position) const;
    int contentTop() const;
    std::shared_ptr<ChatMessageItem> itemPointer(qsizetype row) const;
    // Orders the ends and hands every item its part of the selection.
    void applySelection(bool repaint = false);
    std::pair<TextPosition, TextPosition> orderedSelection() const;

    QList<ChatRowData> m_rows;
    QList<Entry> m_entries;
    int m_contentHeight = 0;
    int m_layoutWidth = -1;
    AnswerMessageItem::Options m_answerOptions;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_lastFrame = 0;
    bool m_timerEnabled = true;
    bool m_dirtyText = false;
    QList<qsizetype> m_dirtyRows;
    // Where short content starts (it sits at the bottom): when it moves, every row moved.
    int m_anchorTop = -1;
    // The selection's ends follow their items when rows come and go.
    struct SelectionEnd {
        std::weak_ptr<ChatMessageItem> item;
        int position = 0;
    };
    SelectionEnd m_anchor;
    SelectionEnd m_focus;
    bool m_selecting = false;
    bool m_dragged = false;
    QPoint m_pressPoint;
    std::optional<std::pair<qsizetype, ChatMessageItem::HitResult>> m_pressHit;
    QAction *m_copyAction = nullptr;
    std::function<void(const QString &)> m_onLink;
    std::function<void(const QString &)> m_onCopy;
    std::function<void(const QString &)> m_onAddToNewSection;
};

} // namespace vesparo
