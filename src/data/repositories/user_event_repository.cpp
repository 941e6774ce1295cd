/*
 * Records a usage event in two places that receive different forms of it. The page address is
 * first reduced to an origin and a path; then the event is logged locally with its data flattened
 * to text, and only after that is a request started for events that are not anonymous. The service
 * gets the data as it was passed in, not the flattened text.
 */
#include "data/repositories/user_event_repository.h"

#include "data/datasources/remote/api/account_api.h"
#include "data/datasources/remote/firebase/firebase_provider.h"
#include "data/models/request/record_user_event_request/record_user_event_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The local log's form of a value: a list's elements joined by ",", anything else as text.
QString logText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers print without a decimal part, so 3.0 gives "3"; others keep up to 15
        // significant digits, so 0.25 gives "0.25".
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    case QJsonValue::Array: {
        QStringList parts;
        // The recursion flattens nested lists: [1,[2,3]] yields the parts "1" and "2,3", joined as
        // "1,2,3".
        for (const auto &item : value.toArray())
            parts << logText(item);
        return parts.join(u',');
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return u"null"_s;
    }
}

// Fire and forget: a failed post is neither retried nor shown.
QCoro::Task<> post(std::shared_ptr<AccountApi> api, RecordUserEventRequest request)
{
    // Nobody awaits this task, so no caller could handle an exception from it. The client and the
    // request are taken by value and so live in the coroutine's own frame after the caller has
    // returned.
    try {
        co_await api->recordUserEvent(std::move(request));
    } catch (...) {
    }
}

} // namespace

UserEventRepository::UserEventRepository(std::shared_ptr<AccountApi> api,
                                         std::shared_ptr<FirebaseProvider> identity)
    : m_api(std::move(api))
    , m_identity(std::move(identity))
{}

UserEventPlace UserEventRepository::placeOf(const QString &url)
{
    // Strict mode rejects a malformed address instead of repairing it. An empty address is invalid
    // too and ends up as "/".
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid())
        return {QString(), u"/"_s};
    QString path = address.fragment(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = address.path(QUrl::FullyEncoded);
    // The query is appended even when the path came from the fragment: "/?x=1#/cases" gives
    // "/cases?x=1". A "?" inside the fragment is already part of it.
    if (address.hasQuery())
        path += u'?' + address.query(QUrl::FullyEncoded);
    return {kOrigin.toString(), path};
}

QCoro::Task<> UserEventRepository::recordUserEvent(QString eventName, QString url, bool anonymous,
                                                   std::optional<JsonMap> data)
{
    const auto place = placeOf(url);
    JsonMap local{{u"origin"_s, place.origin}, {u"path"_s, place.path}};
    if (data) {
        for (const auto &[key, value] : data->entries())
            local.insert(key, logText(value.toQJson()));
    }
    m_identity->logEvent(eventName + u' ' + QString::fromUtf8(local.toJson()));

    if (!anonymous) {
        RecordUserEventRequest request{eventName, place.origin, place.path, data};
        post(m_api, std::move(request));
    }
    co_return;
}

} // namespace vesparo
