#include "utils/focus_ring.h"

#include "utils/my_light_theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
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

bool wantsRing(const QWidget *w)
{
    // Text entry shows the focus by its border, and a text with links frames the link it is on; windows and
    // full-window layers have no outside to draw on.
    return w && !w->isWindow() && w->parentWidget() && (w->focusPolicy() & Qt::TabFocus) &&
           !w->testAttribute(Qt::WA_InputMethodEnabled) && !w->inherits("QLabel") &&
           !w->inherits("vesparo::OverlayRoute");
}

} // namespace

// A transparent layer over the control's surroundings that draws only the ring; it follows the control.
class FocusRingView final : public QWidget {
public:
    explicit FocusRingView(QWidget *target)
        : QWidget(target->parentWidget())
        , m_target(target)
    {
        setObjectName(u"FocusRing"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        target->installEventFilter(this);
        follow();
        show();
    }

    QWidget *target() const { return m_target; }

    void retire()
    {
        m_target.clear();
        hide();
        deleteLater();
    }

    void follow()
    {
        if (!m_target)
            return;
        setGeometry(m_target->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset));
        setVisible(m_target->isVisible());
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target) {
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
