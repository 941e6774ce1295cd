/*
 * Holds the case list as one optional member.
 */
#pragma once

#include "core/json.h"
#include "data/models/response/get_case_list_response/case_list_response.h"

namespace vesparo {

// The answer of the signed-in user's case list.
struct GetCaseListResponse {
    // Check for a value before looping: having none is not the same as an empty list, which is a
    // value with no entries.
    std::optional<QList<CaseListResponse>> cases{};

    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"cases", &GetCaseListResponse::cases);
    }

    static GetCaseListResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const GetCaseListResponse &) const = default;
};

} // namespace vesparo
