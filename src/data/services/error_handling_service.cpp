/*
 * Sorts caught exceptions by type and gives each a text for the user. `getErrorMsg` handles HTTP
 * failures through `dioErrorMsg`, takes the own text of a `MessageError` and has one fixed text
 * for the rest. `handleError` first decides whether the type deserves a dialog, then asks
 * `getErrorMsg` for its text. Since a `std::exception_ptr` cannot be inspected, each method
 * rethrows it and lets the handlers tell the type.
 */
#include "data/services/error_handling_service.h"

#include "core/message_error.h"
#include "data/datasources/remote/firebase/session_expired_error.h"
#include "data/services/dio_exception.h"
#include "data/services/request_log_format.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QString kUnexpected = u"An unexpected error occurred"_s;

QString replyText(const std::optional<DioResponse> &response)
{
    // The reason phrase wins over the body, so the body matters only for replies without one.
    if (response && !response->statusMessage.isEmpty())
        return response->statusMessage;
    if (!response || response->data.isNull() || response->data.isUndefined())
        return u"Received invalid status code"_s;
    const QJsonValue &data = response->data;
    if (!data.isObject())
        return kUnexpected;
    const QJsonObject body = data.toObject();
    // The first key with a non-null value decides: {"detail": null, "message": "Busy"} gives
    // "Busy". If that value is no string, the general text is used and later keys are not tried.
    for (const auto &key : {u"detail"_s, u"message"_s, u"error"_s}) {
        const QJsonValue value = body.value(key);
        if (value.isUndefined() || value.isNull())
            continue;
        return value.isString() ? value.toString() : kUnexpected;
    }
    // None of the three: the body itself, in its plain text form and its own key order.
    return RequestLogFormat::plainText(response->rawBody);
}

} // namespace

QString ErrorHandlingService::dioErrorMsg(const DioException &error)
{
    QString text;
    switch (error.type()) {
    case DioExceptionType::connectionTimeout:
        text = u"Connection timeout with server"_s;
        break;
    case DioExceptionType::sendTimeout:
        text = u"Send timeout in connection with server"_s;
        break;
    case DioExceptionType::receiveTimeout:
        text = u"Receive timeout in connection with server"_s;
        break;
    case DioExceptionType::badCertificate:
    case DioExceptionType::badResponse:
        text = replyText(error.response());
        break;
    case DioExceptionType::cancel:
        text = u"Request to server was cancelled"_s;
        break;
    case DioExceptionType::connectionError:
        text = u"Connection to server failed due to internet connection"_s;
        break;
    case DioExceptionType::unknown:
        text = u"Unexpected error occurred"_s;
        break;
    }
    // A known status goes in front, as in "404 Not Found"; a failure without a reply keeps the
    // bare text.
    if (error.response() && error.response()->statusCode != 0)
        return QString::number(error.response()->statusCode) + u' ' + text;
    return text;
}

QString ErrorHandlingService::getErrorMsg(const std::exception_ptr &error) const
{
    if (!error)
        return u"Unknown Error"_s;
    try {
        std::rethrow_exception(error);
    } catch (const DioException &e) {
        return dioErrorMsg(e);
    } catch (const MessageError &e) {
        return e.text();
    } catch (...) {
    }
    return u"Unknown Error"_s;
}

// `handleError` does not ask this itself, so checking first is up to its caller.
bool ErrorHandlingService::isRefusedSession(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SessionExpiredError &) {
        return true;
    } catch (...) {
    }
    return false;
}

void ErrorHandlingService::handleError(const std::exception_ptr &error) const
{
    if (!error)
        return;
    bool shown = false;
    try {
        std::rethrow_exception(error);
    } catch (const DioException &) {
        shown = true;
    } catch (const MessageError &) {
        shown = true;
    } catch (...) {
    }
    if (!shown)
        return;
    // Locking keeps the presenter alive for the length of the call; with none installed the error
    // is dropped silently.
    if (auto presenter = m_presenter.lock())
        presenter->showError(getErrorMsg(error));
}

} // namespace vesparo
