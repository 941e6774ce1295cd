/*
 * Holds two credit counts and ties them to their JSON keys.
 */
#pragma once

#include "core/json.h"

namespace vesparo {

// An organization's credits.
struct GetCreditsResponse {
    // An absent count stays empty and does not compare equal to 0, so unknown credits and no
    // credits remain two cases.
    std::optional<qint64> availableCredits{};
    std::optional<qint64> monthlyCredits{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"available_credits", &GetCreditsResponse::availableCredits);
        f.field(u"monthly_credits", &GetCreditsResponse::monthlyCredits);
    }

    static GetCreditsResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetCreditsResponse &) const = default;
};

} // namespace vesparo
