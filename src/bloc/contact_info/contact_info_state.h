#pragma once

#include "domain/entities/case_list/case_entity.h"

#include <exception>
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

// The case of `caseId` with both sheets. `loading` is true while a save runs and until the reload after
// it; `saveSuccess` is set only on the one state that follows a successful save. `changedElsewhere` is set
// only on the state after a save that found the stored sheets changed by someone else and sent nothing;
// `caseEntity` is then still the case the page was filled from.
struct ContactInfoLoadedState {
    QString caseId;
    CaseEntity caseEntity;
    bool loading = false;
    bool saveSuccess = false;
    bool changedElsewhere = false;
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
