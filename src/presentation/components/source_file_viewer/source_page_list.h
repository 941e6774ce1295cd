#pragma once

#include "domain/entities/documents/file_entity.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <optional>

class QVariantAnimation;

namespace vesparo {

class PageImageCache;

// The scrolling column of page items: every item is exactly `itemExtent` high, so the column places
// items and finds the page at the top from the offset alone, and paints only the items in view. Page
// images are scaled to their place off the UI thread; a page can be zoomed in place (a two-finger pinch,
// or the wheel with Ctrl held), and springs back when the fingers or Ctrl are released. A click gives it
// the keys: the arrows, Page Up and Down, space, Home and End move through the pages, and Ctrl with
// plus, minus and 0 zooms the page in sight until Ctrl+0, Escape or a scroll.
class SourcePageList final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SourcePageList)
public:
    SourcePageList(PageImageCache *cache, QWidget *parent = nullptr);
    ~SourcePageList() override;

    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 4.0;

    void setFile(const std::optional<FileEntity> &file);
    // Fixes the item height and starts at `startOffset`.
    void setItemExtent(int extent, int startOffset = 0);
    int itemExtent() const { return m_itemExtent; }
    int pageCount() const;
    // The address of page `page`'s image.
    QString pageUrl(int page) const;
    // The first and last pages (1-based) whose items show; {0, -1} when none.
    std::pair<int, int> visiblePages() const;
    // The rectangle of page `page`'s item, and of its image area, in viewport coordinates.
    QRect itemRect(int page) const;
    QRect imageRect(int page) const;
    // The page whose item lies under `pos` (viewport coordinates), or 0.
    int pageAt(QPointF pos) const;
    // Page `page` is drawn from its image scaled to its place (not a stand-in).
    bool isPageDrawn(int page) const;
    // The stand-in of a loading page is animating.
    bool isLoadingAnimated() const;
    // The page zoomed in place (0: none) and its zoom.
    int zoomedPage() const { return m_zoomPage; }
    double inPlaceZoom() const { return m_zoom; }

Q_SIGNALS:
    void pageClicked(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ScaledPage {
        QString url;
        QImage image;
    };

    void updateRange();
    void requestVisible();
    void imageChanged(const QString &url);
    void cacheCleared();
    void updateSpinner();
    // The page shows the loading ring: its image is on its way, or being scaled for the first time.
    bool showsStandIn(int page) const;
    QRect fittedRect(int page, QSize imageSize) const;
    void scaleLater(int page, const QString &url, const QImage &image, QSize size);
    void scaled(int page, const QString &url, QImage image);
    static QCoro::Task<> scaleInBackground(QPointer<SourcePageList> self, int page, QString url, QImage image,
                                           QSize size);
    void zoomAt(QPointF pos, double factor);
    void springBack();
    void endZoom();

    PageImageCache *m_cache;
    std::optional<FileEntity> m_file;
    int m_itemExtent = 0;
    // Images of the pages in view and next to it, scaled to their place; dropped once they leave.
    QHash<int, ScaledPage> m_scaled;
    // Pages with a scaling under way.
    QSet<int> m_scaling;
    // Pages this list has asked the cache for: a failure it has not seen yet is tried again.
    QSet<int> m_asked;
    QVariantAnimation *m_spinner;
    qreal m_phase = 0;
    int m_zoomPage = 0;
    double m_zoom = 1.0;
    QPointF m_zoomAnchor;
    QVariantAnimation *m_springBack;
    bool m_watchingKeys = false;
    // The zoom came from the wheel with Ctrl held: letting Ctrl go springs it back. Not for a zoom from
    // Ctrl with plus or minus, which stays.
    bool m_zoomByKeys = false;
};

} // namespace vesparo
