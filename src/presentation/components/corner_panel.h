#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QListView;
class QToolButton;
class QVBoxLayout;

namespace vesparo {

class IconView;

// A card that stands in the bottom right corner of its parent and follows the parent's size: a header
// with a title, a count (or a check once everything is done), a fold button and a close button, then a
// list of rows and whatever the window adds below it. A second such card can stand to its left.
// The upload and download windows are made of it.
class CornerPanel : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CornerPanel)
public:
    static constexpr int kPanelWidth = 300;
    static constexpr int kHeaderHeight = 50;
    static constexpr int kMaxListHeight = 300;
    static constexpr int kRightInset = 10;
    static constexpr int kGap = 10;

    ~CornerPanel() override;

    // The card it stands beside, to its left; followed as it shows, hides and moves.
    void setNeighbour(QWidget *neighbour);

    QString title() const;
    // "(2/3)", or empty while the check shows.
    QString counter() const;
    bool checkShown() const;
    QToolButton *arrowButton() const { return m_arrow; }
    QToolButton *closeButton() const { return m_close; }
    QListView *list() const { return m_list; }

protected:
    // `name` names the window ("<name>Window") and its parts ("<name>Title", "<name>Counter",
    // "<name>Arrow", "<name>Close", "<name>List"); the check is drawn in `checkColor`.
    CornerPanel(const QString &name, const QColor &checkColor, QWidget *parent);

    // The card's column: the header and the list, then what the window adds.
    QVBoxLayout *cardLayout() const { return m_cardLayout; }
    // The title; the check once `done` reaches `total`, or else "(done + 1/total)"; and the fold
    // button's arrow.
    void showHeader(const QString &title, qsizetype done, qsizetype total, bool minimized);
    // Shows the card, takes its new height at once (rows may have just been folded away) and moves it
    // into its corner.
    void settle();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_neighbour;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    QLabel *m_title;
    QLabel *m_counter;
    IconView *m_check;
    QToolButton *m_arrow;
    QToolButton *m_close;
    QListView *m_list;
};

} // namespace vesparo
