/*
 * Paints one page image over a dark veil that covers the parent window, and lets the wheel, the
 * keys and the scroll bars change its scale and place. Each change of scale goes through setZoom,
 * which clamps it, sets the scroll ranges anew and repaints. The ranges and the painting both take
 * their size from fittedSize, so they must keep sharing it. Closing emits closed and then
 * schedules the view's own deletion.
 */
#include "presentation/components/source_file_viewer/page_zoom_view.h"

#include "utils/material_icons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

PageZoomView::PageZoomView(QImage image, QString tag, QWidget *window)
    : QAbstractScrollArea(window)
    , m_image(std::move(image))
    , m_tag(std::move(tag))
{
    setObjectName(u"PageZoomView"_s);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The veil is painted, not filled: a scroll area's viewport fills with the palette's Base (white),
    // whatever its Window colour says.
    viewport()->setAutoFillBackground(false);
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(u"PageZoomClose"_s);
    m_closeButton->setIcon(icon(u"close", Qt::white));
    m_closeButton->setIconSize(QSize(28, 28));
    m_closeButton->setToolTip(u"Close"_s);
    m_closeButton->setAccessibleName(u"Close"_s);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(44, 44);
    // A disc of its own, so the white cross shows over the page as well as over the veil.
    m_closeButton->setStyleSheet(
        u"#PageZoomClose { background: rgba(0, 0, 0, 150); border: 1px solid rgba(255, 255, 255, 110);"
        u" border-radius: 22px; }"
        u"#PageZoomClose:hover { background: rgba(255, 255, 255, 60); }"
        u"#PageZoomClose:pressed { background: rgba(255, 255, 255, 90); }"_s);
    connect(m_closeButton, &QToolButton::clicked, this, &PageZoomView::closeView);
    if (window) {
        // No layout sizes the view: it takes the window's rectangle here and again in eventFilter
        // whenever the window is resized.
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
}

PageZoomView::~PageZoomView() = default;

void PageZoomView::closeView()
{
    // The signal goes out while the view is still whole. Deletion waits for the event loop,
    // because this runs inside a click or key event of the view itself.
    Q_EMIT closed();
    deleteLater();
}

bool PageZoomView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QAbstractScrollArea::eventFilter(watched, event);
}

QSize PageZoomView::fittedSize() const
{
    // At 1x the image fits with 20 pixels free on each side. An image of 1000x1400 in a viewport
    // of 840x740 is fitted into 800x700 and becomes 500x700; at 2x it is 1000x1400.
    const QSize fit = m_image.size().scaled(viewport()->size() - QSize(40, 40), Qt::KeepAspectRatio);
    return QSize(int(fit.width() * m_zoom), int(fit.height() * m_zoom));
}

void PageZoomView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    updateRange();
    viewport()->update();
}

void PageZoomView::updateRange()
{
    const QSize size = fittedSize();
    // An image that fits gets the range 0 to 0, which wheelEvent also reads as "not wider than the
    // view".
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageZoomView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_closeButton->move(width() - m_closeButton->width() - 12, 12);
    updateRange();
}

void PageZoomView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor::fromRgba(kVeil));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = fittedSize();
    // Centred while smaller than the viewport, else shifted by the scroll value: 500 pixels in 840
    // start at 170.
    const int x = size.width() < viewport()->width() ? (viewport()->width() - size.width()) / 2
                                                     : -horizontalScrollBar()->value();
    const int y = size.height() < viewport()->height() ? (viewport()->height() - size.height()) / 2
                                                       : -verticalScrollBar()->value();
    painter.drawImage(QRect(QPoint(x, y), size), m_image);
}

void PageZoomView::wheelEvent(QWheelEvent *event)
{
    // With Ctrl the wheel zooms; without it, only until the image is wider than the view, and from
    // then on it scrolls.
    if (event->modifiers() & Qt::ControlModifier || horizontalScrollBar()->maximum() == 0) {
        const double steps = event->angleDelta().y() / 120.0;
        // One notch is 120 units and multiplies by 1.25. The power lets part notches add up: two
        // of 60 equal one of 120.
        setZoom(m_zoom * std::pow(1.25, steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageZoomView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeView();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return;
    case Qt::Key_0:
        setZoom(kMinZoom);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace vesparo
