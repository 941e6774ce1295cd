#pragma once

#include "bloc/contact_info/contact_info_event.h"
#include "domain/entities/case_list/case_entity.h"

#include <QStringList>

#include <exception>
#include <optional>
#include <variant>

namespace vesparo {

// Before the first load.
struct ContactInfoInitial {
    bool operator==(const ContactInfoInitial &) const = default;
};

// A load that shows progress is under way.
struct ContactInfoLoadingState {
    bool operator==(const ContactInfoLoadingState &) const = default;
};

// A save that found fields the user changed changed by someone else too since the user began: what the
// service holds now, and those fields' wire keys of each sheet, in wire order.
struct ContactConflict {
    ContactSheets stored;
    QStringList contactFields;
    QStringList spouseFields;
    bool operator==(const ContactConflict &) const = default;
};

// The case of `caseId` with both sheets. `loading` is true while a save runs and until the reload after
// it; `saveSuccess` is set only on the one state that follows a successful save. `changedElsewhere` is set
// only on the state after a save that found a field changed on both sides and sent nothing; `caseEntity` is
// then still the case the page was filled from.
struct ContactInfoLoadedState {
    QString caseId;
    CaseEntity caseEntity;
    bool loading = false;
    bool saveSuccess = false;
    std::optional<ContactConflict> changedElsewhere{};
    bool operator==(const ContactInfoLoadedState &) const = default;
};

// The last event failed. After a failed save the loaded state follows at once, with `loading` false.
struct ContactInfoErrorState {
    std::exception_ptr error;
    bool operator==(const ContactInfoErrorState &) const = default;
};

using ContactInfoState =
    std::variant<ContactInfoInitial, ContactInfoLoadingState, ContactInfoLoadedState, ContactInfoErrorState>;

} // namespace vesparo
