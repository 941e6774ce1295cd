#include "presentation/home/content_area/contact/contact_management.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/contact_info/contact_info_bloc.h"
#include "core/iso8601.h"
#include "data/services/dio_exception.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/contact/additional_information_section.h"
#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_date_field.h"
#include "presentation/home/content_area/contact/contact_information_section.h"
#include "presentation/home/content_area/contact/contact_section.h"
#include "presentation/home/content_area/contact/contact_text_field.h"
#include "presentation/home/content_area/contact/current_address_section.h"
#include "presentation/home/content_area/contact/edit_contact_area.h"
#include "presentation/overlay/overlay_dialogs.h"

#include <QStackedLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QString textOr(const std::optional<QString> &value) { return value.value_or(QString()); }

QString dayOf(const std::optional<QDateTime> &date)
{
    // The calendar day as the service gave it, in the zone it was given in.
    return date ? date->date().toString(Qt::ISODate) : QString();
}

void fillPerson(ContactInformationSection *section, const ContactEntity &person)
{
    section->firstName()->setText(person.firstName);
    section->middleName()->setText(textOr(person.middleName));
    section->lastName()->setText(person.lastName);
    section->gender()->setText(textOr(person.gender));
    section->phoneNumber()->setText(textOr(person.phoneNumber));
    section->mobileNumber()->setText(textOr(person.mobileNumber));
    section->email()->setText(textOr(person.email));
}

// A stored field's value as the sheet shows it: a date as its day, nothing as "(empty)".
QString shownValue(const QString &key, const ContactRequest &stored)
{
    struct ValueOf {
        const QString &key;
        const ContactRequest &record;
        std::optional<QString> value{};
        void field(QStringView k, std::optional<QString> ContactRequest::*member, QStringView = {})
        {
            if (k == key)
                value = record.*member;
        }
        void secret(QStringView k, std::optional<QString> ContactRequest::*member) { field(k, member); }
        void email(QStringView k, std::optional<QString> ContactRequest::*member) { field(k, member); }
    } of{key, stored};
    ContactRequest::describe(of);
    const QString text = of.value.value_or(QString()).trimmed();
    if (text.isEmpty())
        return ContactManagement::kEmptyValue;
    if (key.endsWith(u"_date"_s) || key.startsWith(u"date_of_"_s)) {
        if (const auto date = iso8601::parse(text))
            return date->date().toString(Qt::ISODate);
    }
    return text;
}

} // namespace

ContactManagement::ContactManagement(QString caseId, std::shared_ptr<ContactInfoBloc> contactInfo,
                                     std::shared_ptr<CaseListBloc> caseList,
                                     std::shared_ptr<ErrorHandlingService> errors,
                                     std::shared_ptr<UnsavedDrafts> drafts, QWidget *parent)
    : QWidget(parent)
    , m_caseId(std::move(caseId))
    , m_contactInfo(std::move(contactInfo))
    , m_caseList(std::move(caseList))
    , m_errors(std::move(errors))
    , m_drafts(std::move(drafts))
    , m_stack(new QStackedLayout(this))
    , m_empty(new QWidget(this))
    , m_loading(new MyCircleLoading(this))
    , m_editor(new EditContactArea(m_contactInfo, m_caseList, this))
{
    setObjectName(u"ContactManagement"_s);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_editor);
    m_stack->setCurrentWidget(m_empty);

    connect(m_caseList.get(), &BlocBase::stateChanged, this, &ContactManagement::onCaseListState);
    connect(m_contactInfo.get(), &BlocBase::stateChanged, this, &ContactManagement::onContactInfoState);
    m_caseListLoaded = std::holds_alternative<case_list::CaseListLoadedState>(m_caseList->state());
    if (m_drafts) {
        m_restored = m_drafts->takeContact(m_caseId);
        m_drafts->watch(this, [this] { return hasUnsavedChanges(); });
    }

    // What the holder holds already: shown, with none of the one-time reactions to a new state.
    const auto &state = m_contactInfo->state();
    if (const auto *loaded = std::get_if<ContactInfoLoadedState>(&state);
        loaded && loaded->caseId == m_caseId) {
        if (!loaded->loading && !loaded->saveSuccess)
            loadDataFromState(*loaded, true, false);
        m_editor->setCovered(loaded->loading);
        m_seen = loaded->loading ? (loaded->saveSuccess ? Seen::saved : Seen::saving) : Seen::other;
        showView(View::editor);
    } else if (std::holds_alternative<ContactInfoLoadingState>(state)) {
        m_seen = Seen::loading;
        showView(View::loading);
    }
}

ContactManagement::~ContactManagement()
{
    if (m_discarded || !m_drafts)
        return;
    // Taken away before the kept changes could be put back: they stay kept.
    if (m_restored) {
        m_drafts->keepContact(m_caseId, *m_restored);
        return;
    }
    if (m_filledFor && !m_editor->edits().isEmpty())
        m_drafts->keepContact(*m_filledFor, draftOfEditor());
}

bool ContactManagement::hasUnsavedChanges() const
{
    // Changes on their way to the service are being saved, not left behind.
    if (m_discarded || m_seen == Seen::saving || m_seen == Seen::saved)
        return false;
    return m_restored || (m_filledFor && !m_editor->edits().isEmpty());
}

void ContactManagement::discardChanges()
{
    m_discarded = true;
    m_restored.reset();
}

UnsavedDrafts::ContactDraft ContactManagement::draftOfEditor() const
{
    return {.typed = m_editor->texts(), .filled = m_editor->filledTexts(), .base = m_editor->base()};
}

void ContactManagement::setCaseId(const QString &caseId)
{
    if (caseId == m_caseId)
        return;
    // Changes to the case the page leaves stay kept for that case.
    if (m_drafts && !m_discarded && m_filledFor && *m_filledFor == m_caseId && !m_editor->edits().isEmpty())
        m_drafts->keepContact(m_caseId, draftOfEditor());
    if (m_drafts && m_restored)
        m_drafts->keepContact(m_caseId, *m_restored);
    m_caseId = caseId;
    m_discarded = false;
    m_restored = m_drafts ? m_drafts->takeContact(m_caseId) : std::nullopt;
    // Until the new case's own state arrives, the previous case's values must not show under its id.
    if (std::holds_alternative<ContactInfoLoadingState>(m_contactInfo->state()))
        showView(View::loading);
    else
        showView(View::nothing);
    m_seen = Seen::other;
}

void ContactManagement::onCaseListState()
{
    const bool loaded = std::holds_alternative<case_list::CaseListLoadedState>(m_caseList->state());
    // The access may have changed with the list.
    updateUnsavedForCopy();
    if (loaded == m_caseListLoaded)
        return;
    m_caseListLoaded = loaded;
    showView(m_view);
}

void ContactManagement::onContactInfoState()
{
    const Seen before = m_seen;
    const auto &state = m_contactInfo->state();
    if (std::holds_alternative<ContactInfoInitial>(state)) {
        m_seen = Seen::other;
        showView(View::nothing);
    } else if (std::holds_alternative<ContactInfoLoadingState>(state)) {
        m_seen = Seen::loading;
        showView(View::loading);
    } else if (const auto *failed = std::get_if<ContactInfoErrorState>(&state)) {
        m_seen = Seen::failed;
        const bool saving = before == Seen::saving || before == Seen::saved;
        if (saving && dioStatusCode(failed->error) == 403) {
            // The user's access was lowered while typing: read it again so that the sheet follows it, and
            // say why the save failed; the changes stay on screen to copy.
            m_caseList->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
            showNotice(this, kNoWriteAccessTitle, kNoWriteAccessMessage);
        } else if (m_errors) {
            m_errors->handleError(failed->error);
        }
        // A failed save leaves the sheet as the user typed it, uncovered; a failed load shows nothing.
        if (saving && m_filledFor == m_caseId) {
            m_editor->setCovered(false);
            showView(View::editor);
        } else {
            showView(View::nothing);
        }
    } else if (const auto *loaded = std::get_if<ContactInfoLoadedState>(&state)) {
        if (loaded->caseId != m_caseId) {
            // A save that ended after the user moved to this case still says it was stored.
            if (loaded->saveSuccess)
                announceSaved();
            m_seen = Seen::other;
            showView(View::nothing);
            return;
        }
        if (loaded->changedElsewhere) {
            // Nothing was sent: the user's text stays in the fields whatever the answer.
            m_seen = Seen::other;
            m_editor->setCovered(false);
            showView(View::editor);
            askToOverwrite(*loaded->changedElsewhere);
            return;
        }
        if (loaded->saveSuccess) {
            m_seen = Seen::saved;
            m_editor->setCovered(true);
            announceSaved();
        } else if (loaded->loading) {
            m_seen = Seen::saving;
            m_editor->setCovered(true);
        } else {
            // The case as loaded again after a failed save is what the fields were filled from: keep the
            // user's edits.
            const bool sameAfterFailure = before == Seen::failed && m_filledFor == m_caseId;
            // After a save the fields are what was stored; otherwise the fields the user changed stay.
            if (!sameAfterFailure)
                loadDataFromState(*loaded, before != Seen::saved, before != Seen::saved);
            m_seen = Seen::other;
            m_editor->setCovered(false);
        }
        showView(View::editor);
    }
}

QString ContactManagement::fieldName(int index) const
{
    const QList<ContactField *> fields = m_editor->fields();
    const QList<ContactSection *> sections{m_editor->contactSection(), m_editor->addressSection(),
                                           m_editor->spouseSection(), m_editor->additionalSection()};
    const ContactSection *section = sections.value(index / ContactSection::kFieldCount);
    return (section ? section->title() + u", "_s : QString()) + fields.value(index)->label();
}

QString ContactManagement::overwriteQuestion(const ContactConflict &conflict) const
{
    QStringList lines;
    const auto name = [&](bool spouse, const QString &key, const ContactRequest &stored) {
        const int index = EditContactArea::fieldIndex(spouse, key);
        if (index >= 0)
            lines << fieldName(index) + u": "_s + shownValue(key, stored);
    };
    for (const QString &key : conflict.contactFields)
        name(false, key, conflict.stored.contact);
    for (const QString &key : conflict.spouseFields)
        name(true, key, conflict.stored.spouse);
    return kChangedElsewhereQuestion + u"\n\n"_s + kReplacedValues + u"\n"_s + lines.join(u'\n');
}

QCoro::Task<> ContactManagement::askToOverwrite(ContactConflict conflict)
{
    QPointer<ContactManagement> self(this);
    const QString question = overwriteQuestion(conflict);
    const bool overwrite = co_await confirm(this, question);
    if (self && overwrite && self->m_view == View::editor && self->m_filledFor == self->m_caseId) {
        // Saved against what the question showed: a change stored after it is asked about again.
        self->m_editor->takeStoredAsBase(conflict);
        self->m_editor->save();
    }
}

void ContactManagement::announceSaved()
{
    showSnackBar(this, kSavedMessage);
    // The case's name follows the client's names: the list shows it anew.
    m_caseList->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = false});
}

void ContactManagement::showView(View view)
{
    m_view = view;
    const View shown = m_caseListLoaded ? view : View::nothing;
    switch (shown) {
    case View::nothing:
        m_stack->setCurrentWidget(m_empty);
        break;
    case View::loading:
        m_stack->setCurrentWidget(m_loading);
        break;
    case View::editor:
        m_stack->setCurrentWidget(m_editor);
        break;
    }
}

void ContactManagement::loadDataFromState(const ContactInfoLoadedState &state, bool resetStateList,
                                          bool keepEdits)
{
    // What the user changed, to put back over the fresh fill with the text and the stored value each
    // field was changed from: the reload must not become the base of a field being changed.
    struct Kept {
        int index;
        QString text;
        QString filled;
        std::optional<ContactSheets> base;
    };
    QList<Kept> kept;
    if (keepEdits && m_filledFor == state.caseId) {
        const QStringList filled = m_editor->filledTexts();
        for (const auto &[index, text] : m_editor->edits())
            kept.append({index, text, filled.value(index), m_editor->base()});
    }
    bool restored = false;
    bool announce = false;
    if (m_restored && state.caseId == m_caseId) {
        // A kept change of a field the user has changed again since is the older one.
        const UnsavedDrafts::ContactDraft draft = *std::exchange(m_restored, std::nullopt);
        for (int i = 0; i < draft.typed.size() && i < draft.filled.size(); ++i) {
            const bool changedAgain =
                std::any_of(kept.cbegin(), kept.cend(), [i](const Kept &edit) { return edit.index == i; });
            if (draft.typed.at(i) != draft.filled.at(i) && !changedAgain)
                kept.append({i, draft.typed.at(i), draft.filled.at(i), draft.base});
        }
        restored = true;
        announce = draft.keptSignedOut;
    }
    const CaseEntity &c = state.caseEntity;
    const ContactEntity &client = c.contact;
    m_editor->setOrganizationId(c.organizationId);
    fillPerson(m_editor->contactSection(), client);
    fillPerson(m_editor->spouseSection(), c.contactSpouse);

    auto *address = m_editor->addressSection();
    // A freshly shown sheet offers no states until a country is chosen; the stored state stays.
    if (resetStateList)
        address->resetStateList();
    address->address1()->setText(textOr(client.address1));
    address->address2()->setText(textOr(client.address2));
    address->city()->setText(textOr(client.addressCity));
    address->province()->setText(textOr(client.addressProvince));
    address->state()->setText(textOr(client.addressState));
    address->zipCode()->setText(textOr(client.addressZipCode));
    address->country()->setText(textOr(client.addressCountry));

    auto *more = m_editor->additionalSection();
    more->socialSecurityNumber()->setText(textOr(client.socialSecurityNumber));
    more->veteranFileNumber()->setText(textOr(client.veteranFileNumber));
    more->dateOfBirth()->setText(dayOf(client.dateOfBirth));
    more->marriageStatus()->setText(textOr(client.marriedStatus));
    more->dateOfMarriage()->setText(dayOf(client.marriedDate));
    more->dateOfDivorce()->setText(dayOf(client.divorcedDate));
    more->dateOfDeath()->setText(dayOf(client.dateOfDeath));
    const ContactSheets stored = ContactInfoBloc::sheetsOf(c);
    m_editor->markFilled(stored);
    for (const Kept &edit : kept)
        m_editor->putBack(edit.index, edit.text, edit.filled, edit.base.value_or(stored));
    m_filledFor = state.caseId;
    if (restored && announce && !m_editor->edits().isEmpty())
        showSnackBar(this, kDraftRestored);
    updateUnsavedForCopy();
}

void ContactManagement::updateUnsavedForCopy()
{
    // Without write access the sections are inert, so the changes are listed where they can be copied.
    // While the list reloads the access is not known: the panel stays as it is.
    if (!std::holds_alternative<case_list::CaseListLoadedState>(m_caseList->state()))
        return;
    const auto edits = m_filledFor == m_caseId ? m_editor->edits() : QList<std::pair<int, QString>>();
    if (edits.isEmpty() ||
        case_list::selectedCaseAccess(m_caseList->state(), FeatureType::contact) == AccessType::write) {
        m_editor->showUnsavedForCopy(QString(), QString());
        return;
    }
    QStringList lines;
    for (const auto &[index, text] : edits)
        lines << fieldName(index) + u": "_s + text;
    m_editor->showUnsavedForCopy(kUnsavedForCopy, lines.join(u'\n'));
}

} // namespace vesparo
