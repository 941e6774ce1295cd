/*
 * Keeps seven module switches as optional booleans, so that what was sent survives reading and
 * writing, and leaves the reading of "absent" as off to the caller.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// The seven module switches as sent; absent or null means off.
struct ModulesResponse {
    // Testing the optional itself only asks whether a value is held: a sent `false` still tests as
    // true. `value_or(false)` gives the switch with absent counted as off.
    std::optional<bool> cases{};
    std::optional<bool> documents{};
    std::optional<bool> research{};
    std::optional<bool> groups{};
    std::optional<bool> organizations{};
    std::optional<bool> subscription{};
    std::optional<bool> referral{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"cases", &ModulesResponse::cases);
        f.field(u"documents", &ModulesResponse::documents);
        f.field(u"research", &ModulesResponse::research);
        f.field(u"groups", &ModulesResponse::groups);
        f.field(u"organizations", &ModulesResponse::organizations);
        f.field(u"subscription", &ModulesResponse::subscription);
        f.field(u"referral", &ModulesResponse::referral);
    }

    static ModulesResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // An absent switch and a sent `false` compare unequal, although both mean off.
    bool operator==(const ModulesResponse &) const = default;
};

} // namespace vesparo
