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

// The two sheets as the contact page read them from its fields. The holder sets their ids and owner.
// The holder reads the stored case first: when its sheets are no longer what the page was filled from,
// nothing is sent unless `overwrite` (the user chose to save over another person's change). Of the
// fields the page shows, only those named in `changedContactFields` and `changedSpouseFields` (wire keys)
// are taken from the page; every other field goes back as stored now, so that a save of one field keeps
// what someone else saved in another.
struct SaveContactInfoEvent {
    ContactRequest contact;
    ContactRequest contactSpouse;
    std::optional<QString> organizationId;
    QStringList changedContactFields{};
    QStringList changedSpouseFields{};
    bool overwrite = false;

    QString toString() const;
    bool operator==(const SaveContactInfoEvent &) const = default;
};

using ContactInfoEvent = std::variant<LoadContactInfoEvent, SaveContactInfoEvent>;

} // namespace vesparo
