/*
 * Turns field-list keys into strings for reading and writing, and into labels for the text form.
 */
#include "core/record_fields.h"

namespace vesparo::record_detail {

// The result and its shared copies point at the key's characters, which must outlive them, as a
// literal's do.
QString keyText(QStringView key) { return QString::fromRawData(key.data(), key.size()); }

void appendLabel(QString &out, bool first, QStringView key, QStringView label)
{
    if (!first)
        out += u", ";
    if (!label.isEmpty()) {
        out += label;
    } else {
        // The member's name: "owner_id" shows as "ownerId".
        bool upper = false;
        // Leading and doubled underscores also vanish: "_a__b" gives "AB".
        for (const QChar c : key) {
            if (c == u'_') {
                upper = true;
                continue;
            }
            out += upper ? c.toUpper() : c;
            upper = false;
        }
    }
    out += u": ";
}

} // namespace vesparo::record_detail
