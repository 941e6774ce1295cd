/*
 * Keeps small application values, such as profile id, sign-out mark, pop-up time and campaign
 * data, in one QSettings object. Optional text is read through `text`, which tells an absent key
 * from a stored one, and the campaign texts are written through `setText`, which skips blanks. The
 * five campaign values share one timestamp: `setUtmParameters` renews it and `getUtmParameters`
 * checks its age before returning anything. Times are stored as ISO 8601 text and "now" comes from
 * the injected clock. The coroutine setters do their work without suspending, so the loaded copy
 * has changed by the time the call returns.
 */
#include "data/datasources/local/shared_preferences_provider.h"

#include "core/iso8601.h"
#include "data/services/log_service.h"

#include <QSettings>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// These strings are the names on disk: renaming one makes values saved under the old name read as
// absent.
const QString kLocalProfileId = u"LocalProfileId"_s;
const QString kMutedBuild = u"MutedUpdateNotificationBuildNumber"_s;
const QString kNextReferralPopupTime = u"NextReferralPopupTime"_s;
const QString kUtmSource = u"UtmSource"_s;
const QString kUtmMedium = u"UtmMedium"_s;
const QString kUtmCampaign = u"UtmCampaign"_s;
const QString kUtmTerm = u"UtmTerm"_s;
const QString kUtmContent = u"UtmContent"_s;
const QString kUtmTimestamp = u"UtmTimestamp"_s;
const QString kSignedOut = u"SignedOut"_s;

// 2,592,000 seconds, the unit that `addSecs` takes.
constexpr qint64 kReferralPopupPauseSeconds = 30LL * 24 * 60 * 60;
// Compared with ">", so a timestamp 90 whole days old still counts.
constexpr qint64 kUtmLifetimeDays = 90;

// The stored key of each campaign value, in the map's order.
const QList<std::pair<QString, QString>> &utmStoreKeys()
{
    // Both `setUtmParameters` and `getUtmParameters` walk this list, so a campaign value without a
    // pair here is neither saved nor returned by them, even if it has its own getter and setter.
    static const QList<std::pair<QString, QString>> keys{{u"utm_source"_s, kUtmSource},
                                                         {u"utm_medium"_s, kUtmMedium},
                                                         {u"utm_campaign"_s, kUtmCampaign},
                                                         {u"utm_term"_s, kUtmTerm},
                                                         {u"utm_content"_s, kUtmContent}};
    return keys;
}
} // namespace

// A default QSettings finds its location from the application's organization and application
// names, so these must be set on QCoreApplication before this runs.
SharedPreferencesProvider::SharedPreferencesProvider(std::shared_ptr<LogService> log)
    : SharedPreferencesProvider(std::make_unique<QSettings>(), std::move(log), Clock::system())
{}

// Takes sole ownership of the settings and shares the log and the clock. Settings and clock must
// not be null either, as the methods dereference them directly.
SharedPreferencesProvider::SharedPreferencesProvider(std::unique_ptr<QSettings> settings,
                                                     std::shared_ptr<LogService> log,
                                                     std::shared_ptr<Clock> clock)
    : m_settings(std::move(settings))
    , m_log(std::move(log))
    , m_clock(std::move(clock))
{
    // Tests the member, because the parameter of nearly the same name has been moved from and is
    // empty by now.
    if (!m_log)
        throw std::invalid_argument("SharedPreferencesProvider needs the log");
}

// Defined here, where QSettings is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
SharedPreferencesProvider::~SharedPreferencesProvider() = default;

std::optional<QString> SharedPreferencesProvider::text(const QString &key) const
{
    // An invalid QVariant means the key does not exist. A key stored with an empty string is valid
    // and comes back as a present, empty text.
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SharedPreferencesProvider::setText(const QString &key, const std::optional<QString> &value)
{
    // A blank value leaves the stored one in place rather than removing it: with "google" stored,
    // passing nullopt or "" still reads back "google".
    if (value && !value->isEmpty())
        m_settings->setValue(key, *value);
}

QCoro::Task<> SharedPreferencesProvider::setLocalProfileId(QString profileId)
{
    // Written directly and not through `setText`, so an empty id is stored too and replaces the
    // earlier one.
    m_settings->setValue(kLocalProfileId, profileId);
    co_return;
}

std::optional<QString> SharedPreferencesProvider::getLocalProfileId() const { return text(kLocalProfileId); }

QCoro::Task<> SharedPreferencesProvider::removeLocalProfileId()
{
    m_settings->remove(kLocalProfileId);
    co_return;
}

QCoro::Task<> SharedPreferencesProvider::setMutedUpdateNotificationBuildNumber(qint64 buildNumber)
{
    m_settings->setValue(kMutedBuild, buildNumber);
    co_return;
}

qint64 SharedPreferencesProvider::mutedUpdateNotificationBuildNumber() const
{
    // Text that is not a number also converts to 0, so it reads the same as an absent key.
    return m_settings->value(kMutedBuild, 0).toLongLong();
}

QCoro::Task<> SharedPreferencesProvider::reload()
{
    // `sync` works both ways: unsaved changes go out to disk, and changes made there by others
    // come in.
    m_settings->sync();
    co_return;
}

void SharedPreferencesProvider::markSignedOut()
{
    m_settings->setValue(kSignedOut, true);
    // Written through at once: the mark guards a sign-out that may end with the program.
    m_settings->sync();
    // `setValue` reports nothing, so a failed write shows only in the status after `sync`. When
    // this throws, the mark is still set in the loaded copy and `isMarkedSignedOut` keeps
    // returning true for this run.
    if (m_settings->status() != QSettings::NoError)
        throw std::runtime_error("the preferences file cannot be written");
}

// An absent key gives an invalid QVariant, which converts to false.
bool SharedPreferencesProvider::isMarkedSignedOut() const { return m_settings->value(kSignedOut).toBool(); }

void SharedPreferencesProvider::clearSignedOutMark()
{
    m_settings->remove(kSignedOut);
    // Written through as well, so that the next start does not find a stale mark after a new
    // sign-in.
    m_settings->sync();
}

QCoro::Task<> SharedPreferencesProvider::setNextReferralPopupTime()
{
    // Set on 1 January at 09:00, the stored time is 31 January at 09:00. Each call replaces the
    // earlier time and counts from now, not from the old value.
    m_settings->setValue(kNextReferralPopupTime,
                         iso8601::toLocalString(m_clock->now().addSecs(kReferralPopupPauseSeconds)));
    co_return;
}

// The time is returned even when it has already passed; comparing it with the present is left to
// the caller.
std::optional<QDateTime> SharedPreferencesProvider::getNextReferralPopupTime() const
{
    const auto stored = text(kNextReferralPopupTime);
    if (!stored)
        return std::nullopt;
    auto parsed = iso8601::parse(*stored);
    if (!parsed) {
        // Only this program writes the key; a damaged value must not stop the start, so the pop-up is due.
        m_log->infoLog(u"Unreadable NextReferralPopupTime, treated as absent: "_s + *stored);
    }
    return parsed;
}

QCoro::Task<> SharedPreferencesProvider::setUtmParameters(UtmParameters parameters)
{
    // A key missing from `parameters` gives nullopt, which `setText` skips, and entries under keys
    // outside the list are ignored.
    for (const auto &[mapKey, storeKey] : utmStoreKeys())
        setText(storeKey, parameters.value(mapKey));
    co_await setUtmTimestamp(m_clock->now());
}

UtmParameters SharedPreferencesProvider::getUtmParameters() const
{
    const auto timestamp = getUtmTimestamp();
    if (!timestamp)
        return {};
    // Division drops the started day: 90 days and 23 hours give 90 and the values are kept, while
    // 91 full days give 91 and they expire. A timestamp ahead of the clock gives zero or less and
    // counts as fresh.
    const qint64 days = timestamp->secsTo(m_clock->now()) / (24 * 60 * 60);
    // Expired values are only withheld; they stay in the store until overwritten.
    if (days > kUtmLifetimeDays)
        return {};
    UtmParameters out;
    for (const auto &[mapKey, storeKey] : utmStoreKeys()) {
        // Absent keys are left out of the result instead of being added with an empty value, so
        // `isEmpty` on it is true when nothing is stored.
        if (auto value = text(storeKey))
            out.set(mapKey, value);
    }
    return out;
}

// The single getters do not look at the timestamp, so they still return a value that
// `getUtmParameters` withholds as expired.
std::optional<QString> SharedPreferencesProvider::getUtmSource() const { return text(kUtmSource); }
std::optional<QString> SharedPreferencesProvider::getUtmMedium() const { return text(kUtmMedium); }
std::optional<QString> SharedPreferencesProvider::getUtmCampaign() const { return text(kUtmCampaign); }
std::optional<QString> SharedPreferencesProvider::getUtmTerm() const { return text(kUtmTerm); }
std::optional<QString> SharedPreferencesProvider::getUtmContent() const { return text(kUtmContent); }

std::optional<QDateTime> SharedPreferencesProvider::getUtmTimestamp() const
{
    const auto stored = text(kUtmTimestamp);
    // An unreadable text gives nullopt without a log entry, and `getUtmParameters` then returns
    // nothing.
    return stored ? iso8601::parse(*stored) : std::nullopt;
}

// The single setters leave the timestamp alone. Without a stored one, `getUtmParameters` does not
// return the value until `setUtmTimestamp` or `setUtmParameters` has run.
QCoro::Task<> SharedPreferencesProvider::setUtmSource(std::optional<QString> value)
{
    setText(kUtmSource, value);
    co_return;
}

QCoro::Task<> SharedPreferencesProvider::setUtmMedium(std::optional<QString> value)
{
    setText(kUtmMedium, value);
    co_return;
}

QCoro::Task<> SharedPreferencesProvider::setUtmCampaign(std::optional<QString> value)
{
    setText(kUtmCampaign, value);
    co_return;
}

QCoro::Task<> SharedPreferencesProvider::setUtmTerm(std::optional<QString> value)
{
    setText(kUtmTerm, value);
    co_return;
}

QCoro::Task<> SharedPreferencesProvider::setUtmContent(std::optional<QString> value)
{
    setText(kUtmContent, value);
    co_return;
}

QCoro::Task<> SharedPreferencesProvider::setUtmTimestamp(QDateTime timestamp)
{
    // This restarts the lifetime of all five values together, as they have no ages of their own.
    m_settings->setValue(kUtmTimestamp, iso8601::toLocalString(timestamp));
    co_return;
}

} // namespace vesparo
