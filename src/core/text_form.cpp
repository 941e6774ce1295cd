/*
 * Joins a record's name and its already rendered field values into one text, and gives a JSON
 * map's text.
 */
#include "core/text_form.h"

#include "core/json.h"

namespace vesparo {

QString textForm(QStringView className, std::initializer_list<std::pair<QStringView, QString>> fields)
{
    // No fields give "Name()".
    QString out = className.toString() + u'(';
    bool first = true;
    for (const auto &[name, value] : fields) {
        if (!first)
            out += u", ";
        first = false;
        out += name + u": " + value;
    }
    return out + u')';
}

QString textOf(const JsonMap &map) { return QString::fromUtf8(map.toJson()); }

} // namespace vesparo
