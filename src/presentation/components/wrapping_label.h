#pragma once

#include <QLabel>

#include <vector>

namespace vesparo {

// A plain-text label that wraps between words and, where one word is wider than `breakWiderThan` (an
// address, an identifier), inside that word too. QLabel wraps only between words and cuts such a word off
// at its edge: the text it is given carries zero-width spaces inside the long words, which copying and
// `plainText()` leave out.
class WrappingLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappingLabel)
public:
    WrappingLabel(const QString &text, int breakWiderThan, QWidget *parent = nullptr);
    ~WrappingLabel() override;

    QString plainText() const { return m_text; }
    void setPlainText(const QString &text);
    // The selected part of `plainText()`.
    QString selectedPlainText() const;
    void copySelection() const;

protected:
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layOut();

    QString m_text;
    int m_breakWiderThan;
    std::vector<bool> m_added; // per character of `text()`: a break put in here
    bool m_laying = false;
};

} // namespace vesparo
