#pragma once

#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vesparo {

// What every page of the first-report flow shares: the bar with the logo and, at its left, the close
// button; a scrolling body whose column is centred and at most `maxWidth` wide; and a bar at the foot.
// The page is narrow below 600 px.
class CreateReportPageFrame final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateReportPageFrame)
public:
    explicit CreateReportPageFrame(int maxWidth, QWidget *parent = nullptr);
    ~CreateReportPageFrame() override;

    static constexpr int kNarrowBelow = 600;

    QVBoxLayout *content() const { return m_content; }
    QWidget *column() const { return m_column; }
    QWidget *footer() const { return m_footer; }
    QHBoxLayout *footerLayout() const { return m_footerLayout; }
    QToolButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }
    bool isNarrow() const { return m_narrow; }
    // Centres the column vertically when the body has room for it.
    void setCentredVertically(bool centred);

Q_SIGNALS:
    void closeClicked();
    void layoutChanged(bool narrow);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateLayoutMode();

    QToolButton *m_close;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_content;
    QVBoxLayout *m_holderLayout;
    QWidget *m_footer;
    QHBoxLayout *m_footerLayout;
    bool m_narrow = false;
    bool m_centred = false;
};

} // namespace vesparo
