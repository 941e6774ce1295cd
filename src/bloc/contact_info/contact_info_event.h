#pragma once

#include "data/models/request/contact_request/contact_request.h"

#include <QString>
#include <QStringList>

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

// Both sheets of a case in the form a save sends them.
struct ContactSheets {
    ContactRequest contact;
    ContactRequest spouse;
    bool operator==(const ContactSheets &) const = default;
};

// The two sheets as the contact page read them from its fields. The holder sets their ids and owner.
// Of the fields the page shows, only those named in `changedContactFields` and `changedSpouseFields` (wire
// keys) are the user's; every other field goes back as stored at the time of the save. Before sending, the
// holder reads the stored case and judges each changed field against `base`, what the service held when
// the user began changing it (the loaded case's sheets when absent): where someone else has changed a field
// the user changed too, nothing is sent and the user is asked.
struct SaveContactInfoEvent {
    ContactRequest contact;
    ContactRequest contactSpouse;
    std::optional<QString> organizationId;
    QStringList changedContactFields{};
    QStringList changedSpouseFields{};
    std::optional<ContactSheets> base{};

    QString toString() const;
    bool operator==(const SaveContactInfoEvent &) const = default;
};

using ContactInfoEvent = std::variant<LoadContactInfoEvent, SaveContactInfoEvent>;

} // namespace vesparo
