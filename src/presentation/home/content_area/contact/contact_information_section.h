/*
 * Gives typed access to the fields of one person's section, so that code filling the sheet can
 * reach each input by name instead of by its position.
 */
#pragma once

#include "presentation/home/content_area/contact/contact_section.h"

namespace vesparo {

class ContactChoiceField;
class ContactTextField;

// The contact data of one person: names, gender, phones and e-mail. The client's section and the
// spouse's are the same under their own titles.
class ContactInformationSection final : public ContactSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactInformationSection)
public:
    static inline const QString kClientTitle = QStringLiteral("Contact Information");
    // The constructor compares its title with this text to pick the object name, so a spouse's
    // section has to be built with exactly this string.
    static inline const QString kSpouseTitle = QStringLiteral("Spouse Contact Information");

    explicit ContactInformationSection(const QString &title, QWidget *parent = nullptr);
    ~ContactInformationSection() override;

    static const QStringList &genderEntries();

    ContactTextField *firstName() const { return m_firstName; }
    ContactTextField *middleName() const { return m_middleName; }
    ContactTextField *lastName() const { return m_lastName; }
    ContactChoiceField *gender() const { return m_gender; }
    ContactTextField *phoneNumber() const { return m_phoneNumber; }
    ContactTextField *mobileNumber() const { return m_mobileNumber; }
    ContactTextField *email() const { return m_email; }

private:
    // Members are initialised in this declaration order, whatever the constructor's list says, so
    // moving one changes the order in which the fields reach addField.
    ContactTextField *m_firstName;
    ContactTextField *m_middleName;
    ContactTextField *m_lastName;
    ContactChoiceField *m_gender;
    ContactTextField *m_phoneNumber;
    ContactTextField *m_mobileNumber;
    ContactTextField *m_email;
};

} // namespace vesparo
