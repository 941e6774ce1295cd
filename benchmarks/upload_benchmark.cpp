// One file uploaded from disk to a running service through the real pipeline: the 1 MiB range reader,
// the uploader core, the gateway and its HTTP client. Prints one line with the time the parts took, the
// whole upload's time, and the process's memory before and at its peak during the upload. Run by
// benchmarks/upload_benchmark.sh beside curl sending the same parts; not part of the tests.
//     upload_benchmark --service http://127.0.0.1:8791 --file /tmp/upload-1g.bin
#include "core/app_config.h"
#include "data/datasources/local/file_range_reader.h"
#include "data/datasources/local/secure_storage_provider.h"
#include "data/datasources/local/secure_store.h"
#include "data/datasources/local/shared_preferences_provider.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/repositories/file_upload_repository.h"
#include "data/services/dio_service.h"
#include "data/services/log_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Holds the secrets of this run's sign-in in one hash, so nothing of the session outlasts the
// process. No method suspends.
class MemoryStore final : public vesparo::SecureStore {
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        const auto it = m_entries.constFind(key);
        // Only an absent key reads as nullopt; an empty value that was stored comes back as an
        // empty array.
        co_return it == m_entries.cend() ? std::nullopt : std::optional(*it);
    }
    QCoro::Task<> write(QString key, QByteArray value) override
    {
        m_entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_entries.remove(key);
        co_return;
    }

private:
    QHash<QString, QByteArray> m_entries;
};

// A value of /proc/self/status, in KiB.
qint64 statusKb(const QByteArray &key)
{
    QFile status(u"/proc/self/status"_s);
    // A failed read is -1, which no real size can be.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon makes the whole key match, not just its beginning. For key VmHWM and a line
        // holding "VmHWM:", a tab and "51200 kB", the first 6 characters go, trimming leaves
        // "51200 kB", and the first word gives 51200.
        if (line.startsWith(QByteArray(key + ':')))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Makes the peak resident size start again from the current one (Linux: "5" into clear_refs).
void resetPeak()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    // The write is buffered and reaches the kernel when refs closes on return, so the reset is
    // done before the caller starts its timer. If the file cannot be opened, the old peak stays
    // and the growth also counts what came before the upload.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// main fills this by position, so the order of the fields must match the order of the values
// there. An empty folder means the signed-in user's own root.
struct Options {
    QString file;
    QString folder;
    QString phone;
    QString code;
};

// The options are taken by value because the coroutine suspends many times and needs its own copy.
// The result is 0 only when the upload has reported a done row, otherwise 1.
QCoro::Task<int> run(Options options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    auto log = std::make_shared<vesparo::LogService>();
    auto clock = vesparo::Clock::system();
    // The settings file lives in a directory that is removed when this coroutine ends, so no run
    // sees the preferences of an earlier one. It is declared first and so outlives the objects
    // below.
    QTemporaryDir dir;
    auto preferences = std::make_shared<vesparo::SharedPreferencesProvider>(
        std::make_unique<QSettings>(dir.filePath(u"prefs.ini"_s), QSettings::IniFormat), log, clock);
    auto firebase = std::make_shared<vesparo::FirebaseProvider>(
        std::make_shared<vesparo::SecureStorageProvider>(std::make_shared<MemoryStore>()), preferences, log,
        vesparo::IdentitySettings::fromConfig(vesparo::AppConfig::instance()), clock);
    co_await firebase->init();
    auto dio = std::make_shared<vesparo::DioService>(log, clock);
    dio->initDios(firebase, vesparo::DioSettings::fromConfig(vesparo::AppConfig::instance()));
    auto api = std::make_shared<vesparo::ApiProviderImpl>(
        dio, vesparo::ApiSettings::fromConfig(vesparo::AppConfig::instance()), clock);

    // The handle returned here belongs to this request for a code, and the sign-in needs both.
    const QString handle = co_await firebase->sendPhoneVerificationCode(options.phone);
    const auto session = co_await firebase->signInWithPhoneNumberRest(options.code, handle);
    if (!session) {
        err << "sign-in failed" << Qt::endl;
        co_return 1;
    }
    const QString folder = options.folder.isEmpty() ? session->localId : options.folder;

    auto repository = std::make_shared<vesparo::FileUploadRepository>(api, firebase, log, clock);
    vesparo::PickedFile file = vesparo::FileRangeReader::pickedFile(options.file);
    const auto opened = co_await repository->acquireUploadId(file.name);
    // The answer and its two fields are each optional, and all three are dereferenced further
    // down.
    if (!opened || !opened->uploadId || !opened->uploadPath) {
        err << "no upload id" << Qt::endl;
        co_return 1;
    }

    QElapsedTimer timer;
    // -1 means the matching row has not come.
    qint64 partsMs = -1;
    qint64 totalMs = -1;
    bool failed = false;
    // Each uploading row overwrites partsMs, so the last one stands: rows at 100, 900 and 4000 ms
    // leave 4000, and a done row at 4600 sets totalMs. The callback refers to locals of this
    // coroutine, which stay alive while the upload is awaited.
    auto channel =
        std::make_shared<vesparo::UploadProgressChannel>([&](const vesparo::FileUploadEntity &row) {
            // The last uploading row comes once every part is stored, before the pause and the completion.
            if (row.status == vesparo::FileUploadStatus::uploading)
                partsMs = timer.elapsed();
            if (row.status == vesparo::FileUploadStatus::done)
                totalMs = timer.elapsed();
            if (row.status == vesparo::FileUploadStatus::error) {
                // The awaited upload gives no result that is used here, so this flag is how a
                // failure reaches the exit code.
                failed = true;
                err << "upload failed: " << vesparo::LogService::describe(row.error) << Qt::endl;
            }
        });

    // Sampled right before the reset, so that the baseline and the restarted peak begin from about
    // the same size and their difference is the upload's own growth.
    const qint64 rssBefore = statusKb("VmRSS");
    resetPeak();
    timer.start();
    // Read now, since the file is moved into the upload below.
    const qint64 size = file.size;
    co_await repository->multipartUpload(QDateTime::currentDateTime(), std::move(file), channel, folder,
                                         *opened->uploadId, *opened->uploadPath);
    const qint64 peak = statusKb("VmHWM");
    // An upload that ends without a done row counts as failed, even when no error row came.
    if (failed || totalMs < 0)
        co_return 1;
    out << "bytes=" << size << " parts_ms=" << partsMs << " total_ms=" << totalMs
        << " rss_before_kb=" << rssBefore << " peak_kb=" << peak << " growth_kb=" << (peak - rssBefore)
        << " upload_id=" << *opened->uploadId << Qt::endl;
    co_return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({u"service"_s, u"The service's root address."_s, u"url"_s});
    parser.addOption({u"file"_s, u"The file to upload."_s, u"path"_s});
    parser.addOption({u"folder"_s, u"The receiving folder (default: the user's own root)."_s, u"id"_s});
    parser.addOption({u"phone"_s, u"The account's number."_s, u"phone"_s, u"+15555550100"_s});
    parser.addOption({u"code"_s, u"Its SMS code."_s, u"code"_s, u"123456"_s});
    parser.process(app);
    vesparo::AppConfig config;
    config.pointAtService(parser.value(u"service"_s));
    // Set before the loop starts, because run builds its services from the shared instance.
    vesparo::AppConfig::setInstance(config);

    const Options options{parser.value(u"file"_s), parser.value(u"folder"_s), parser.value(u"phone"_s),
                          parser.value(u"code"_s)};
    // Stays 1 until run has returned a result.
    int rc = 1;
    // The lambda captures nothing: the options are moved into the coroutine and the result is a
    // reference to rc, which lives until main returns.
    auto runner = [](Options o, int &result) -> QCoro::Task<> {
        result = co_await run(std::move(o));
        QCoreApplication::exit(result);
    };
    // Started from inside the loop, since a call to exit before exec would have no effect.
    QTimer::singleShot(0, &app, [&] { runner(options, rc); });
    return QCoreApplication::exec() == 0 ? rc : 1;
}
