#include "presentation/components/source_file_viewer/source_file_viewer.h"

#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QFuture>
#include <QGestureEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <qcoro/qcorofuture.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr QRgb kAccent = 0xFF183F73;
constexpr QRgb kItemBackground = 0xFFF7F7F7;
constexpr QRgb kEdgeLine = 0xFFE0E0E0;
constexpr QRgb kHeaderBackground = 0xFFEEEEEE;
constexpr int kSidePadding = 10;
constexpr int kTopPadding = 16;
constexpr int kTextGap = 16;

QFont pageNumberFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(14);
    return font;
}

QToolButton *headerButton(QWidget *parent, QStringView iconName, const QString &tooltip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon(iconName, QColor::fromRgba(kAccent)));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

SourcePageList::SourcePageList(PageImageCache *cache, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_cache(cache)
    , m_spinner(new QVariantAnimation(this))
    , m_springBack(new QVariantAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setCursor(Qt::PointingHandCursor);
    viewport()->setMouseTracking(true);
    viewport()->grabGesture(Qt::PinchGesture);
    connect(m_cache, &PageImageCache::changed, this, &SourcePageList::imageChanged);
    connect(m_cache, &PageImageCache::cleared, this, &SourcePageList::cacheCleared);

    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(1.0);
    m_spinner->setDuration(500);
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
        if (m_springBack->state() != QAbstractAnimation::Running)
            return;
        m_zoom = value.toDouble();
        viewport()->update();
    });
    connect(m_springBack, &QVariantAnimation::finished, this, &SourcePageList::endZoom);
}

SourcePageList::~SourcePageList()
{
    if (m_watchingKeys)
        qApp->removeEventFilter(this);
}

void SourcePageList::setFile(const std::optional<FileEntity> &file)
{
    const bool sameImages = m_file && file && m_file->proxy == file->proxy;
    m_file = file;
    if (!sameImages) {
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
    updateRange();
    {
        // The start offset is not a scroll of the user's: nothing is reported for it.
        const QSignalBlocker blocker(verticalScrollBar());
        verticalScrollBar()->setValue(startOffset);
    }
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
    return m_file ? m_file->proxy + u"/?page="_s + QString::number(page) : QString();
}

std::pair<int, int> SourcePageList::visiblePages() const
{
    const int count = pageCount();
    if (count == 0 || m_itemExtent <= 0)
        return {0, -1};
    const int offset = verticalScrollBar()->value();
    const int first = offset / m_itemExtent + 1;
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
    const int imageTop = top + kTopPadding + textHeight + kTextGap;
    const int imageBottom = top + m_itemExtent - kTopPadding;
    const QRect area(kSidePadding, imageTop, viewport()->width() - 2 * kSidePadding,
                     std::max(0, imageBottom - imageTop));
    return area;
}

int SourcePageList::pageAt(QPointF pos) const
{
    if (m_itemExtent <= 0 || pos.y() < 0)
        return 0;
    const qint64 page = (qint64(verticalScrollBar()->value()) + qint64(pos.y())) / m_itemExtent + 1;
    return page >= 1 && page <= pageCount() ? int(page) : 0;
}

// The image's place in its area: as large as fits, centred across, at the top.
QRect SourcePageList::fittedRect(int page, QSize imageSize) const
{
    const QRect area = imageRect(page);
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
    const qint64 total = qint64(pageCount()) * m_itemExtent;
    const int range = int(std::max<qint64>(0, total - viewport()->height()));
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(viewport()->height());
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
        m_asked.insert(page);
    }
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
    if (loading && m_spinner->state() != QAbstractAnimation::Running)
        m_spinner->start();
    else if (!loading && m_spinner->state() == QAbstractAnimation::Running)
        m_spinner->stop();
}

void SourcePageList::imageChanged(const QString &url)
{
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
            m_scaled.remove(page);
            // The ring stays until the worker has scaled the new image to its place.
            if (!image.isNull())
                scaleLater(page, url, image, fittedRect(page, image.size()).size());
            viewport()->update(itemRect(page));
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
    if (m_scaling.contains(page) || size.isEmpty())
        return;
    m_scaling.insert(page);
    // Started from the event loop, never inside a paint: a worker that is done before it is awaited
    // hands its result back at once, and an update asked for during a paint would be lost.
    QMetaObject::invokeMethod(
        this, [this, page, url, image, size] { scaleInBackground(this, page, url, image, size); },
        Qt::QueuedConnection);
}

QCoro::Task<> SourcePageList::scaleInBackground(QPointer<SourcePageList> self, int page, QString url,
                                                QImage image, QSize size)
{
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, image = std::move(image), size] {
        // The screen's own format, so that painting it is a plain copy.
        QImage out = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        promise->addResult(out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32));
        promise->finish();
    });
    QImage scaledImage = co_await future;
    if (self)
        self->scaled(page, url, std::move(scaledImage));
}

void SourcePageList::scaled(int page, const QString &url, QImage image)
{
    m_scaling.remove(page);
    const auto [first, last] = visiblePages();

    if (url != pageUrl(page) || page < first - 1 || page > last + 1)
        return;
    m_scaled.insert(page, ScaledPage{url, std::move(image)});
    if (page >= first && page <= last) {
        // The whole item: its image area may still lie below the view while its number shows.
        viewport()->update(itemRect(page));
        updateSpinner();
    }
}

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
        if (!item.intersects(dirty))
            continue;
        painter.fillRect(item, QColor::fromRgba(kItemBackground));
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kMyLightTheme.text));
        painter.drawText(QRect(0, top + kTopPadding, item.width(), textHeight), Qt::AlignCenter,
                         u"- Page "_s + QString::number(page) + u" -"_s);
        const QRect area = imageRect(page);
        if (area.isEmpty())
            continue;
        const QString url = pageUrl(page);
        switch (m_cache->status(url)) {
        case PageImageCache::Status::ready: {
            const QImage full = m_cache->image(url);
            const QRect target = fittedRect(page, full.size());
            if (page == m_zoomPage && m_zoom > kMinZoom) {
                painter.save();
                painter.setClipRect(item);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                const QRectF zoomed(m_zoomAnchor + (QPointF(target.topLeft()) - m_zoomAnchor) * m_zoom,
                                    QSizeF(target.size()) * m_zoom);
                painter.drawImage(zoomed, full);
                painter.restore();
                break;
            }
            const auto scaled = m_scaled.constFind(page);
            const bool have = scaled != m_scaled.cend() && scaled->url == url;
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
                painter.drawImage(target, full);
            }
            scaleLater(page, url, full, target.size());
            break;
        }
        case PageImageCache::Status::failed: {
            // The error icon, and below it the offer to try again (a click on the item).
            const QPointF centre = area.center();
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
        if (page >= 1 && imageRect(page).contains(event->position().toPoint())) {
            const QString url = pageUrl(page);
            switch (m_cache->status(url)) {
            case PageImageCache::Status::ready:
                Q_EMIT pageClicked(page);
                break;
            case PageImageCache::Status::failed:
                m_cache->retry(url);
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
            zoomAt(event->position(), std::pow(1.25, steps));
            m_zoomByKeys = m_zoomPage != 0;
        }
        event->accept();
        return;
    }
    endZoom();
    QAbstractScrollArea::wheelEvent(event);
}

bool SourcePageList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::NativeGesture: {
        // A touchpad pinch.
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::ZoomNativeGesture:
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
                zoomAt(viewport()->mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
                m_zoomByKeys = false;
            }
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
    m_zoom = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    viewport()->update();
}

void SourcePageList::springBack()
{
    if (!m_zoomPage || m_springBack->state() == QAbstractAnimation::Running)
        return;
    if (m_zoom <= kMinZoom) {
        endZoom();
        return;
    }
    m_springBack->setStartValue(m_zoom);
    m_springBack->setEndValue(kMinZoom);
    m_springBack->start();
}

void SourcePageList::endZoom()
{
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
    if (m_watchingKeys) {
        const auto type = event->type();
        if ((type == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) ||
            type == QEvent::ApplicationDeactivate)
            springBack();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------

SourceFileViewer::SourceFileViewer(QWidget *parent, PageImageCache *cache)
    : QWidget(parent)
    , m_cache(cache ? cache : PageImageCache::shared())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setAutoFillBackground(true);
    QPalette pal = m_header->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kHeaderBackground));
    m_header->setPalette(pal);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(10, 6, 10, 6);
    headerLayout->setSpacing(0);
    headerLayout->addSpacing(10);
    auto *docIcon = new QLabel(m_header);
    docIcon->setPixmap(icon(u"description", QColor::fromRgba(kAccent)).pixmap(20, 20));
    headerLayout->addWidget(docIcon);
    headerLayout->addSpacing(10);
    m_title = new QLabel(u"--"_s, m_header);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    setForeground(m_title, QColor::fromRgba(kAccent));
    m_title->setMinimumWidth(1);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addSpacing(2);
    m_dockBack = headerButton(m_header, u"fullscreen_exit", u"Dock Back"_s);
    m_popOut = headerButton(m_header, u"open_in_new", u"Pop Out"_s);
    headerLayout->addWidget(m_dockBack);
    headerLayout->addWidget(m_popOut);
    headerLayout->addSpacing(2);
    m_close = headerButton(m_header, u"close", u"Close"_s);
    headerLayout->addWidget(m_close);
    connect(m_dockBack, &QToolButton::clicked, this, [this] {
        if (m_onDockBack)
            m_onDockBack();
    });
    connect(m_popOut, &QToolButton::clicked, this, [this] {
        if (m_onPopOut)
            m_onPopOut();
    });
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    layout->addWidget(m_header);

    m_body = new QStackedWidget(this);
    m_loadingLine = new MyLoadingFadingLine(std::chrono::milliseconds(500), m_body);
    m_noSource = new QLabel(u"--"_s, m_body);
    m_noSource->setAlignment(Qt::AlignCenter);
    setForeground(m_noSource, QColor::fromRgba(kMyLightTheme.secondaryText));
    m_list = new SourcePageList(m_cache, m_body);
    m_body->addWidget(m_loadingLine);
    m_body->addWidget(m_noSource);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SourceFileViewer::onScrollChanged);
    connect(m_list, &SourcePageList::pageClicked, this, &SourceFileViewer::openZoom);
    rebuildHeader();
    updateBody();
}

SourceFileViewer::~SourceFileViewer()
{
    if (m_zoom)
        m_zoom->deleteLater();
}

std::optional<int> SourceFileViewer::pageForOffset(double offset, double itemExtent, qint64 numOfPages)
{
    // With no page the clamp below would have its upper bound under its lower one: report no page.
    if (numOfPages < 1 || !(itemExtent > 0))
        return std::nullopt;
    const double index = std::round(offset / itemExtent); // halves away from zero
    const double page = std::clamp(1.0 + index, 1.0, double(numOfPages));
    return int(page);
}

int SourceFileViewer::startIndex(std::optional<int> page) { return page && *page >= 1 ? *page - 1 : 0; }

int SourceFileViewer::itemExtent() const { return m_list->itemExtent(); }

void SourceFileViewer::setFile(std::optional<FileEntity> file)
{
    m_file = std::move(file);
    m_list->setFile(m_file);
    rebuildHeader();
    updateBody();
}

void SourceFileViewer::setInitialPage(std::optional<int> page)
{
    if (page == m_initialPage)
        return;
    m_initialPage = page;
    const int index = startIndex(page);
    m_currentPage = index + 1;
    // Before the first showing the start offset comes from the page given then.
    if (itemExtent() <= 0)
        return;
    // After the next frame, so a list that is being laid out has its range.
    QPointer<SourceFileViewer> self(this);
    QTimer::singleShot(0, this, [self, index] {
        if (self && self->itemExtent() > 0)
            self->jumpToIndex(index);
    });
}

void SourceFileViewer::setPageHeight(int height)
{
    m_pageHeight = height;
    fixItemExtent();
}

void SourceFileViewer::setLoading(bool loading)
{
    m_loading = loading;
    updateBody();
}

void SourceFileViewer::setOnClose(std::function<void()> action)
{
    m_onClose = std::move(action);
    rebuildHeader();
}

void SourceFileViewer::setOnPopOut(std::function<void()> action)
{
    m_onPopOut = std::move(action);
    rebuildHeader();
}

void SourceFileViewer::setOnDockBack(std::function<void()> action)
{
    m_onDockBack = std::move(action);
    rebuildHeader();
}

bool SourceFileViewer::hasHeader() const { return bool(m_onClose); }

bool SourceFileViewer::isShowingLoading() const { return m_body->currentWidget() == m_loadingLine; }

bool SourceFileViewer::isShowingNoSource() const { return m_body->currentWidget() == m_noSource; }

QString SourceFileViewer::headerTitle() const { return m_title->text(); }

void SourceFileViewer::rebuildHeader()
{
    m_header->setVisible(bool(m_onClose));
    m_dockBack->setVisible(bool(m_onDockBack));
    m_popOut->setVisible(bool(m_onPopOut));
    m_title->setText(m_file ? m_file->name : u"--"_s);
}

void SourceFileViewer::updateBody()
{
    QWidget *shown = m_list;
    if (m_loading || !m_file)
        shown = m_loadingLine;
    // Its pages would never arrive: the loading line would run for ever.
    else if (m_file->proxy.trimmed().isEmpty())
        shown = m_noSource;
    m_body->setCurrentWidget(shown);
}

void SourceFileViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fixItemExtent();
}

// The item height is taken once, the first time the viewer shows with a page height, and kept
// afterwards so that a resized window does not move the pages under the reader.
void SourceFileViewer::fixItemExtent()
{
    if (m_list->itemExtent() > 0 || m_pageHeight <= 0 || !isVisible())
        return;
    const int index = startIndex(m_initialPage);
    m_currentPage = index + 1;
    const int extent = m_pageHeight + 20;
    m_list->setItemExtent(extent,
                          int(std::min<qint64>(qint64(index) * extent, std::numeric_limits<int>::max())));
}

void SourceFileViewer::jumpToIndex(int index)
{
    QScrollBar *bar = m_list->verticalScrollBar();
    const QSignalBlocker blocker(bar);
    bar->setValue(int(std::min<qint64>(qint64(index) * itemExtent(), bar->maximum())));
    m_list->viewport()->update();
    // The page list learns of the move although the signal was held back.
    m_list->setFile(m_file);
}

void SourceFileViewer::onScrollChanged()
{
    if (itemExtent() <= 0 || !m_file)
        return;
    const auto page = pageForOffset(m_list->verticalScrollBar()->value(), itemExtent(), m_file->numOfPages);
    if (!page || *page == m_currentPage)
        return;
    m_currentPage = *page;
    if (m_onPageChanged)
        m_onPageChanged(*page);
}

void SourceFileViewer::openZoom(int page)
{
    const QImage image = m_cache->image(m_list->pageUrl(page));
    if (image.isNull())
        return;
    if (m_zoom)
        m_zoom->deleteLater();
    m_zoom = new PageZoomView(image, QString::number(page), window());
    m_zoom->show();
    m_zoom->raise();
    m_zoom->setFocus();
}

void SourceFileViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor::fromRgba(kEdgeLine));
    painter.drawLine(0, 0, 0, height());
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

// ---------------------------------------------------------------------------------------------------

PageZoomView::PageZoomView(QImage image, QString tag, QWidget *window)
    : QAbstractScrollArea(window)
    , m_image(std::move(image))
    , m_tag(std::move(tag))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0, 220));
    viewport()->setPalette(pal);
    m_closeButton = new QToolButton(this);
    m_closeButton->setIcon(icon(u"close", Qt::white));
    m_closeButton->setIconSize(QSize(28, 28));
    m_closeButton->setToolTip(u"Close"_s);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFixedSize(44, 44);
    connect(m_closeButton, &QToolButton::clicked, this, &QObject::deleteLater);
    if (window) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
}

PageZoomView::~PageZoomView() = default;

bool PageZoomView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QAbstractScrollArea::eventFilter(watched, event);
}

QSize PageZoomView::fittedSize() const
{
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
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = fittedSize();
    const int x = size.width() < viewport()->width() ? (viewport()->width() - size.width()) / 2
                                                     : -horizontalScrollBar()->value();
    const int y = size.height() < viewport()->height() ? (viewport()->height() - size.height()) / 2
                                                       : -verticalScrollBar()->value();
    painter.drawImage(QRect(QPoint(x, y), size), m_image);
}

void PageZoomView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier || horizontalScrollBar()->maximum() == 0) {
        const double steps = event->angleDelta().y() / 120.0;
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
        deleteLater();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace vesparo
