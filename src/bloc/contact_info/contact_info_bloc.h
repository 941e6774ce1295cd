#pragma once

#include "bloc/contact_info/contact_info_event.h"
#include "bloc/contact_info/contact_info_state.h"
#include "core/bloc.h"
#include "core/clock.h"

#include <memory>
#include <optional>

namespace vesparo {

class AuthRepository;
class ContactInfoRepository;

// Behind the contact sheet: loads one case with both its sheets and saves them back as the whole case.
// One per case detail shell, kept across case switches: a loaded state names its case, so a page of
// another case can tell that it is not its own.
class ContactInfoBloc final : public Bloc<ContactInfoEvent, ContactInfoState> {
public:
    ContactInfoBloc(std::shared_ptr<AuthRepository> auth, std::shared_ptr<ContactInfoRepository> repository,
                    std::shared_ptr<Clock> clock = Clock::system());

    // The error of a save whose answer carried no case.
    static inline const QString kNotSavedMessage =
        QStringLiteral("Your Contact Information could not be saved. Please try again.");
    // The error of a save whose case the service no longer holds (deleted, or no longer shared).
    static inline const QString kGoneMessage =
        QStringLiteral("This case no longer exists, so your Contact Information could not be saved.");

    // Both sheets of a stored case in the form a save sends them: what a save's base and the stored copy
    // are compared in.
    static ContactSheets sheetsOf(const CaseEntity &stored);

protected:
    QCoro::Task<> onEvent(ContactInfoEvent event) override;

private:
    QCoro::Task<> onLoad(LoadContactInfoEvent event);
    QCoro::Task<> onSave(SaveContactInfoEvent event);
    ContactInfoLoadedState currentLoadedState(bool loading = false, bool saveSuccess = false) const;
    bool hasCaseOfLastLoad() const;

    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<ContactInfoRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    // The case id of the last load, and what the last load that answered brought for which id.
    std::optional<QString> m_caseId;
    std::optional<CaseEntity> m_case;
    QString m_caseLoadedFor;
};

} // namespace vesparo
