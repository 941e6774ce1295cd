/*
 * Builds the form section for identifiers, marriage status and dates, and runs the date picker for
 * its four date fields. Each date field only asks for a pick; one shared coroutine opens the
 * picker, waits without blocking the event loop, and writes the result back to the field that
 * asked.
 */
#include "presentation/home/content_area/contact/additional_information_section.h"

#include "presentation/components/date_picker_dialog.h"
#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_date_field.h"
#include "presentation/home/content_area/contact/contact_text_field.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vesparo {

const QStringList &AdditionalInformationSection::marriageStatusEntries()
{
    // Built once on first use and shared by reference afterwards. The empty first entry offers a
    // blank choice beside the four statuses.
    static const QStringList entries{QString(), u"Married"_s, u"Single"_s, u"Divorced"_s, u"Widowed"_s};
    return entries;
}

// Members are initialised in the order the header declares them, so that order decides the
// sequence of addField calls; reordering the declarations changes it.
AdditionalInformationSection::AdditionalInformationSection(QWidget *parent)
    : ContactSection(u"Additional Information"_s, parent)
    , m_socialSecurityNumber(addField(
          new ContactTextField(u"Social Security Number"_s, {.hint = u"xxx-xx-xxxx"_s,
                                                             .iconName = u"numbers"_s,
                                                             .inputHints = Qt::ImhFormattedNumbersOnly,
                                                             .allowedExtra = u"-"_s})))
    , m_veteranFileNumber(
          addField(new ContactTextField(u"Veteran File Number"_s, {.iconName = u"numbers"_s})))
    , m_dateOfBirth(addField(new ContactDateField(u"Date of Birth"_s)))
    , m_marriageStatus(addField(new ContactChoiceField(u"Marriage Status"_s, marriageStatusEntries())))
    , m_dateOfMarriage(addField(new ContactDateField(u"Date of Marriage"_s)))
    , m_dateOfDivorce(addField(new ContactDateField(u"Date of Divorce"_s)))
    , m_dateOfDeath(addField(new ContactDateField(u"Date of Death"_s)))
{
    setObjectName(u"AdditionalInformationSection"_s);
    for (ContactDateField *field : {m_dateOfBirth, m_dateOfMarriage, m_dateOfDivorce, m_dateOfDeath})
        connect(field, &ContactDateField::pickRequested, this, [this, field] { selectDate(field); });
}

AdditionalInformationSection::~AdditionalInformationSection() = default;

QCoro::Task<> AdditionalInformationSection::selectDate(ContactDateField *field)
{
    // The field may be destroyed while the picker is open. The guard then reads null, and the
    // result is dropped.
    QPointer<ContactDateField> guard(field);
    const QDate initial = field->date().value_or(QDate());
    // A field without a date passes a null QDate as the start. The upper limit is read at each
    // opening, so it follows the current day. An empty result leaves the field as it was.
    const auto picked = co_await pickDate(this, initial, firstPickableDate(), QDate::currentDate());
    if (guard && picked)
        guard->setPickedDate(*picked);
}

} // namespace vesparo
