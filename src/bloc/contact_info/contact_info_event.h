#pragma once

#include "data/models/request/contact_request/contact_request.h"

#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

// `showLoading` puts the loading state up first (the router's load on entering the contact page); the
// reload after a save goes without it and is marked `afterSave`: it brings the saved case back only while
// the holder is still on that case, so a save that ends after the user moved on leaves the next case shown.
struct LoadContactInfoEvent {
    QString caseId;
    bool showLoading = false;
    bool afterSave = false;

    QString toString() const;
    bool operator==(const LoadContactInfoEvent &) const = default;
};

// The two sheets as the contact page read them from its fields. The holder sets their ids and owner.
struct SaveContactInfoEvent {
    ContactRequest contact;
    ContactRequest contactSpouse;
    std::optional<QString> organizationId;

    QString toString() const;
    bool operator==(const SaveContactInfoEvent &) const = default;
};

using ContactInfoEvent = std::variant<LoadContactInfoEvent, SaveContactInfoEvent>;

} // namespace vesparo
