#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

// Fetches the bytes at an absolute address and calls `done` once, with the body or nothing on failure.
using PageImageFetcher =
    std::function<void(const QString &url, std::function<void(std::optional<QByteArray>)> done)>;

// The page images of source files: fetched through the HTTP layer, decoded off the raw bytes, and kept in
// a cache bounded by bytes, so memory does not grow with the number of pages a user scrolls past.
// Requests wait in a queue with a few fetches at a time; a request that is no longer wanted leaves the
// queue before its fetch starts, and a reply whose page was scrolled away is still cached but not shown.
class PageImageCache final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageImageCache)
public:
    static constexpr qsizetype kDefaultCapBytes = 48 * 1024 * 1024;
    static constexpr int kMaxInFlight = 4;
    // The most bytes one page image may have on the wire.
    static constexpr qsizetype kMaxImageBytes = 16 * 1024 * 1024;

    explicit PageImageCache(PageImageFetcher fetcher = {}, qsizetype capBytes = kDefaultCapBytes,
                            QObject *parent = nullptr);
    ~PageImageCache() override;

    // The one cache of the application's viewers.
    static PageImageCache *shared();
    // Replaces the shared cache's fetcher (tests); an empty one restores the HTTP layer.
    static void setSharedFetcher(PageImageFetcher fetcher);

    enum class Status { missing, loading, ready, failed };
    Status status(const QString &url) const;
    // The cached image, or a null one.
    QImage image(const QString &url) const;
    // Queues a fetch unless the image is cached, loading or already failed. Only http and https
    // addresses are fetched; any other fails at once.
    void request(const QString &url);
    // Drops queued requests outside `urls` (pages scrolled away) before their fetch starts.
    void keepOnly(const QSet<QString> &urls);
    // Forgets failures, so that a new viewer tries again.
    void clearFailures() { m_failed.clear(); }

    qsizetype costBytes() const { return m_images.totalCost(); }
    qsizetype capBytes() const { return m_images.maxCost(); }
    int inFlight() const { return int(m_inFlight.size()); }
    int queued() const { return int(m_queue.size()); }
    // Every address handed to the fetcher, in order (for tests and figures).
    const QStringList &fetched() const { return m_fetched; }

    static bool isFetchableUrl(const QString &url);

Q_SIGNALS:
    void changed(const QString &url);

private:
    void pump();
    void finish(const QString &url, std::optional<QByteArray> bytes);

    PageImageFetcher m_fetcher;
    QCache<QString, QImage> m_images;
    std::deque<QString> m_queue;
    QSet<QString> m_inFlight;
    QSet<QString> m_failed;
    QStringList m_fetched;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vesparo
