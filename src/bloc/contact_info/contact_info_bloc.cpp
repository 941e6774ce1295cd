#include "bloc/contact_info/contact_info_bloc.h"

#include "core/iso8601.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/text_form.h"
#include "data/models/request/create_case_request/create_case_request.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/contact_info_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

std::optional<QString> dateText(const std::optional<QDateTime> &date)
{
    return date ? std::optional<QString>(iso8601::toZoneKeepingString(*date)) : std::nullopt;
}

// A save replaces the whole case, so what the contact page does not edit goes back as it was stored:
// of the client's sheet the divorce state, of the spouse's everything but the names, gender, phones and
// e-mail. Sending them empty would erase what another client stored there.
ContactRequest keepUnedited(ContactRequest edited, const ContactEntity &stored, bool spouse)
{
    edited.divorcedState = stored.divorcedState;
    if (!spouse)
        return edited;
    edited.dateOfBirth = dateText(stored.dateOfBirth);
    edited.dateOfDeath = dateText(stored.dateOfDeath);
    edited.address1 = stored.address1;
    edited.address2 = stored.address2;
    edited.addressCity = stored.addressCity;
    edited.addressProvince = stored.addressProvince;
    edited.addressState = stored.addressState;
    edited.addressZipCode = stored.addressZipCode;
    edited.addressCountry = stored.addressCountry;
    edited.socialSecurityNumber = stored.socialSecurityNumber;
    edited.veteranFileNumber = stored.veteranFileNumber;
    edited.marriedStatus = stored.marriedStatus;
    edited.marriedDate = dateText(stored.marriedDate);
    edited.divorcedDate = dateText(stored.divorcedDate);
    return edited;
}

} // namespace

QString LoadContactInfoEvent::toString() const
{
    return textForm(
        u"LoadContactInfoEvent",
        {{u"caseId", caseId}, {u"showLoading", textOf(showLoading)}, {u"afterSave", textOf(afterSave)}});
}

QString SaveContactInfoEvent::toString() const
{
    return textForm(u"SaveContactInfoEvent", {{u"contact", contact.toString()},
                                              {u"contactSpouse", contactSpouse.toString()},
                                              {u"organizationId", textOf(organizationId)}});
}

ContactInfoBloc::ContactInfoBloc(std::shared_ptr<AuthRepository> auth,
                                 std::shared_ptr<ContactInfoRepository> repository,
                                 std::shared_ptr<Clock> clock)
    : Bloc(u"ContactInfoBloc"_s, ContactInfoInitial{})
    , m_auth(std::move(auth))
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
{}

ContactInfoLoadedState ContactInfoBloc::currentLoadedState(bool loading, bool saveSuccess) const
{
    return {m_caseId.value_or(QString()), *m_case, loading, saveSuccess};
}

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
    const CaseEntity stored = *m_case;
    try {
        ContactRequest contact = keepUnedited(std::move(event.contact), stored.contact, false);
        contact.id = stored.contact.id;
        contact.ownerId = *userId;
        ContactRequest spouse = keepUnedited(std::move(event.contactSpouse), stored.contactSpouse, true);
        spouse.id = stored.contactSpouse.id;
        spouse.ownerId = *userId;

        CreateCaseRequest request;
        // The case's name follows the client's names exactly as typed.
        request.name = contact.firstName.value_or(QString()) + u' ' + contact.lastName.value_or(QString());
        request.contact = std::move(contact);
        request.contactSpouse = std::move(spouse);
        request.dateCreated = iso8601::toZoneKeepingString(stored.dateCreated);
        request.dateUpdated = iso8601::toLocalString(m_clock->now());
        request.id = stored.id;
        request.ownerId = *userId;
        request.organizationId = std::move(event.organizationId);

        emit(currentLoadedState(true));
        const auto saved = co_await m_repository->createCase(std::move(request));
        // Without a case in the answer nothing says the case was stored: a failure, not a success.
        if (!saved)
            throw MessageError(kNotSavedMessage);
        emit(currentLoadedState(true, true));
        add(LoadContactInfoEvent{*m_caseId, false, true});
    } catch (...) {
        // The page keeps the user's edits: after the error it gets the loaded case back, uncovered.
        emit(ContactInfoErrorState{std::current_exception()});
        emit(currentLoadedState());
    }
}

} // namespace vesparo
