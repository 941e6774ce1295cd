#pragma once

#include "presentation/home/content_area/contact/contact_section.h"

#include <QDate>
#include <qcoro/qcorotask.h>

namespace vesparo {

class ContactChoiceField;
class ContactDateField;
class ContactTextField;

// The client's identifiers, marriage status and the four dates. A date is picked, never typed, from
// 1 January 1900 to today; once set it can be replaced but not cleared here.
class AdditionalInformationSection final : public ContactSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdditionalInformationSection)
public:
    explicit AdditionalInformationSection(QWidget *parent = nullptr);
    ~AdditionalInformationSection() override;

    static const QStringList &marriageStatusEntries();
    static QDate firstPickableDate() { return {1900, 1, 1}; }

    ContactTextField *socialSecurityNumber() const { return m_socialSecurityNumber; }
    ContactTextField *veteranFileNumber() const { return m_veteranFileNumber; }
    ContactDateField *dateOfBirth() const { return m_dateOfBirth; }
    ContactChoiceField *marriageStatus() const { return m_marriageStatus; }
    ContactDateField *dateOfMarriage() const { return m_dateOfMarriage; }
    ContactDateField *dateOfDivorce() const { return m_dateOfDivorce; }
    ContactDateField *dateOfDeath() const { return m_dateOfDeath; }

private:
    // Opens the date picker for `field`; a picked date other than the field's replaces its text.
    QCoro::Task<> selectDate(ContactDateField *field);

    ContactTextField *m_socialSecurityNumber;
    ContactTextField *m_veteranFileNumber;
    ContactDateField *m_dateOfBirth;
    ContactChoiceField *m_marriageStatus;
    ContactDateField *m_dateOfMarriage;
    ContactDateField *m_dateOfDivorce;
    ContactDateField *m_dateOfDeath;
};

} // namespace vesparo
