/*
 * Draws a file's pages as items of equal height, with no child widgets: places on screen come from
 * m_itemExtent and the scroll bar's value. When the view moves, requestVisible asks the cache for
 * the pages in view and their neighbours. The cache's signal leads through imageChanged and
 * scaleLater to a worker, whose result comes back to scaled and is then painted. Until a copy is
 * there, paintEvent draws a ring or a stretched image. A zoom holds one page at a time, begins in
 * zoomAt and ends in endZoom, sometimes after a short spring back. Pages appear once both setFile
 * and setItemExtent have been called.
 */
#include "presentation/components/source_file_viewer/source_page_list.h"

#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_page_style.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QCursor>
#include <QFuture>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QScrollBar>
#include <QThreadPool>
#include <QVariantAnimation>
#include <qcoro/qcorofuture.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace source_page_style;

namespace {

constexpr QRgb kItemBackground = 0xFFF7F7F7;
constexpr int kSidePadding = 10;
constexpr int kTopPadding = 16;
constexpr int kTextGap = 16;

// Painting and imageRect both measure with this font, so the image area starts below the text that
// is really drawn.
QFont pageNumberFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(14);
    return font;
}

} // namespace

SourcePageList::SourcePageList(PageImageCache *cache, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_cache(cache)
    , m_spinner(new QVariantAnimation(this))
    , m_springBack(new QVariantAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setCursor(Qt::PointingHandCursor);
    // Moves must arrive without a pressed button too, because mouseMoveEvent uses them to notice
    // that Ctrl is no longer held.
    viewport()->setMouseTracking(true);
    viewport()->grabGesture(Qt::PinchGesture);
    connect(m_cache, &PageImageCache::changed, this, &SourcePageList::imageChanged);
    connect(m_cache, &PageImageCache::cleared, this, &SourcePageList::cacheCleared);

    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(1.0);
    m_spinner->setDuration(500);
    // Loops until updateSpinner or hideEvent stops it.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toReal();
        // Only the rings move: repaint their squares, not the pages around them.
        const auto [first, last] = visiblePages();
        for (int page = first; page >= 1 && page <= last; ++page) {
            if (showsStandIn(page)) {
                const QPoint centre = imageRect(page).center();
                viewport()->update(QRect(centre - QPoint(20, 20), QSize(40, 40)));
            }
        }
    });

    m_springBack->setDuration(180);
    m_springBack->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_springBack, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Setting new start and end values may emit a value while the animation stands still; it
        // must not overwrite m_zoom.
        if (m_springBack->state() != QAbstractAnimation::Running)
            return;
        m_zoom = value.toDouble();
        viewport()->update();
    });
    // The signal comes when the run reaches its end, not when stop() cuts it short, so endZoom can
    // call stop() without being called again.
    connect(m_springBack, &QVariantAnimation::finished, this, &SourcePageList::endZoom);
}

SourcePageList::~SourcePageList()
{
    if (m_watchingKeys)
        qApp->removeEventFilter(this);
}

void SourcePageList::setFile(const std::optional<FileEntity> &file)
{
    // Page addresses are built from the proxy, so an equal proxy means the same images. The viewer
    // passes the same file again after a jump, and the scaled copies then survive.
    const bool sameImages = m_file && file && m_file->proxy == file->proxy;
    m_file = file;
    if (!sameImages) {
        // The copies are keyed by page number alone, so page 1 of the old file would stand in for
        // page 1 of the new one. Workers still running for the old file are not stopped; scaled
        // drops their results by address.
        m_scaled.clear();
        m_asked.clear();
        endZoom();
    }
    updateRange();
    requestVisible();
    viewport()->update();
}

void SourcePageList::setItemExtent(int extent, int startOffset)
{
    m_itemExtent = extent;
    // The range comes first, since the bar cuts a value to its current range: an offset of 1640
    // would become 0 while the range is still empty.
    updateRange();
    {
        // The start offset is not a scroll of the user's: nothing is reported for it.
        const QSignalBlocker blocker(verticalScrollBar());
        verticalScrollBar()->setValue(startOffset);
    }
    // The blocked signal also kept scrollContentsBy from running, so its request and repaint are
    // made here.
    requestVisible();
    viewport()->update();
}

int SourcePageList::pageCount() const
{
    if (!m_file || m_file->numOfPages < 1)
        return 0;
    // A scroll range in pixels must stay within an int.
    const qint64 most = m_itemExtent > 0 ? std::numeric_limits<int>::max() / m_itemExtent : 0;
    return int(std::min<qint64>(m_file->numOfPages, most));
}

QString SourcePageList::pageUrl(int page) const
{
    // Page numbers start at 1. The address is also the key for the cache, and the mark by which
    // late results are matched to the current file.
    return m_file ? m_file->proxy + u"/?page="_s + QString::number(page) : QString();
}

std::pair<int, int> SourcePageList::visiblePages() const
{
    const int count = pageCount();
    // The range 0 to -1 stands for "no page"; the loops over it test page >= 1 and so do not run.
    if (count == 0 || m_itemExtent <= 0)
        return {0, -1};
    const int offset = verticalScrollBar()->value();
    const int first = offset / m_itemExtent + 1;
    // With extent 820, offset 1640 and a view 900 high, first is 3 and last is 2539 / 820 + 1 = 4.
    // The -1 keeps out an item that begins exactly at the lower edge: at height 820 last is 3.
    const int last = (offset + std::max(1, viewport()->height()) - 1) / m_itemExtent + 1;
    return {std::min(first, count), std::min(last, count)};
}

QRect SourcePageList::itemRect(int page) const
{
    return QRect(0, (page - 1) * m_itemExtent - verticalScrollBar()->value(), viewport()->width(),
                 m_itemExtent);
}

QRect SourcePageList::imageRect(int page) const
{
    const int top = (page - 1) * m_itemExtent - verticalScrollBar()->value();
    const int textHeight = QFontMetrics(pageNumberFont(this)).height();
    // With extent 820 and a text line of 17 the image area starts 16 + 17 + 16 = 49 pixels below
    // the item's top and ends at 804, so it is 755 high.
    const int imageTop = top + kTopPadding + textHeight + kTextGap;
    const int imageBottom = top + m_itemExtent - kTopPadding;
    const QRect area(kSidePadding, imageTop, viewport()->width() - 2 * kSidePadding,
                     std::max(0, imageBottom - imageTop));
    return area;
}

int SourcePageList::pageAt(QPointF pos) const
{
    // 0 means no page here. Positions above the view are refused first, because the cast below
    // cuts towards zero and would count -0.5 as 0.
    if (m_itemExtent <= 0 || pos.y() < 0)
        return 0;
    const qint64 page = (qint64(verticalScrollBar()->value()) + qint64(pos.y())) / m_itemExtent + 1;
    return page >= 1 && page <= pageCount() ? int(page) : 0;
}

// The image's place in its area: as large as fits, centred across, at the top.
QRect SourcePageList::fittedRect(int page, QSize imageSize) const
{
    const QRect area = imageRect(page);
    // An image of 850x1100 in an area of 600x755 becomes 583x755 and is moved 8 pixels to the
    // right. Smaller images are enlarged as well.
    const QSize size = imageSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(QPoint(area.x() + (area.width() - size.width()) / 2, area.y()), size);
}

bool SourcePageList::isPageDrawn(int page) const
{
    const QString url = pageUrl(page);
    const auto it = m_scaled.constFind(page);
    if (it == m_scaled.cend() || it->url != url)
        return false;
    const QImage image = m_cache->image(url);
    // A copy left from before a resize has another size and does not count as drawn.
    return !image.isNull() && it->image.size() == fittedRect(page, image.size()).size();
}

bool SourcePageList::showsStandIn(int page) const
{
    const QString url = pageUrl(page);
    switch (m_cache->status(url)) {
    case PageImageCache::Status::loading:
    case PageImageCache::Status::missing:
        return true;
    case PageImageCache::Status::ready: {
        const auto scaled = m_scaled.constFind(page);
        // An image that has arrived still shows the ring while its first scaled copy is being
        // made. This must match the choice in paintEvent, since the spinner runs and repaints by
        // this answer.
        return m_scaling.contains(page) && (scaled == m_scaled.cend() || scaled->url != url);
    }
    case PageImageCache::Status::failed:
        return false;
    }
    return false;
}

bool SourcePageList::isLoadingAnimated() const { return m_spinner->state() == QAbstractAnimation::Running; }

void SourcePageList::updateRange()
{
    // Multiplied in 64 bits; pageCount has already limited the pages so that the total fits an
    // int.
    const qint64 total = qint64(pageCount()) * m_itemExtent;
    const int range = int(std::max<qint64>(0, total - viewport()->height()));
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(viewport()->height());
    // An arrow key moves a tenth of an item, 82 pixels for an extent of 820, and never less than
    // 20.
    verticalScrollBar()->setSingleStep(std::max(20, m_itemExtent / 10));
}

void SourcePageList::requestVisible()
{
    const auto [first, last] = visiblePages();
    QList<int> pages; // in view first, then one beyond each edge, fetched ahead of the scroll
    for (int page = first; page >= 1 && page <= last; ++page)
        pages << page;
    if (first > 1)
        pages << first - 1;
    if (first >= 1 && last < pageCount())
        pages << last + 1;
    // The neighbours belong to the wanted set as well, so the cache is told to keep the pages
    // fetched ahead.
    QSet<QString> wanted;
    for (int page : std::as_const(pages))
        wanted.insert(pageUrl(page));
    m_cache->keepOnly(wanted);
    for (int page : std::as_const(pages)) {
        const QString url = pageUrl(page);
        // A page that failed before this list asked for it (another viewer's failure) is tried again.
        if (!m_asked.contains(page) && m_cache->status(url) == PageImageCache::Status::failed)
            m_cache->retry(url);
        else
            m_cache->request(url);
        // Remembers that this list has asked, so a failure is retried from here once at most;
        // after that it takes a click. The marks are cleared with a change of images or of the
        // cache.
        m_asked.insert(page);
    }
    // With pages 3 and 4 in view the copies of 2 to 5 stay. With no page in view the bounds are -1
    // and 0, which drops them all.
    const int keepFirst = first - 1, keepLast = last + 1;
    for (auto it = m_scaled.begin(); it != m_scaled.end();)
        it = (it.key() < keepFirst || it.key() > keepLast) ? m_scaled.erase(it) : std::next(it);
    updateSpinner();
}

void SourcePageList::updateSpinner()
{
    bool loading = false;
    if (isVisible()) {
        const auto [first, last] = visiblePages();
        for (int page = first; page >= 1 && page <= last && !loading; ++page) {
            loading = showsStandIn(page);
        }
    }
    // Started only when it stands still, so that a running ring does not jump back to its first
    // phase. With no ring in view it stops, and the repaints stop with it.
    if (loading && m_spinner->state() != QAbstractAnimation::Running)
        m_spinner->start();
    else if (!loading && m_spinner->state() == QAbstractAnimation::Running)
        m_spinner->stop();
}

void SourcePageList::imageChanged(const QString &url)
{
    // Only the pages in view and one beyond each edge are compared; a signal for another address
    // passes without effect.
    const auto [first, last] = visiblePages();
    for (int page = std::max(1, first - 1); first >= 1 && page <= last + 1; ++page) {
        if (pageUrl(page) == url) {
            const QImage image = m_cache->image(url);
            if (page < first || page > last) {
                // A page next to the view is scaled ahead, so that it shows at once when scrolled to.
                if (!image.isNull())
                    scaleLater(page, url, image, fittedRect(page, image.size()).size());
                return;
            }
            // The old copy belongs to the earlier image. If the new image is null, the repaint
            // below shows whatever state the cache now gives, such as the error.
            m_scaled.remove(page);
            // The ring stays until the worker has scaled the new image to its place.
            if (!image.isNull())
                scaleLater(page, url, image, fittedRect(page, image.size()).size());
            viewport()->update(itemRect(page));
            // Comes after scaleLater, because showsStandIn counts a ready page as loading only
            // while it is in m_scaling.
            updateSpinner();
            return;
        }
    }
}

// The images went with the user who signed out: this list's copies go too, and nothing is fetched again
// for a screen that is about to close (a scroll asks anew).
void SourcePageList::cacheCleared()
{
    m_scaled.clear();
    m_asked.clear();
    endZoom();
    viewport()->update();
}

void SourcePageList::scaleLater(int page, const QString &url, const QImage &image, QSize size)
{
    // One job runs per page. A size asked for meanwhile is dropped here; when the running job
    // ends, the repaint of a page in view finds the wrong size and asks again.
    if (m_scaling.contains(page) || size.isEmpty())
        return;
    m_scaling.insert(page);
    // Started from the event loop, never inside a paint: a worker that is done before it is awaited
    // hands its result back at once, and an update asked for during a paint would be lost.
    QMetaObject::invokeMethod(
        this, [this, page, url, image, size] { scaleInBackground(this, page, url, image, size); },
        Qt::QueuedConnection);
}

// The arguments are taken by value and the list as a QPointer, because they must last in the
// coroutine while it waits, and the list may be destroyed before the worker is done.
QCoro::Task<> SourcePageList::scaleInBackground(QPointer<SourcePageList> self, int page, QString url,
                                                QImage image, QSize size)
{
    // Shared, because the thread pool takes a function that can be copied, and a QPromise can only
    // be moved.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    // A QImage may be scaled outside the GUI thread. The ratio is ignored because the size already
    // keeps it, and the result must have exactly the size that paintEvent compares with.
    QThreadPool::globalInstance()->start([promise, image = std::move(image), size] {
        // The screen's own format, so that painting it is a plain copy.
        QImage out = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        promise->addResult(out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32));
        promise->finish();
    });
    QImage scaledImage = co_await future;
    // Tested after the wait: the list may have gone in the meantime, and the result is then
    // dropped.
    if (self)
        self->scaled(page, url, std::move(scaledImage));
}

void SourcePageList::scaled(int page, const QString &url, QImage image)
{
    // Removed before the checks below, even for a result that is dropped: a mark left behind would
    // keep scaleLater from ever scaling this page again.
    m_scaling.remove(page);
    const auto [first, last] = visiblePages();

    // The file may have changed or the page scrolled away while the worker ran. A page next to the
    // view is still kept, ready for the scroll.
    if (url != pageUrl(page) || page < first - 1 || page > last + 1)
        return;
    m_scaled.insert(page, ScaledPage{url, std::move(image)});
    if (page >= first && page <= last) {
        // The whole item: its image area may still lie below the view while its number shows.
        viewport()->update(itemRect(page));
        updateSpinner();
    }
}

// No pixels are shifted on a scroll: the next paint works out all places from the bar's new value.
void SourcePageList::scrollContentsBy(int, int)
{
    // A zoom is held where the fingers or the pointer are: a scroll ends it.
    endZoom();
    requestVisible();
    viewport()->update();
}

void SourcePageList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateSpinner();
}

void SourcePageList::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    m_spinner->stop();
    endZoom();
}

void SourcePageList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The item height does not follow the size of the view, so only the range and the set of pages
    // in view change. Copies that no longer fit are replaced from paintEvent.
    updateRange();
    requestVisible();
}

void SourcePageList::paintEvent(QPaintEvent *event)
{

    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const auto [first, last] = visiblePages();
    const QFont font = pageNumberFont(this);
    const int textHeight = QFontMetrics(font).height();
    for (int page = first; page >= 1 && page <= last; ++page) {
        const int top = (page - 1) * m_itemExtent - verticalScrollBar()->value();
        const QRect item(0, top, viewport()->width(), m_itemExtent);
        // The ring's animation repaints small squares, so items outside the repainted area are
        // skipped.
        if (!item.intersects(dirty))
            continue;
        painter.fillRect(item, QColor::fromRgba(kItemBackground));
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kMyLightTheme.text));
        painter.drawText(QRect(0, top + kTopPadding, item.width(), textHeight), Qt::AlignCenter,
                         u"- Page "_s + QString::number(page) + u" -"_s);
        const QRect area = imageRect(page);
        // An item too low or too narrow for an image shows its page number alone.
        if (area.isEmpty())
            continue;
        const QString url = pageUrl(page);
        switch (m_cache->status(url)) {
        case PageImageCache::Status::ready: {
            const QImage full = m_cache->image(url);
            const QRect target = fittedRect(page, full.size());
            if (page == m_zoomPage && m_zoom > kMinZoom) {
                painter.save();
                // The enlarged page is cut off at its own item, so it does not cover its
                // neighbours.
                painter.setClipRect(item);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // Each point moves away from the anchor by the zoom, so the anchor itself stays
                // still. With the anchor at x 300, a left edge at 18 and zoom 2, the edge goes to
                // 300 - 282 * 2 = -264. The full image is drawn, as the scaled copy would look
                // coarse.
                const QRectF zoomed(m_zoomAnchor + (QPointF(target.topLeft()) - m_zoomAnchor) * m_zoom,
                                    QSizeF(target.size()) * m_zoom);
                painter.drawImage(zoomed, full);
                painter.restore();
                break;
            }
            const auto scaled = m_scaled.constFind(page);
            const bool have = scaled != m_scaled.cend() && scaled->url == url;
            // The copy has the exact size, so it is painted without scaling.
            if (have && scaled->image.size() == target.size()) {
                painter.drawImage(target.topLeft(), scaled->image);
                break;
            }
            if (have) {
                // Resized: the earlier copy, stretched, until the worker has the new one.
                painter.drawImage(target, scaled->image);
            } else if (m_scaling.contains(page)) {
                MyLoadingFadingLine::paintRing(painter, QRectF(area).center(), m_phase);
                break;
            } else {
                // Neither a copy nor a job exists yet: the full image is scaled by the painter for
                // this paint, and a job is started below.
                painter.drawImage(target, full);
            }
            // Reached with an outdated copy or with none. If a job is already running for the
            // page, the call does nothing.
            scaleLater(page, url, full, target.size());
            break;
        }
        case PageImageCache::Status::failed: {
            // The error icon, and below it the offer to try again (a click on the item).
            const QPointF centre = area.center();
            // The icon reaches from 28 pixels above the centre to 4 below it, and the text begins
            // at 8 below, so they do not overlap.
            paintMaterialIcon(painter, QRectF(centre - QPointF(16, 28), QSizeF(32, 32)), u"error_outline",
                              QColor::fromRgba(kMyLightTheme.error));
            QFont retryFont = font;
            retryFont.setBold(true);
            painter.setFont(retryFont);
            painter.setPen(QColor::fromRgba(kAccent));
            painter.drawText(QRectF(area.x(), centre.y() + 8, area.width(), textHeight + 4), Qt::AlignCenter,
                             u"Retry"_s);
            break;
        }
        // Loading and missing pages both get the ring, just as showsStandIn reports them.
        default:
            MyLoadingFadingLine::paintRing(painter, QRectF(area).center(), m_phase);
            break;
        }
    }
}

void SourcePageList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int page = pageAt(event->position());
        // A click on the page number or the padding does nothing; it has to fall in the image
        // area.
        if (page >= 1 && imageRect(page).contains(event->position().toPoint())) {
            const QString url = pageUrl(page);
            switch (m_cache->status(url)) {
            case PageImageCache::Status::ready:
                Q_EMIT pageClicked(page);
                break;
            case PageImageCache::Status::failed:
                m_cache->retry(url);
                // Marked as asked, so that requestVisible does not take a new failure for an old
                // one and retry it by itself.
                m_asked.insert(page);
                updateSpinner();
                break;
            default:
                break;
            }
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void SourcePageList::mouseMoveEvent(QMouseEvent *event)
{
    // Ctrl let go while another window had the keys: no key release came, the pointer tells.
    if (m_zoomPage && m_zoomByKeys && !(event->modifiers() & Qt::ControlModifier))
        springBack();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void SourcePageList::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0) {
            // One notch multiplies by 1.25 and two by 1.5625; half a notch from a fine wheel gives
            // about 1.118. A step of 0, as from a sideways wheel, leaves the zoom alone but is
            // still accepted.
            zoomAt(event->position(), std::pow(1.25, steps));
            // True marks a zoom that lasts while Ctrl is held, which is the wheel's; zooms from
            // key presses and pinches set it to false. zoomAt may refuse, for example over a page
            // that is not ready, and then there is nothing to hold.
            m_zoomByKeys = m_zoomPage != 0;
        }
        event->accept();
        return;
    }
    // Needed besides the call in scrollContentsBy: at the end of the list the wheel moves nothing,
    // and no scroll would end the zoom.
    endZoom();
    QAbstractScrollArea::wheelEvent(event);
}

void SourcePageList::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    // The keypad flag is taken out, so that plus, minus and 0 on the number pad work like the
    // others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & Qt::ControlModifier) {
        // The page under the pointer, else the one in the middle of the view. A zoom from the keys stays
        // when Ctrl is let go (a key press is over at once); Ctrl+0 or a scroll ends it.
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        const QPointF at = viewport()->rect().contains(pointer) && pageAt(pointer)
                               ? QPointF(pointer)
                               : QPointF(viewport()->rect().center());
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomAt(at, 1.25);
            m_zoomByKeys = false;
            return;
        case Qt::Key_Minus:
            zoomAt(at, 1 / 1.25);
            m_zoomByKeys = false;
            return;
        case Qt::Key_0:
            endZoom();
            return;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            return;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            return;
        default:
            break;
        }
    }
    // Reached without modifiers or with Shift, which changes the direction of Space and nothing
    // else here. Other combinations go to the base class.
    if (!(modifiers & ~Qt::ShiftModifier)) {
        switch (event->key()) {
        case Qt::Key_Space:
            bar->triggerAction(modifiers & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                             : QAbstractSlider::SliderPageStepAdd);
            return;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return;
        case Qt::Key_Down:
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Home:
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            return;
        case Qt::Key_End:
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            return;
        case Qt::Key_Escape:
            // Escape is used up only while a page is zoomed; otherwise it goes on to the base
            // class.
            if (m_zoomPage) {
                endZoom();
                return;
            }
            break;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool SourcePageList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::NativeGesture: {
        // A touchpad pinch.
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::ZoomNativeGesture:
            // The gesture gives the change since its last event: 0.05 becomes the factor 1.05,
            // which zoomAt multiplies onto the current zoom.
            zoomAt(gesture->position(), 1.0 + gesture->value());
            m_zoomByKeys = false;
            return true;
        case Qt::EndNativeGesture:
            springBack();
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::Gesture: {
        // A pinch on a touch screen.
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                // The centre comes in screen coordinates, while zoomAt expects a place in the
                // viewport.
                zoomAt(viewport()->mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
                m_zoomByKeys = false;
            }
            // Looked at after the scale, since the last event may carry both a change and the end
            // of the pinch.
            if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
                springBack();
            gestures->accept(pinch);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SourcePageList::zoomAt(QPointF pos, double factor)
{
    // The page and the anchor are chosen when a zoom begins and then stay; later positions are
    // ignored until endZoom. A call during the spring back stops it and carries on from the zoom
    // reached so far.
    if (!m_zoomPage || m_springBack->state() == QAbstractAnimation::Running) {
        m_springBack->stop();
        const int page = m_zoomPage ? m_zoomPage : pageAt(pos);
        if (!page || m_cache->status(pageUrl(page)) != PageImageCache::Status::ready)
            return;
        if (!m_zoomPage)
            m_zoomAnchor = pos;
        m_zoomPage = page;
        if (!m_watchingKeys) {
            // Ctrl may be let go over any widget: the application's key releases are watched while zoomed.
            qApp->installEventFilter(this);
            m_watchingKeys = true;
        }
    }
    // Zooming out from the normal size leaves the page chosen with the zoom at its minimum;
    // paintEvent then draws it in the usual way.
    m_zoom = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    viewport()->update();
}

void SourcePageList::springBack()
{
    if (!m_zoomPage || m_springBack->state() == QAbstractAnimation::Running)
        return;
    // Nothing has to shrink, so the zoom ends without an animation.
    if (m_zoom <= kMinZoom) {
        endZoom();
        return;
    }
    m_springBack->setStartValue(m_zoom);
    // When the run is over, its finished signal calls endZoom, which lets go of the page and the
    // key filter.
    m_springBack->setEndValue(kMinZoom);
    m_springBack->start();
}

void SourcePageList::endZoom()
{
    // Stopped first, so that no later value changes m_zoom after the reset. The method may be
    // called with no zoom active, as scrolls and hides do.
    m_springBack->stop();
    if (m_watchingKeys) {
        qApp->removeEventFilter(this);
        m_watchingKeys = false;
    }
    if (!m_zoomPage)
        return;
    m_zoomPage = 0;
    m_zoom = kMinZoom;
    viewport()->update();
}

bool SourcePageList::eventFilter(QObject *watched, QEvent *event)
{
    // Only a zoom that Ctrl holds springs back: one from the keys stays.
    if (m_watchingKeys && m_zoomByKeys) {
        const auto type = event->type();
        // The filter sits on the application, so the release counts whichever object receives it.
        // When the application loses the focus, the release may go elsewhere, so that ends the
        // hold too. The same release may pass here for several objects; springBack ignores the
        // call while it is already running.
        if ((type == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) ||
            type == QEvent::ApplicationDeactivate)
            springBack();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace vesparo
