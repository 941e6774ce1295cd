/*
 * Fetches, decodes and caches page images by address. A request goes into a queue, pump hands it
 * to the fetcher, finish passes the bytes to a worker thread for decoding, and decoded stores the
 * image or records a failure. An address moves through the queue, in-flight and decoding
 * collections in turn, and status is read from them. Replies come back later, so each carries the
 * generation it started in and is dropped once clear has moved that on.
 */
#include "presentation/components/source_file_viewer/page_image_cache.h"

#include "core/external_url.h"
#include "domain/sources/page_image_source.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

std::shared_ptr<PageImageSource> &installedSource()
{
    static std::shared_ptr<PageImageSource> source;
    return source;
}

// Holds the source for the whole fetch, so that replacing it meanwhile frees nothing in use.
QCoro::Task<> fetchFrom(std::shared_ptr<PageImageSource> source, QString url,
                        std::function<void(std::optional<QByteArray>)> done)
{
    std::optional<QByteArray> body;
    try {
        // A source that throws counts as a failed fetch. The callback runs after the try block, so
        // it is reached on both paths and its own exceptions are not taken for the source's.
        body = co_await source->fetch(std::move(url));
    } catch (...) {
        body.reset();
    }
    done(std::move(body));
}

// Asks the source installed at the time of each fetch; without one every fetch fails.
PageImageFetcher installedSourceFetcher()
{
    return [](const QString &url, std::function<void(std::optional<QByteArray>)> done) {
        if (auto source = installedSource())
            fetchFrom(std::move(source), url, std::move(done));
        else
            done(std::nullopt);
    };
}

PageImageCache *&sharedInstance()
{
    static PageImageCache *instance = nullptr;
    return instance;
}

} // namespace

PageImageCache::PageImageCache(PageImageFetcher fetcher, qsizetype capBytes, QObject *parent)
    : QObject(parent)
    , m_fetcher(fetcher ? std::move(fetcher) : installedSourceFetcher())
{
    m_images.setMaxCost(capBytes);
}

PageImageCache::~PageImageCache() { *m_alive = false; }

PageImageCache *PageImageCache::shared()
{
    auto *&instance = sharedInstance();
    if (!instance)
        instance = new PageImageCache({}, kDefaultCapBytes, qApp);
    return instance;
}

void PageImageCache::setSharedSource(std::shared_ptr<PageImageSource> source)
{
    installedSource() = std::move(source);
    // The source goes with the application object, as the shared cache does: its network objects never
    // outlive the event loop they were made for.
    static QPointer<QObject> guard;
    if (!guard && qApp) {
        guard = new QObject(qApp);
        QObject::connect(guard, &QObject::destroyed, [] { installedSource().reset(); });
    }
}

void PageImageCache::setSharedFetcher(PageImageFetcher fetcher)
{
    auto *&instance = sharedInstance();
    // The old cache goes with its images and failures, so a pointer taken earlier from shared()
    // must not be used after this call.
    delete instance;
    instance = new PageImageCache(std::move(fetcher), kDefaultCapBytes, qApp);
}

bool PageImageCache::isFetchableUrl(const QString &url) { return isWebUrl(QUrl(url, QUrl::StrictMode)); }

PageImageCache::Status PageImageCache::status(const QString &url) const
{
    if (m_images.contains(url))
        return Status::ready;
    if (m_failed.contains(url))
        return Status::failed;
    if (m_inFlight.contains(url) || m_decoding.contains(url) ||
        std::find(m_queue.begin(), m_queue.end(), url) != m_queue.end())
        return Status::loading;
    return Status::missing;
}

QImage PageImageCache::image(const QString &url) const
{
    // Looking an image up also marks it as recently used, so pages still being drawn are evicted
    // last.
    const QImage *cached = m_images.object(url);
    return cached ? *cached : QImage();
}

void PageImageCache::request(const QString &url)
{
    // An evicted image is missing again and may be fetched anew; in every other state a repeated
    // request does nothing.
    if (status(url) != Status::missing)
        return;
    if (!isFetchableUrl(url)) {
        m_failed.insert(url);
        Q_EMIT changed(url);
        return;
    }
    m_queue.push_back(url);
    pump();
}

void PageImageCache::retry(const QString &url)
{
    if (!m_failed.remove(url))
        return;
    // Listeners see the address as missing here. One that requests it from its slot has already
    // queued it, and the call below then does nothing.
    Q_EMIT changed(url);
    request(url);
}

void PageImageCache::keepOnly(const QSet<QString> &urls)
{
    // Fetches already handed out are left to finish, and their images are still cached.
    std::erase_if(m_queue, [&urls](const QString &url) { return !urls.contains(url); });
}

void PageImageCache::clear()
{
    ++m_generation;
    m_images.clear();
    m_queue.clear();
    m_inFlight.clear();
    m_decoding.clear();
    m_failed.clear();
    m_fetched.clear();
    Q_EMIT cleared();
}

void PageImageCache::pump()
{
    while (!m_queue.empty() && m_inFlight.size() < kMaxInFlight) {
        const QString url = m_queue.front();
        m_queue.pop_front();
        // Marked before the fetcher runs, because the fetcher may answer at once: finish then
        // frees the slot inside this call. With six requests and four slots, two wait until finish
        // calls pump again.
        m_inFlight.insert(url);
        m_fetched.append(url);
        std::weak_ptr<bool> alive = m_alive;
        const quint64 generation = m_generation;
        m_fetcher(url, [this, alive, url, generation](std::optional<QByteArray> bytes) {
            if (alive.lock() && generation == m_generation)
                finish(url, std::move(bytes));
        });
    }
}

QImage PageImageCache::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxImageBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A small file may claim a huge picture: refuse what would not fit the whole cache.
    const QSize size = reader.size();
    // Four bytes a pixel, multiplied in 64 bits so that huge claimed sizes cannot overflow: 4096 x
    // 3072 comes to exactly the 48 MiB limit and passes. A format that does not tell its size
    // beforehand goes on to be read.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kDefaultCapBytes)
        return {};
    return reader.read();
}

void PageImageCache::finish(const QString &url, std::optional<QByteArray> bytes)
{
    m_inFlight.remove(url);
    if (!bytes || bytes->isEmpty() || bytes->size() > kMaxImageBytes) {
        m_failed.insert(url);
        Q_EMIT changed(url);
    } else {
        // Decoding a page takes milliseconds: it runs on a worker, and the next fetch starts meanwhile.
        m_decoding.insert(url);
        decodeInBackground(this, url, std::move(*bytes), m_generation);
    }
    pump();
}

QCoro::Task<> PageImageCache::decodeInBackground(QPointer<PageImageCache> self, QString url, QByteArray bytes,
                                                 quint64 generation)
{
    // QPromise cannot be copied, so the coroutine and the worker's closure share it. The worker
    // holds only the bytes and the promise, not the cache, which may therefore be deleted during a
    // decode.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes)] {
        promise->addResult(decode(bytes));
        promise->finish();
    });
    QImage image = co_await future;
    if (self)
        self->decoded(url, std::move(image), generation);
}

void PageImageCache::decoded(const QString &url, QImage image, quint64 generation)
{
    // The generation is compared first: after a clear the same address may be decoding again, and
    // a stale result must not remove that newer entry.
    if (generation != m_generation || !m_decoding.remove(url))
        return;
    // An image the cache cannot hold would be fetched again and again: it counts as failed.
    if (image.isNull() || image.sizeInBytes() > m_images.maxCost()) {
        m_failed.insert(url);
    } else {
        // Taken before the image is moved from. The cost is in bytes, like the cap: a 1000 x 1400
        // page at 32 bits costs 5,600,000, so the default cap holds eight. The cache owns the new
        // image and deletes it on eviction.
        const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes());
        m_images.insert(url, new QImage(std::move(image)), cost);
    }
    Q_EMIT changed(url);
}

} // namespace vesparo
