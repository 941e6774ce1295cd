#pragma once

#include "data/models/response/get_share_link_info_by_token_response/get_share_link_info_by_token_response.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo {

struct BindVisitorInfoInitial {
    bool operator==(const BindVisitorInfoInitial &) const = default;
};

// The invitation details (with the invited `email`), whether the invitation is attached to the account,
// and the website visitor id. Every emission carries a later timestamp, so listeners see each one.
struct BindVisitorInfoUpdatedState {
    std::optional<GetShareLinkInfoByTokenResponse> details;
    bool acquired = false;
    std::optional<QString> websiteVisitorId;
    QDateTime timestamp;
    bool operator==(const BindVisitorInfoUpdatedState &) const = default;
};

struct BindVisitorInfoErrorState {
    std::exception_ptr error;
    bool operator==(const BindVisitorInfoErrorState &) const = default;
};

using BindVisitorInfoState =
    std::variant<BindVisitorInfoInitial, BindVisitorInfoUpdatedState, BindVisitorInfoErrorState>;

} // namespace vesparo
