#pragma once

#include <QPointer>
#include <QWidget>

namespace vesparo {

// An empty strip at the foot of `host`, as high as the part of `host` that the window's floating corner
// cards (the upload and download windows) cover while they show, at most half of `host`. Put it below
// a list in `host`'s column and the list's last rows can be scrolled out from under the cards.
class CornerCardRoom final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CornerCardRoom)
public:
    explicit CornerCardRoom(QWidget *host);
    ~CornerCardRoom() override;

    // The object names of the cards looked for in the host's window.
    static const QStringList &cardNames();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchCards();
    void follow();

    QPointer<QWidget> m_host;
    QList<QPointer<QWidget>> m_cards;
};

} // namespace vesparo
