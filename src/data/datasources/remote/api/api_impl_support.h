#pragma once

#include "core/json.h"
#include "core/message_error.h"
#include "data/datasources/remote/api/api_path.h"
#include "data/services/dio_service.h"

#include <QJsonObject>
#include <QJsonValue>

// What the gateway's feature files share: path pieces and the reading of replies. Included by those
// files only.
namespace vesparo::api_impl {

using namespace Qt::StringLiterals;

inline constexpr auto kApi = DioClientType::apiDio;
inline constexpr auto kApiNoJwt = DioClientType::apiDioNoJwt;
inline constexpr auto kExternal = DioClientType::externalDioNoJwt;
inline constexpr auto kGoApi = DioClientType::goApiDio;

inline QString seg(const QString &value) { return ApiPath::segment(value); }

// "users/{user id}", the start of every user-scoped path.
inline QString users(const QString &userId) { return u"users/"_s + seg(userId); }

// A reply that is read must be one JSON object; anything else is a type error named after the operation.
inline QJsonObject asObject(const QJsonValue &reply, const char *operation)
{
    if (!reply.isObject())
        throw JsonTypeError(QString::fromLatin1(operation), "an object", reply);
    return reply.toObject();
}

template <typename R> R parse(const QJsonValue &reply, const char *operation)
{
    return R::fromMap(asObject(reply, operation));
}

// The "failed" rule: the service reports some refusals with status 200 and "status": "failed".
inline void throwIfFailed(const QJsonObject &reply, const QString &text)
{
    if (json::optString(reply, u"status"_s) == u"failed"_s)
        throw MessageError(text);
}

template <typename R>
R parseUnlessFailed(const QJsonValue &reply, const char *operation, const QString &failedText)
{
    const QJsonObject map = asObject(reply, operation);
    throwIfFailed(map, failedText);
    return R::fromMap(map);
}

} // namespace vesparo::api_impl
