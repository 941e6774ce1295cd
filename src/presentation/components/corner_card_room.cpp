/*
 * Watches a host widget and the named cards in its window through one event filter, and works out
 * how far the visible cards cover the host's lower part. Showing or reparenting the host looks for
 * cards; a show, hide, move or resize of any watched widget measures again in `follow`. The
 * callback is called only when the result differs from the last one.
 */
#include "presentation/components/corner_card_room.h"

#include <QEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

CornerCardRoom::CornerCardRoom(QWidget *host, std::function<void(int room)> onRoom)
    : QObject(host)
    , m_host(host)
    , m_onRoom(std::move(onRoom))
{
    setObjectName(u"CornerCardRoom"_s);
    host->installEventFilter(this);
}

CornerCardRoom::~CornerCardRoom() = default;

const QStringList &CornerCardRoom::cardNames()
{
    static const QStringList names{u"FileUploadWindow"_s, u"ReportDownloadWindow"_s};
    return names;
}

void CornerCardRoom::watchCards()
{
    QWidget *top = m_host ? m_host->window() : nullptr;
    // A host that is its own window has no surrounding window whose corner cards could cover it.
    if (!top || top == m_host)
        return;
    for (const QString &name : cardNames()) {
        for (auto *card : top->findChildren<QWidget *>(name)) {
            // The search repeats each time the host shows, so cards already listed are passed
            // over.
            if (m_cards.contains(card))
                continue;
            m_cards.append(card);
            card->installEventFilter(this);
        }
    }
}

void CornerCardRoom::follow()
{
    int room = 0;
    QWidget *top = m_host ? m_host->window() : nullptr;
    if (top && top != m_host && m_host->isVisible()) {
        // Host and cards may have different parents, so both are mapped to the window before they
        // are compared.
        const QRect mine(m_host->mapTo(top, QPoint(0, 0)), m_host->size());
        for (const auto &card : std::as_const(m_cards)) {
            if (!card || !card->isVisible() || card->window() != top)
                continue;
            const QRect box(card->mapTo(top, QPoint(0, 0)), card->size());
            // `bottom()` is the last pixel row inside the host, hence the 1: a host over rows 0 to
            // 599 and a card from row 500 give 599 - 500 + 1 = 100. The card reaching highest
            // decides.
            if (box.intersects(mine))
                room = std::max(room, mine.bottom() - box.top() + 1);
        }
        room = std::min(room, m_host->height() / 2);
    }
    if (room == m_room)
        return;
    m_room = room;
    if (m_onRoom)
        m_onRoom(room);
}

bool CornerCardRoom::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        if (watched == m_host)
            watchCards();
        follow();
        break;
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::Move:
        follow();
        break;
    default:
        break;
    }
    // The event is only observed and still reaches its widget.
    return QObject::eventFilter(watched, event);
}

} // namespace vesparo
