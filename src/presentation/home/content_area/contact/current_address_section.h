#pragma once

#include "presentation/home/content_area/contact/contact_section.h"

namespace vesparo {

class ContactChoiceField;
class ContactTextField;

// The client's current address. Its "State" entries follow the country chosen in "Country"; they start
// empty, so a stored state shows greyed until a country is chosen, and is saved back unchanged.
class CurrentAddressSection final : public ContactSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrentAddressSection)
public:
    explicit CurrentAddressSection(QWidget *parent = nullptr);
    ~CurrentAddressSection() override;

    // An empty entry, then the 242 countries.
    static const QStringList &countryEntries();
    // The "State" entries for a country: an empty entry, then the states, provinces and territories of
    // the United States, Canada and the United Kingdom; the empty entry alone for any other country.
    static QStringList statesForCountry(const QString &country);

    ContactTextField *address1() const { return m_address1; }
    ContactTextField *address2() const { return m_address2; }
    ContactTextField *city() const { return m_city; }
    ContactTextField *province() const { return m_province; }
    ContactChoiceField *state() const { return m_state; }
    ContactTextField *zipCode() const { return m_zipCode; }
    ContactChoiceField *country() const { return m_country; }

    // Back to no "State" entries, as when the section is new.
    void resetStateList();

private:
    void onCountryChosen(const QString &country);

    ContactTextField *m_address1;
    ContactTextField *m_address2;
    ContactTextField *m_city;
    ContactTextField *m_province;
    ContactChoiceField *m_state;
    ContactTextField *m_zipCode;
    ContactChoiceField *m_country;
};

} // namespace vesparo
