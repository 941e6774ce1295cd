/*
 * Offers fixed lists of countries and of the regions of three of them, and ties the State field to
 * the Country field. A choice in Country reaches onCountryChosen, which empties the state and
 * loads the entries that statesForCountry finds by the country's exact name. The lists are
 * constant arrays, turned into string lists with an empty entry in front so that the user can also
 * choose nothing.
 */
#include "presentation/home/content_area/contact/current_address_section.h"

#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_text_field.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The spelling counts: statesForCountry compares against "United States", "Canada" and "United
// Kingdom", so changing one of these three here without changing it there would leave that country
// with the empty state entry alone. The array order is the order of the entries.
constexpr const char16_t *kCountries[] = {
    u"Afghanistan",
    u"Aland Islands",
    u"Albania",
    u"Algeria",
    u"AmericanSamoa",
    u"Andorra",
    u"Angola",
    u"Anguilla",
    u"Antarctica",
    u"Antigua and Barbuda",
    u"Argentina",
    u"Armenia",
    u"Aruba",
    u"Australia",
    u"Austria",
    u"Azerbaijan",
    u"Bahamas",
    u"Bahrain",
    u"Bangladesh",
    u"Barbados",
    u"Belarus",
    u"Belgium",
    u"Belize",
    u"Benin",
    u"Bermuda",
    u"Bhutan",
    u"Bolivia, Plurinational State of",
    u"Bosnia and Herzegovina",
    u"Botswana",
    u"Brazil",
    u"British Indian Ocean Territory",
    u"Brunei Darussalam",
    u"Bulgaria",
    u"Burkina Faso",
    u"Burundi",
    u"Cambodia",
    u"Cameroon",
    u"Canada",
    u"Cape Verde",
    u"Cayman Islands",
    u"Central African Republic",
    u"Chad",
    u"Chile",
    u"China",
    u"Christmas Island",
    u"Cocos (Keeling) Islands",
    u"Colombia",
    u"Comoros",
    u"Congo",
    u"Congo, The Democratic Republic of the Congo",
    u"Cook Islands",
    u"Costa Rica",
    u"Cote d'Ivoire",
    u"Croatia",
    u"Cuba",
    u"Cyprus",
    u"Czech Republic",
    u"Denmark",
    u"Djibouti",
    u"Dominica",
    u"Dominican Republic",
    u"Ecuador",
    u"Egypt",
    u"El Salvador",
    u"Equatorial Guinea",
    u"Eritrea",
    u"Estonia",
    u"Ethiopia",
    u"Falkland Islands (Malvinas)",
    u"Faroe Islands",
    u"Fiji",
    u"Finland",
    u"France",
    u"French Guiana",
    u"French Polynesia",
    u"Gabon",
    u"Gambia",
    u"Georgia",
    u"Germany",
    u"Ghana",
    u"Gibraltar",
    u"Greece",
    u"Greenland",
    u"Grenada",
    u"Guadeloupe",
    u"Guam",
    u"Guatemala",
    u"Guernsey",
    u"Guinea",
    u"Guinea-Bissau",
    u"Guyana",
    u"Haiti",
    u"Holy See (Vatican City State)",
    u"Honduras",
    u"Hong Kong",
    u"Hungary",
    u"Iceland",
    u"India",
    u"Indonesia",
    u"Iran, Islamic Republic of Persian Gulf",
    u"Iraq",
    u"Ireland",
    u"Isle of Man",
    u"Israel",
    u"Italy",
    u"Jamaica",
    u"Japan",
    u"Jersey",
    u"Jordan",
    u"Kazakhstan",
    u"Kenya",
    u"Kiribati",
    u"Korea, Democratic People's Republic of Korea",
    u"Korea, Republic of South Korea",
    u"Kuwait",
    u"Kyrgyzstan",
    u"Laos",
    u"Latvia",
    u"Lebanon",
    u"Lesotho",
    u"Liberia",
    u"Libyan Arab Jamahiriya",
    u"Liechtenstein",
    u"Lithuania",
    u"Luxembourg",
    u"Macao",
    u"Macedonia",
    u"Madagascar",
    u"Malawi",
    u"Malaysia",
    u"Maldives",
    u"Mali",
    u"Malta",
    u"Marshall Islands",
    u"Martinique",
    u"Mauritania",
    u"Mauritius",
    u"Mayotte",
    u"Mexico",
    u"Micronesia, Federated States of Micronesia",
    u"Moldova",
    u"Monaco",
    u"Mongolia",
    u"Montenegro",
    u"Montserrat",
    u"Morocco",
    u"Mozambique",
    u"Myanmar",
    u"Namibia",
    u"Nauru",
    u"Nepal",
    u"Netherlands",
    u"Netherlands Antilles",
    u"New Caledonia",
    u"New Zealand",
    u"Nicaragua",
    u"Niger",
    u"Nigeria",
    u"Niue",
    u"Norfolk Island",
    u"Northern Mariana Islands",
    u"Norway",
    u"Oman",
    u"Pakistan",
    u"Palau",
    u"Palestinian Territory, Occupied",
    u"Panama",
    u"Papua New Guinea",
    u"Paraguay",
    u"Peru",
    u"Philippines",
    u"Pitcairn",
    u"Poland",
    u"Portugal",
    u"Puerto Rico",
    u"Qatar",
    u"Romania",
    u"Russia",
    u"Rwanda",
    u"Reunion",
    u"Saint Barthelemy",
    u"Saint Helena, Ascension and Tristan Da Cunha",
    u"Saint Kitts and Nevis",
    u"Saint Lucia",
    u"Saint Martin",
    u"Saint Pierre and Miquelon",
    u"Saint Vincent and the Grenadines",
    u"Samoa",
    u"San Marino",
    u"Sao Tome and Principe",
    u"Saudi Arabia",
    u"Senegal",
    u"Serbia",
    u"Seychelles",
    u"Sierra Leone",
    u"Singapore",
    u"Slovakia",
    u"Slovenia",
    u"Solomon Islands",
    u"Somalia",
    u"South Africa",
    u"South Sudan",
    u"South Georgia and the South Sandwich Islands",
    u"Spain",
    u"Sri Lanka",
    u"Sudan",
    u"Suriname",
    u"Svalbard and Jan Mayen",
    u"Swaziland",
    u"Sweden",
    u"Switzerland",
    u"Syrian Arab Republic",
    u"Taiwan",
    u"Tajikistan",
    u"Tanzania, United Republic of Tanzania",
    u"Thailand",
    u"Timor-Leste",
    u"Togo",
    u"Tokelau",
    u"Tonga",
    u"Trinidad and Tobago",
    u"Tunisia",
    u"Turkey",
    u"Turkmenistan",
    u"Turks and Caicos Islands",
    u"Tuvalu",
    u"Uganda",
    u"Ukraine",
    u"United Arab Emirates",
    u"United Kingdom",
    u"United States",
    u"Uruguay",
    u"Uzbekistan",
    u"Vanuatu",
    u"Venezuela, Bolivarian Republic of Venezuela",
    u"Vietnam",
    u"Virgin Islands, British",
    u"Virgin Islands, U.S.",
    u"Wallis and Futuna",
    u"Yemen",
    u"Zambia",
    u"Zimbabwe",
};

// The fifty states, without the District of Columbia; Guam and Puerto Rico stand among the
// countries instead. With the empty entry the field gets 51 entries.
constexpr const char16_t *kUnitedStates[] = {
    u"Alabama",     u"Alaska",       u"Arizona",        u"Arkansas",       u"California",    u"Colorado",
    u"Connecticut", u"Delaware",     u"Florida",        u"Georgia",        u"Hawaii",        u"Idaho",
    u"Illinois",    u"Indiana",      u"Iowa",           u"Kansas",         u"Kentucky",      u"Louisiana",
    u"Maine",       u"Maryland",     u"Massachusetts",  u"Michigan",       u"Minnesota",     u"Mississippi",
    u"Missouri",    u"Montana",      u"Nebraska",       u"Nevada",         u"New Hampshire", u"New Jersey",
    u"New Mexico",  u"New York",     u"North Carolina", u"North Dakota",   u"Ohio",          u"Oklahoma",
    u"Oregon",      u"Pennsylvania", u"Rhode Island",   u"South Carolina", u"South Dakota",  u"Tennessee",
    u"Texas",       u"Utah",         u"Vermont",        u"Virginia",       u"Washington",    u"West Virginia",
    u"Wisconsin",   u"Wyoming",
};

// Ten provinces and three territories in one alphabetical list, 14 entries with the empty one.
constexpr const char16_t *kCanada[] = {
    u"Alberta",
    u"British Columbia",
    u"Manitoba",
    u"New Brunswick",
    u"Newfoundland and Labrador",
    u"Northwest Territories",
    u"Nova Scotia",
    u"Nunavut",
    u"Ontario",
    u"Prince Edward Island",
    u"Quebec",
    u"Saskatchewan",
    u"Yukon",
};

// Not alphabetical: Northern Ireland comes last, and the entries keep this order.
constexpr const char16_t *kUnitedKingdom[] = {
    u"England",
    u"Scotland",
    u"Wales",
    u"Northern Ireland",
};

// The array is taken by reference so that its length N is deduced and no separate count has to be
// kept in step. For kUnitedKingdom N is 4 and the result has 5 entries.
template <std::size_t N> QStringList withEmptyEntry(const char16_t *const (&names)[N])
{
    // The braces make a list holding one null string, not an empty list; a null QString compares
    // equal to an empty text.
    QStringList entries{QString()};
    entries.reserve(qsizetype(N) + 1);
    for (const char16_t *name : names)
        entries << QString::fromUtf16(name);
    return entries;
}

} // namespace

const QStringList &CurrentAddressSection::countryEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls copy nothing.
    static const QStringList entries = withEmptyEntry(kCountries);
    return entries;
}

// The comparison is exact and case-sensitive: "Canada" gives 14 entries, while "canada", an empty
// text or "France" falls through to the last return. Each call builds a new list.
QStringList CurrentAddressSection::statesForCountry(const QString &country)
{
    if (country == u"United States"_s)
        return withEmptyEntry(kUnitedStates);
    if (country == u"Canada"_s)
        return withEmptyEntry(kCanada);
    if (country == u"United Kingdom"_s)
        return withEmptyEntry(kUnitedKingdom);
    // One empty entry, which is not the same as the list without entries that resetStateList sets.
    return {QString()};
}

// Members are initialised in the order the class declares them, whatever the order here, and each
// addField call places its field at once. The declaration order is therefore the order on screen,
// of the Tab key and of fields(), which code that addresses fields by position relies on. Country
// is the seventh field and so completes the column. State starts without entries because no
// country has been chosen yet.
CurrentAddressSection::CurrentAddressSection(QWidget *parent)
    : ContactSection(u"Current Address"_s, parent)
    , m_address1(addField(new ContactTextField(u"Address 1"_s)))
    , m_address2(addField(new ContactTextField(u"Address 2"_s)))
    , m_city(addField(new ContactTextField(u"City"_s)))
    , m_province(addField(new ContactTextField(u"Province"_s)))
    , m_state(addField(new ContactChoiceField(u"State"_s, {})))
    , m_zipCode(addField(new ContactTextField(u"Zip Code"_s, {.iconName = u"numbers"_s})))
    , m_country(addField(new ContactChoiceField(u"Country"_s, countryEntries())))
{
    setObjectName(u"CurrentAddressSection"_s);
    // Within this class the connection is the one link between the two fields: the section does
    // not look at the country's text when a state is set.
    connect(m_country, &ContactChoiceField::chosen, this, &CurrentAddressSection::onCountryChosen);
}

CurrentAddressSection::~CurrentAddressSection() = default;

// Replaces the entries and sets no text, unlike onCountryChosen, which clears the text as well.
void CurrentAddressSection::resetStateList() { m_state->setEntries({}); }

void CurrentAddressSection::onCountryChosen(const QString &country)
{
    // Also when the country chosen is the one already there: the state starts over.
    m_state->setText(QString());
    // The old state is cleared before the new entries arrive, so it is not carried over to another
    // country. After a change from United States with "Ohio" to Canada, the state is empty and
    // offers 14 entries; if the user picks none, the sheet is saved without a state.
    m_state->setEntries(statesForCountry(country));
}

} // namespace vesparo
