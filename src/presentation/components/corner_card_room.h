#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vesparo {

// How far the window's floating corner cards (the upload and download windows) reach into the foot of
// `host` while they show, at most half of `host`'s height; `onRoom` hears each change. A list at the
// foot of `host` keeps its full height and adds that much room after its last row, so that its last rows
// can be scrolled out from under the cards (a strip left empty above them looked like a list cut short).
class CornerCardRoom final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CornerCardRoom)
public:
    CornerCardRoom(QWidget *host, std::function<void(int room)> onRoom);
    ~CornerCardRoom() override;

    int room() const { return m_room; }

    // The object names of the cards looked for in the host's window.
    static const QStringList &cardNames();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchCards();
    void follow();

    QPointer<QWidget> m_host;
    std::function<void(int)> m_onRoom;
    QList<QPointer<QWidget>> m_cards;
    int m_room = 0;
};

} // namespace vesparo
