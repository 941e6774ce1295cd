#include "utils/focus_ring.h"

#include "utils/my_light_theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The ring sits this far outside the control, with a white gap between, so that it also shows around a
// filled button of the same colour.
constexpr int kGap = 2;
constexpr int kWidth = 2;
constexpr int kOutset = kGap + kWidth;

QPointer<FocusRing> &theRing()
{
    static QPointer<FocusRing> ring;
    return ring;
}

// A text whose links the keyboard reaches: Qt marks the focused link with nothing that shows.
bool isLinkText(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
}

bool wantsRing(const QWidget *w)
{
    // Text entry shows the focus by its border; windows and full-window layers have no outside to draw on.
    if (!w || w->isWindow() || !w->parentWidget() || !(w->focusPolicy() & Qt::TabFocus) ||
        w->inherits("vesparo::OverlayRoute"))
        return false;
    if (w->inherits("QLabel"))
        return isLinkText(w);
    return !w->testAttribute(Qt::WA_InputMethodEnabled);
}

// What the ring goes around, in the control's coordinates: a link text's words, not the whole line it
// may be stretched over; any other control whole.
QRect focusRectOf(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    if (!label)
        return w->rect();
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QMargins margins = label->contentsMargins();
    const QSize text = (label->sizeHint().shrunkBy(margins) - QSize(2 * label->margin(), 2 * label->margin()))
                           .boundedTo(room.size());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, room);
}

// The nearest container with room for the whole ring around `focus` (in `target`'s coordinates): a
// control flush with its parent's edge would have its ring cut there. The window is the last resort, where
// the ring is drawn inside its edge.
QWidget *hostFor(QWidget *target, const QRect &focus)
{
    const QRect ring = focus.adjusted(-kOutset, -kOutset, kOutset, kOutset);
    QWidget *host = target->parentWidget();
    while (!host->isWindow() &&
           !host->rect().contains(QRect(target->mapTo(host, ring.topLeft()), ring.size())))
        host = host->parentWidget();
    return host;
}

} // namespace

// A transparent layer over the control's surroundings that draws only the ring; it follows the control and
// every container between the control and the layer.
class FocusRingView final : public QWidget {
public:
    explicit FocusRingView(QWidget *target)
        : QWidget(hostFor(target, focusRectOf(target)))
        , m_target(target)
    {
        setObjectName(u"FocusRing"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        for (QWidget *w = target; w && w != parentWidget(); w = w->parentWidget()) {
            w->installEventFilter(this);
            m_followed << w;
        }
        follow();
        show();
    }

    QWidget *target() const { return m_target; }

    void retire()
    {
        for (const auto &w : std::as_const(m_followed)) {
            if (w)
                w->removeEventFilter(this);
        }
        m_target.clear();
        hide();
        deleteLater();
    }

    void follow()
    {
        if (!m_target)
            return;
        const QRect focus = focusRectOf(m_target);
        const QRect around = QRect(m_target->mapTo(parentWidget(), focus.topLeft()), focus.size())
                                 .adjusted(-kOutset, -kOutset, kOutset, kOutset);
        // Where even the window has no room (a control flush with its edge), that side of the ring comes in
        // over the control's own edge: cut at the window's edge, the ring showed three sides.
        setGeometry(around.intersected(parentWidget()->rect()));
        setVisible(m_target->isVisible());
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWidgetType()) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            default:
                break;
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_target)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A control in a scrolled view that is partly scrolled out keeps its ring within the view (and the
        // ring's own width beyond it, so that one flush with the view's edge still shows whole).
        for (const auto &w : std::as_const(m_followed)) {
            const auto *area = w ? qobject_cast<const QAbstractScrollArea *>(w->parentWidget()) : nullptr;
            if (area && area->viewport() == w) {
                const QRect view = w->rect().adjusted(-kOutset, -kOutset, kOutset, kOutset);
                p.setClipRect(QRect(w->mapTo(parentWidget(), view.topLeft()) - pos(), view.size()),
                              p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            }
        }
        const QRectF ring = QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0);
        // Round controls (chips, round icon buttons) get a round ring; the rest the buttons' corners.
        const bool round = m_target->property("variant").toString() == u"chip"_s;
        const qreal radius = round ? ring.height() / 2 : 4 + kOutset - kWidth / 2.0;
        p.setPen(QPen(kMyLightTheme.color(kMyLightTheme.primary), kWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, radius, radius);
    }

private:
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_followed;
};

FocusRing::FocusRing(QObject *parent)
    : QObject(parent)
{}

void FocusRing::install()
{
    auto *app = QCoreApplication::instance();
    if (!app || theRing())
        return;
    theRing() = new FocusRing(app);
    app->installEventFilter(theRing());
}

void FocusRing::showFor(QWidget *widget)
{
    if (theRing() && widget && widget->hasFocus() && wantsRing(widget))
        theRing()->showAround(widget);
}

QWidget *FocusRing::shownRing()
{
    const auto &ring = theRing();
    return ring && ring->m_view && ring->m_view->isVisible() ? ring->m_view.data() : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // A window that loses and regains activation keeps what it showed.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (event->type() == QEvent::FocusOut) {
        if (m_view && m_view->target() == widget)
            hide();
        return false;
    }
    const bool byKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (byKeyboard && wantsRing(widget))
        showAround(widget);
    else
        hide();
    return false;
}

void FocusRing::showAround(QWidget *widget)
{
    hide();
    m_view = new FocusRingView(widget);
}

void FocusRing::hide()
{
    if (m_view)
        m_view->retire();
    m_view.clear();
}

} // namespace vesparo
