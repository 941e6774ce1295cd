#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class PageImageSource;

// Fetches the bytes at an absolute address and calls `done` once, with the body or nothing on failure.
using PageImageFetcher =
    std::function<void(const QString &url, std::function<void(std::optional<QByteArray>)> done)>;

// The page images of source files: fetched from the installed `PageImageSource` (or a fetcher of its
// own), decoded off the UI thread, and kept in a cache bounded by bytes, so memory does not grow with the
// number of pages a user scrolls past. Requests wait in a queue with a few fetches at a time; a request that
// is no longer wanted leaves the queue before its fetch starts, and a reply whose page was scrolled away is
// still cached but not shown. A failure is remembered so that scrolling past a broken page does not hammer
// the service; it is tried again only when asked (`retry`: the failed item's retry, or a viewer that had
// not seen it fail).
class PageImageCache final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageImageCache)
public:
    static constexpr qsizetype kDefaultCapBytes = 48 * 1024 * 1024;
    static constexpr int kMaxInFlight = 4;
    // The most bytes one page image may have on the wire.
    static constexpr qsizetype kMaxImageBytes = 16 * 1024 * 1024;

    // Without a fetcher the cache asks the source installed by `setSharedSource`.
    explicit PageImageCache(PageImageFetcher fetcher = {}, qsizetype capBytes = kDefaultCapBytes,
                            QObject *parent = nullptr);
    ~PageImageCache() override;

    // The one cache of the application's viewers.
    static PageImageCache *shared();
    // Where the caches without a fetcher of their own take page images from; the composition root
    // installs it at start-up. Until then (or with none) every fetch fails.
    static void setSharedSource(std::shared_ptr<PageImageSource> source);
    // Replaces the shared cache's fetcher (tests); an empty one restores the installed source.
    static void setSharedFetcher(PageImageFetcher fetcher);

    enum class Status { missing, loading, ready, failed };
    Status status(const QString &url) const;
    // The cached image, or a null one.
    QImage image(const QString &url) const;
    // Queues a fetch unless the image is cached, loading or already failed. Only http and https
    // addresses are fetched; any other fails at once.
    void request(const QString &url);
    // Forgets a failure of `url` and fetches it again.
    void retry(const QString &url);
    // Drops queued requests outside `urls` (pages scrolled away) before their fetch starts.
    void keepOnly(const QSet<QString> &urls);
    // Forgets every image, failure and waiting request (sign-out: nothing of the last user stays in
    // memory); replies still on their way are dropped when they arrive.
    void clear();

    qsizetype costBytes() const { return m_images.totalCost(); }
    qsizetype capBytes() const { return m_images.maxCost(); }
    int inFlight() const { return int(m_inFlight.size()); }
    int decoding() const { return int(m_decoding.size()); }
    int queued() const { return int(m_queue.size()); }
    // Every address handed to the fetcher, in order (for tests and figures).
    const QStringList &fetched() const { return m_fetched; }

    // The image in `bytes`, or a null one when they hold none (runs on any thread).
    static QImage decode(const QByteArray &bytes);

    static bool isFetchableUrl(const QString &url);

Q_SIGNALS:
    void changed(const QString &url);
    // Everything was forgotten (`clear`): viewers drop their copies.
    void cleared();

private:
    void pump();
    void finish(const QString &url, std::optional<QByteArray> bytes);
    void decoded(const QString &url, QImage image, quint64 generation);
    static QCoro::Task<> decodeInBackground(QPointer<PageImageCache> self, QString url, QByteArray bytes,
                                            quint64 generation);

    PageImageFetcher m_fetcher;
    QCache<QString, QImage> m_images;
    std::deque<QString> m_queue;
    QSet<QString> m_inFlight;
    QSet<QString> m_decoding;
    QSet<QString> m_failed;
    // Moves on at every `clear`, so that a reply or a decode started before it is not stored after it.
    quint64 m_generation = 0;
    QStringList m_fetched;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vesparo
