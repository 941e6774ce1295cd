/*
 * Converts a contact reply into a sheet and writes the sheet out as JSON, masked text or a hash.
 * The ids and the first and last names become empty strings when missing, while the other fields
 * stay optional, so absent and empty remain different there. Dates are parsed on the way in and
 * formatted again on the way out. The JSON carries the full values; the text form is the one that
 * masks.
 */
#include "domain/entities/contact/contact_entity.h"

#include "core/iso8601.h"
#include "core/text_form.h"
#include "data/models/response/create_case_response/contact_response.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Missing and unreadable both become nullopt, so the unreadable text is lost and can't be written
// back by toMap().
std::optional<QDateTime> dateOf(const std::optional<QString> &text)
{
    return text ? iso8601::parse(*text) : std::nullopt;
}

// For the JSON map: an absent date becomes a default JsonValue, not an empty string that could be
// taken for a date text.
JsonValue dateText(const std::optional<QDateTime> &date)
{
    return date ? JsonValue(iso8601::toZoneKeepingString(*date)) : JsonValue();
}

// The counterpart for toString(), where an absent date is shown as the word null.
QString dateTextOf(const std::optional<QDateTime> &date)
{
    return date ? iso8601::toZoneKeepingString(*date) : u"null"_s;
}

// An absent value returns the seed unchanged and so leaves no trace in the hash. A sheet with just
// address1 "X" and one with just address2 "X" therefore hash alike when the rest is the same;
// operator== still tells them apart.
template <typename T> size_t hashOf(const std::optional<T> &value, size_t seed)
{
    return value ? qHash(*value, seed) : seed;
}

} // namespace

ContactEntity ContactEntity::fromResponse(const ContactResponse &r)
{
    // The values are matched to the members by position. Many neighbours have the same type, so a
    // member moved in the header without the same move here would still compile and put values in
    // the wrong fields.
    return {r.id.value_or(QString()),
            r.ownerId.value_or(QString()),
            r.firstName.value_or(QString()),
            r.middleName,
            r.lastName.value_or(QString()),
            dateOf(r.dateOfBirth),
            dateOf(r.dateOfDeath),
            r.gender,
            r.address1,
            r.address2,
            r.addressCity,
            r.addressProvince,
            r.addressState,
            r.addressZipCode,
            r.addressCountry,
            r.phoneNumber,
            r.mobileNumber,
            r.email,
            r.socialSecurityNumber,
            r.veteranFileNumber,
            r.marriedStatus,
            dateOf(r.marriedDate),
            dateOf(r.divorcedDate),
            r.divorcedState};
}

// Parses into the response type first, so both ways in share the same defaults and date handling.
ContactEntity ContactEntity::fromMap(const QJsonObject &map)
{
    return fromResponse(ContactResponse::fromMap(map));
}

// Writes the social security number, the veteran file number and the date of birth in full, so
// this map does not replace toString() where those must stay hidden.
JsonMap ContactEntity::toMap() const
{
    return {{u"id"_s, id},
            {u"owner_id"_s, ownerId},
            {u"first_name"_s, firstName},
            {u"middle_name"_s, middleName},
            {u"last_name"_s, lastName},
            {u"date_of_birth"_s, dateText(dateOfBirth)},
            {u"date_of_death"_s, dateText(dateOfDeath)},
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
            {u"email"_s, email},
            {u"social_security_number"_s, socialSecurityNumber},
            {u"veteran_file_number"_s, veteranFileNumber},
            {u"married_status"_s, marriedStatus},
            {u"married_date"_s, dateText(marriedDate)},
            {u"divorced_date"_s, dateText(divorcedDate)},
            {u"divorced_state"_s, divorcedState}};
}

QString ContactEntity::toString() const
{
    // Three fields go through masked(); the address, phone numbers and email are shown as they
    // are. A new field is hidden only if it is passed through masked() here.
    return textForm(u"ContactEntity", {{u"id", id},
                                       {u"ownerId", ownerId},
                                       {u"firstName", firstName},
                                       {u"middleName", textOf(middleName)},
                                       {u"lastName", lastName},
                                       {u"dateOfBirth", masked(dateOfBirth)},
                                       {u"dateOfDeath", dateTextOf(dateOfDeath)},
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
                                       {u"marriedDate", dateTextOf(marriedDate)},
                                       {u"divorcedDate", dateTextOf(divorcedDate)},
                                       {u"divorcedState", textOf(divorcedState)}});
}

size_t qHash(const ContactEntity &c, size_t seed)
{
    // These four are plain strings, so they can be hashed together; the optional fields need
    // hashOf() and follow in the loops.
    seed = qHashMulti(seed, c.id, c.ownerId, c.firstName, c.lastName);
    // The list holds pointers, so no string is copied. Each result is the seed of the next step,
    // which makes the order of the fields part of the hash.
    for (const auto *text :
         {&c.middleName, &c.gender, &c.address1, &c.address2, &c.addressCity, &c.addressProvince,
          &c.addressState, &c.addressZipCode, &c.addressCountry, &c.phoneNumber, &c.mobileNumber, &c.email,
          &c.socialSecurityNumber, &c.veteranFileNumber, &c.marriedStatus, &c.divorcedState})
        seed = hashOf(*text, seed);
    // The dates need a loop of their own because the pointers in one such list must share a type.
    for (const auto *date : {&c.dateOfBirth, &c.dateOfDeath, &c.marriedDate, &c.divorcedDate})
        seed = hashOf(*date, seed);
    return seed;
}

} // namespace vesparo
