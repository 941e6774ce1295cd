/*
 * Holds the optional case and status, and lists their JSON keys through describe for a visitor
 * that supplies field().
 */
#pragma once

#include "core/json.h"
#include "data/models/response/create_case_response/case_response.h"

namespace vesparo {

// The answer of create-case and get-case.
struct CreateCaseResponse {
    std::optional<CaseResponse> case_{}; // "case", a keyword here
    std::optional<QString> status{};

    // Takes no instance: the visitor gets keys paired with member pointers.
    template <typename Fields> static void describe(Fields &f)
    {
        f.field(u"case", &CreateCaseResponse::case_);
        f.field(u"status", &CreateCaseResponse::status);
    }

    static CreateCaseResponse fromMap(const QJsonObject &map);
    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    // A status without a value differs from an empty one.
    bool operator==(const CreateCaseResponse &) const = default;
};

} // namespace vesparo
