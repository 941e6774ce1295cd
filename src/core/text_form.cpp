#include "core/text_form.h"

namespace vesparo {

QString textForm(QStringView className, std::initializer_list<std::pair<QStringView, QString>> fields)
{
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

} // namespace vesparo
