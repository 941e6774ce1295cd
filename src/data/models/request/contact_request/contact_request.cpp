/*
 * Reads and writes a contact's personal details. `fromMap` and `toMap` use the same 24 snake_case
 * keys, while `toString` lists the same fields under the member names. The three differ in what
 * they do to the values: reading takes them as they are, writing puts the email in lower case, and
 * the text form masks three of them.
 */
#include "data/models/request/contact_request/contact_request.h"

#include "core/text_form.h"

using namespace Qt::StringLiterals;

namespace vesparo {

// All 24 fields are read as optional strings, the dates too: nothing here parses or checks them,
// so a date keeps the format it came in.
ContactRequest ContactRequest::fromMap(const QJsonObject &map)
{
    // The values are matched to the members by position, not by name. As they all have one type,
    // swapping the `married_date` and `divorced_date` lines would compile and store each date in
    // the wrong member; a new field needs its line at its member's place.
    return {json::optString(map, u"id"_s),
            json::optString(map, u"owner_id"_s),
            json::optString(map, u"first_name"_s),
            json::optString(map, u"middle_name"_s),
            json::optString(map, u"last_name"_s),
            json::optString(map, u"date_of_birth"_s),
            json::optString(map, u"date_of_death"_s),
            json::optString(map, u"gender"_s),
            json::optString(map, u"address1"_s),
            json::optString(map, u"address2"_s),
            json::optString(map, u"address_city"_s),
            json::optString(map, u"address_province"_s),
            json::optString(map, u"address_state"_s),
            json::optString(map, u"address_zip_code"_s),
            json::optString(map, u"address_country"_s),
            json::optString(map, u"phone_number"_s),
            json::optString(map, u"mobile_number"_s),
            json::optString(map, u"email"_s),
            json::optString(map, u"social_security_number"_s),
            json::optString(map, u"veteran_file_number"_s),
            json::optString(map, u"married_status"_s),
            json::optString(map, u"married_date"_s),
            json::optString(map, u"divorced_date"_s),
            json::optString(map, u"divorced_state"_s)};
}

// Writes each field as it is held except `email`, which goes out in lower case: "Jo.Lee@Mail" is
// written as "jo.lee@mail". The object itself is not changed, so it still shows the first
// spelling, and a contact read back from this map has the second.
JsonMap ContactRequest::toMap() const
{
    // An absent email must be tested for before `toLower`, since an empty optional may not be
    // dereferenced; it is written as a default `JsonValue`.
    return {{u"id"_s, id},
            {u"owner_id"_s, ownerId},
            {u"first_name"_s, firstName},
            {u"middle_name"_s, middleName},
            {u"last_name"_s, lastName},
            {u"date_of_birth"_s, dateOfBirth},
            {u"date_of_death"_s, dateOfDeath},
            {u"gender"_s, gender},
            {u"address1"_s, address1},
            {u"address2"_s, address2},
            {u"address_city"_s, addressCity},
            {u"address_province"_s, addressProvince},
            {u"address_state"_s, addressState},
            {u"address_zip_code"_s, addressZipCode},
            {u"address_country"_s, addressCountry},
            {u"phone_number"_s, phoneNumber},
            {u"mobile_number"_s, mobileNumber},
            {u"email"_s, email ? JsonValue(email->toLower()) : JsonValue()},
            {u"social_security_number"_s, socialSecurityNumber},
            {u"veteran_file_number"_s, veteranFileNumber},
            {u"married_status"_s, marriedStatus},
            {u"married_date"_s, marriedDate},
            {u"divorced_date"_s, divorcedDate},
            {u"divorced_state"_s, divorcedState}};
}

// Birth date, social security number and veteran file number go through `masked`; the other
// fields, among them names, address, phone numbers and email, go through `textOf`. A field added
// here has to be put in one group or the other by hand. The email appears as held, not in the
// lower case that `toMap` writes.
QString ContactRequest::toString() const
{
    return textForm(u"ContactRequest", {{u"id", textOf(id)},
                                        {u"ownerId", textOf(ownerId)},
                                        {u"firstName", textOf(firstName)},
                                        {u"middleName", textOf(middleName)},
                                        {u"lastName", textOf(lastName)},
                                        {u"dateOfBirth", masked(dateOfBirth)},
                                        {u"dateOfDeath", textOf(dateOfDeath)},
                                        {u"gender", textOf(gender)},
                                        {u"address1", textOf(address1)},
                                        {u"address2", textOf(address2)},
                                        {u"addressCity", textOf(addressCity)},
                                        {u"addressProvince", textOf(addressProvince)},
                                        {u"addressState", textOf(addressState)},
                                        {u"addressZipCode", textOf(addressZipCode)},
                                        {u"addressCountry", textOf(addressCountry)},
                                        {u"phoneNumber", textOf(phoneNumber)},
                                        {u"mobileNumber", textOf(mobileNumber)},
                                        {u"email", textOf(email)},
                                        {u"socialSecurityNumber", masked(socialSecurityNumber)},
                                        {u"veteranFileNumber", masked(veteranFileNumber)},
                                        {u"marriedStatus", textOf(marriedStatus)},
                                        {u"marriedDate", textOf(marriedDate)},
                                        {u"divorcedDate", textOf(divorcedDate)},
                                        {u"divorcedState", textOf(divorcedState)}});
}

} // namespace vesparo
