#pragma once

#include <QLabel>

#include <memory>

class QTextDocument;

namespace vesparo {

// A plain-text label that wraps between words and, where a word is wider than the line (an address, an
// identifier), inside that word. QLabel wraps only between words and cuts such a word off at its edge. The
// text stays as it was given (`text()`, what is copied, what a screen reader reads): the label lays it out
// and draws it itself, and the mouse selects it as in a QLabel that is selectable by mouse.
class WrappingLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappingLabel)
public:
    explicit WrappingLabel(const QString &text = {}, QWidget *parent = nullptr);
    ~WrappingLabel() override;

    // The selection, in positions of `text()` (QLabel's own selection calls see none).
    void select(int from, int to);
    QString selection() const;
    void copySelection() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The text laid out `width` wide (unwrapped below 0), in the label's font and alignment.
    QTextDocument *layOut(qreal width) const;
    QMargins textMargins() const;
    QPointF textOrigin() const;
    int positionAt(QPointF at) const;
    void offerSelection() const;

    std::unique_ptr<QTextDocument> m_document;
    mutable QString m_laidText;
    mutable bool m_laidOut = false;
    mutable int m_anchor = 0; // the selection, in positions of the document
    mutable int m_position = 0;
    bool m_dragging = false;
};

} // namespace vesparo
