// The strict reader's entry for reply bodies, and the ordered writer over what it read: every object it
// accepts is written as JSON that reads back as the same object, with keys in the order written.

#include "core/json.h"
#include "fuzz_support.h"

#include <QJsonDocument>

using namespace vesparo;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonObject object;
    try {
        object = json::parseObject(body);
    } catch (const std::exception &) {
        return 0; // refused: not JSON, or not an object
    }
    const JsonMap map = JsonMap::fromQJson(object);
    const QByteArray written = map.toJson();
    QJsonParseError error;
    const QJsonDocument back = QJsonDocument::fromJson(written, &error);
    fuzz::check(error.error == QJsonParseError::NoError && back.isObject(), "the writer writes JSON",
                QString::fromUtf8(written));
    fuzz::check(back.object() == object, "written JSON reads back as the object read",
                QString::fromUtf8(body) + u"\n"_s + QString::fromUtf8(written));
    fuzz::check(JsonMap::fromQJson(back.object()) == map, "written JSON reads back as the same map",
                QString::fromUtf8(written));
    fuzz::check(JsonMap::fromQJson(back.object()).toJson() == written, "writing again gives the same text",
                QString::fromUtf8(written));
    return 0;
}
