/*
 * Loads a case with its two contact sheets and saves them back as a whole case. A save needs a
 * signed-in user and a case that belongs to the last requested id. It reads the stored case again,
 * merges each sheet field by field against what the user started from, and stops with a conflict
 * state if either sheet clashes. Otherwise it sends the merged case, reports success and queues a
 * quiet reload. The loaded case, the requested id and the id it was loaded for are shared by both
 * paths.
 */
#include "bloc/contact_info/contact_info_bloc.h"

#include "core/iso8601.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/stale_copy.h"
#include "core/text_form.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/contact_info_repository.h"
#include "data/services/dio_exception.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// An absent date stays absent instead of becoming empty text, so the merge can tell the two apart.
std::optional<QString> dateText(const std::optional<QDateTime> &date)
{
    return date ? std::optional<QString>(iso8601::toZoneKeepingString(*date)) : std::nullopt;
}

// The base taken from a loaded case and the stored copy both pass through here, so equal values
// get equal text. A field left out here would be missing from the stored sheet too, and a save
// would then send it back empty.
ContactRequest requestOf(const ContactEntity &stored)
{
    ContactRequest sheet;
    sheet.id = stored.id;
    sheet.ownerId = stored.ownerId;
    sheet.firstName = stored.firstName;
    sheet.middleName = stored.middleName;
    sheet.lastName = stored.lastName;
    sheet.dateOfBirth = dateText(stored.dateOfBirth);
    sheet.dateOfDeath = dateText(stored.dateOfDeath);
    sheet.gender = stored.gender;
    sheet.address1 = stored.address1;
    sheet.address2 = stored.address2;
    sheet.addressCity = stored.addressCity;
    sheet.addressProvince = stored.addressProvince;
    sheet.addressState = stored.addressState;
    sheet.addressZipCode = stored.addressZipCode;
    sheet.addressCountry = stored.addressCountry;
    sheet.phoneNumber = stored.phoneNumber;
    sheet.mobileNumber = stored.mobileNumber;
    sheet.email = stored.email;
    sheet.socialSecurityNumber = stored.socialSecurityNumber;
    sheet.veteranFileNumber = stored.veteranFileNumber;
    sheet.marriedStatus = stored.marriedStatus;
    sheet.marriedDate = dateText(stored.marriedDate);
    sheet.divorcedDate = dateText(stored.divorcedDate);
    sheet.divorcedState = stored.divorcedState;
    return sheet;
}

} // namespace

ContactSheets ContactInfoBloc::sheetsOf(const CaseEntity &stored)
{
    return {requestOf(stored.contact), requestOf(stored.contactSpouse)};
}

QString LoadContactInfoEvent::toString() const
{
    return textForm(
        u"LoadContactInfoEvent",
        {{u"caseId", caseId}, {u"showLoading", textOf(showLoading)}, {u"afterSave", textOf(afterSave)}});
}

// The base is not part of this text, so two saves that differ only in their base read the same.
QString SaveContactInfoEvent::toString() const
{
    return textForm(u"SaveContactInfoEvent", {{u"contact", contact.toString()},
                                              {u"contactSpouse", contactSpouse.toString()},
                                              {u"organizationId", textOf(organizationId)},
                                              {u"changedContactFields", changedContactFields.join(u',')},
                                              {u"changedSpouseFields", changedSpouseFields.join(u',')}});
}

ContactInfoBloc::ContactInfoBloc(std::shared_ptr<AuthRepository> auth,
                                 std::shared_ptr<ContactInfoRepository> repository,
                                 std::shared_ptr<Clock> clock)
    : Bloc(u"ContactInfoBloc"_s, ContactInfoInitial{})
    , m_auth(std::move(auth))
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
{}

// Dereferences m_case, so a case must be present: the load tests for one and the save checks
// hasCaseOfLastLoad before its first use.
ContactInfoLoadedState ContactInfoBloc::currentLoadedState(bool loading, bool saveSuccess) const
{
    return {m_caseId.value_or(QString()), *m_case, loading, saveSuccess};
}

// After case A loaded and a load of case B failed, m_caseId is B while m_caseLoadedFor is still A.
// The result is false although m_case still holds A, and a save is refused.
bool ContactInfoBloc::hasCaseOfLastLoad() const { return m_case && m_caseId && *m_caseId == m_caseLoadedFor; }

QCoro::Task<> ContactInfoBloc::onEvent(ContactInfoEvent event)
{
    const auto handlers = Overloaded{
        [this](LoadContactInfoEvent e) { return onLoad(std::move(e)); },
        [this](SaveContactInfoEvent e) { return onSave(std::move(e)); },
    };
    QCoro::Task<> handling = std::visit(handlers, std::move(event));
    co_await std::move(handling);
}

QCoro::Task<> ContactInfoBloc::onLoad(LoadContactInfoEvent event)
{
    // The router's load of another case ran while the save was under way: that case is the one shown.
    if (event.afterSave && m_caseId != event.caseId)
        co_return;
    try {
        // Set before the wait, so from here on the held case no longer counts as current if
        // another id was asked for.
        m_caseId = event.caseId;
        if (event.showLoading)
            emit(ContactInfoLoadingState{});
        auto loaded = co_await m_repository->getCase(event.caseId);
        // A failed load keeps the case it had; an answer without a case replaces it with nothing.
        m_case = std::move(loaded);
        m_caseLoadedFor = event.caseId;
        if (m_case)
            emit(currentLoadedState());
    } catch (...) {
        emit(ContactInfoErrorState{std::current_exception()});
    }
}

QCoro::Task<> ContactInfoBloc::onSave(SaveContactInfoEvent event)
{
    // A failed load of another case leaves the previous case here: it is not the one the page edits.
    const auto userId = m_auth->getCurrentUserId();
    if (!userId || !hasCaseOfLastLoad())
        co_return;
    // Copies, because a load that runs during the waits below can replace both members. The
    // conflict state has to name the case the page was filled from.
    const CaseEntity opened = *m_case;
    const QString caseId = *m_caseId;
    const ContactSheets base = event.base.value_or(sheetsOf(opened));
    try {
        emit(currentLoadedState(true));
        // The service keeps no versions: the case as stored now is what each changed field is judged
        // against, right before the write.
        std::optional<CaseEntity> current;
        try {
            current = co_await m_repository->getCase(caseId);
        } catch (...) {
            // Only a 404 means the case is gone; any other failure keeps its own error. Both leave
            // for the outer catch, which emits the error.
            if (dioStatusCode(std::current_exception()) == 404)
                throw MessageError(kGoneMessage);
            throw;
        }
        if (!current)
            throw MessageError(kGoneMessage);
        const ContactSheets stored = sheetsOf(*current);
        // Both sheets are merged before either result is looked at, so one conflict state can name
        // the clashing fields of both.
        auto client =
            stale_copy::mergeFields(base.contact, event.contact, stored.contact, event.changedContactFields);
        auto spouseMerge = stale_copy::mergeFields(base.spouse, event.contactSpouse, stored.spouse,
                                                   event.changedSpouseFields);
        // A clash in one sheet holds back the other too: if only the client's email clashes, the
        // spouse's changes are not sent either.
        if (!client.changed.isEmpty() || !spouseMerge.changed.isEmpty()) {
            emit(ContactInfoLoadedState{caseId, opened, false, false,
                                        ContactConflict{stored, client.changed, spouseMerge.changed}});
            co_return;
        }
        ContactRequest contact = std::move(client.record);
        // The ids come from the stored case and the owner is the signed-in user, whatever the
        // page's sheets carried.
        contact.id = current->contact.id;
        contact.ownerId = *userId;
        ContactRequest spouse = std::move(spouseMerge.record);
        spouse.id = current->contactSpouse.id;
        spouse.ownerId = *userId;

        CreateCaseRequest request;
        // The case's name follows the client's names as they will be stored: typed, or another person's.
        request.name = contact.firstName.value_or(QString()) + u' ' + contact.lastName.value_or(QString());
        // Moved only after the name was built from it, since a moved-from sheet can no longer be
        // relied on for its names. First name "Ann" and last name "Lee" give "Ann Lee"; an absent
        // name counts as empty text.
        request.contact = std::move(contact);
        request.contactSpouse = std::move(spouse);
        // The creation date goes back as stored, in its own zone; only the update date comes from
        // the clock.
        request.dateCreated = iso8601::toZoneKeepingString(current->dateCreated);
        request.dateUpdated = iso8601::toLocalString(m_clock->now());
        // The stored id goes along, so the create call refers to the existing case.
        request.id = current->id;
        request.ownerId = *userId;
        request.organizationId = std::move(event.organizationId);

        const auto saved = co_await m_repository->createCase(std::move(request));
        // Without a case in the answer nothing says the case was stored: a failure, not a success.
        if (!saved)
            throw MessageError(kNotSavedMessage);
        // Still shows the case from before the save, with loading on; the reload queued next
        // brings the stored one and turns loading off.
        emit(currentLoadedState(true, true));
        add(LoadContactInfoEvent{*m_caseId, false, true});
    } catch (...) {
        // The page keeps the user's edits: after the error it gets the loaded case back, uncovered.
        emit(ContactInfoErrorState{std::current_exception()});
        emit(currentLoadedState());
    }
}

} // namespace vesparo
