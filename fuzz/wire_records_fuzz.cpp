// Every wire record's strict read over one reply body: a record either refuses the body with an error or
// reads it, and what it read is written and read back as the same record. The record list is taken from
// the files that define the records (see CMakeLists.txt), so a new record is fuzzed without a change here.

#include "core/json.h"
#include "fuzz_support.h"
#include "wire_records.inc" // the records' headers

#include <QJsonDocument>

using namespace vesparo;
using namespace Qt::StringLiterals;

namespace {

template <typename T> void readAndWriteBack(const QJsonObject &object, const char *name)
{
    std::optional<T> record;
    try {
        record = T::fromMap(object);
    } catch (const std::exception &) {
        return; // a value of the wrong type (or a required one missing) refuses the reply
    }
    const QJsonObject written = record->toMap().toQJson();
    std::optional<T> again;
    try {
        again = T::fromMap(written);
    } catch (const std::exception &e) {
        fuzz::fail(name, u"what the record wrote does not read: "_s + QString::fromUtf8(e.what()));
    }
    fuzz::check(*again == *record, name,
                u"written and read back differs:\n"_s + record->toString() + u"\n"_s + again->toString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return 0;
    const QJsonObject object = doc.object();
#define VESPARO_FUZZ_RECORD(T) readAndWriteBack<T>(object, #T);
#include "wire_records_list.inc"
#undef VESPARO_FUZZ_RECORD
    return 0;
}
