#pragma once

#include "data/models/request/contact_request/contact_request.h"

#include <QString>

#include <optional>
#include <variant>

namespace vesparo {

// `showLoading` puts the loading state up first (the router's load on entering the contact page); the
// reload after a save goes without it.
struct LoadContactInfoEvent {
    QString caseId;
    bool showLoading = false;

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
