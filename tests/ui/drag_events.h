#pragma once

// Files dragged from another program, as the desktop hands them to a widget. `QDrag::exec` blocks, so a
// test sends the events the platform would send and reads what the widget answered.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace vesparo::test {

// What the program the files come from offers: its actions, and the keys held, which choose the action it
// proposes (Shift a move, Alt a link, none a copy).
struct DragOffer {
    const char *name;
    Qt::DropActions actions;
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    Qt::DropAction proposed = Qt::CopyAction;
};

// The offers of the desktop's file managers: a copy, or copy, move and link with the user's keys picking
// one; a source that offers only a move cannot be answered with a copy.
inline const DragOffer kOfferCopy{"copy", Qt::CopyAction};
inline const DragOffer kOfferAllProposingMove{"copy, move and link; move proposed",
                                              Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                                              Qt::ShiftModifier, Qt::MoveAction};
inline const DragOffer kOfferAllProposingLink{"copy, move and link; link proposed",
                                              Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                                              Qt::AltModifier, Qt::LinkAction};
inline const DragOffer kOfferMoveOnly{"move only", Qt::MoveAction, Qt::ShiftModifier, Qt::MoveAction};

// What the widget told the source.
struct DragAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    Qt::DropAction proposed = Qt::IgnoreAction;
};

// The files of a drag. On X11 the data comes from the source when it is read; once the source has quit,
// the drag still lists its formats but reading them gives nothing.
class DraggedFiles final : public QMimeData {
public:
    explicit DraggedFiles(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const auto &path : paths)
            urls << QUrl::fromLocalFile(path);
        setUrls(urls);
        // File managers send the paths as text as well.
        setText(paths.join(u'\n'));
    }
    void sourceQuits() { m_gone = true; }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        return m_gone ? QVariant() : QMimeData::retrieveData(mimeType, type);
    }

private:
    bool m_gone = false;
};

template <typename Event>
DragAnswer sendDragEvent(QWidget *target, QPoint at, const QMimeData *data, const DragOffer &offer)
{
    Event event(at, offer.actions, data, Qt::LeftButton, offer.keys);
    const Qt::DropAction proposed = event.proposedAction();
    QCoreApplication::sendEvent(target, &event);
    return {event.isAccepted(), event.isAccepted() ? event.dropAction() : Qt::IgnoreAction, proposed};
}

inline DragAnswer dragEnter(QWidget *target, QPoint at, const QMimeData *data, const DragOffer &offer)
{
    return sendDragEvent<QDragEnterEvent>(target, at, data, offer);
}
inline DragAnswer dragMove(QWidget *target, QPoint at, const QMimeData *data, const DragOffer &offer)
{
    return sendDragEvent<QDragMoveEvent>(target, at, data, offer);
}
inline DragAnswer dropOn(QWidget *target, QPoint at, const QMimeData *data, const DragOffer &offer)
{
    return sendDragEvent<QDropEvent>(target, at, data, offer);
}
inline void dragLeave(QWidget *target)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(target, &event);
}

} // namespace vesparo::test
