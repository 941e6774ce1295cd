#include "cases/case_wire.h"

#include "rest/wire_shapes.h"

using namespace Qt::StringLiterals;

namespace vesparo::local::wire {

namespace {

constexpr const char16_t *kContactKeys[] = {u"id",
                                            u"owner_id",
                                            u"first_name",
                                            u"middle_name",
                                            u"last_name",
                                            u"date_of_birth",
                                            u"date_of_death",
                                            u"gender",
                                            u"address1",
                                            u"address2",
                                            u"address_city",
                                            u"address_province",
                                            u"address_state",
                                            u"address_zip_code",
                                            u"address_country",
                                            u"phone_number",
                                            u"mobile_number",
                                            u"email",
                                            u"social_security_number",
                                            u"veteran_file_number",
                                            u"married_status",
                                            u"married_date",
                                            u"divorced_date",
                                            u"divorced_state"};

} // namespace

QJsonObject access(const Access &a)
{
    return {{u"document"_s, a.document}, {u"report"_s, a.report}, {u"contact"_s, a.contact}};
}

Access accessFrom(const QJsonValue &value)
{
    if (!value.isObject())
        throw ServiceError(400, u"\"access\" must be an object"_s);
    const auto o = value.toObject();
    const auto level = [&](const QString &key) {
        const QString l = o.value(key).toString();
        if (l != u"read" && l != u"write" && l != u"none")
            throw ServiceError(400, u"\"access."_s + key + u"\" must be read, write or none"_s);
        return l;
    };
    return {level(u"document"_s), level(u"report"_s), level(u"contact"_s)};
}

QJsonObject contact(const QJsonObject &sheet) { return texts(sheet, kContactKeys); }

QJsonObject caseRecord(const CaseRecord &c)
{
    return {{u"contact"_s, contact(c.contact)},
            {u"contact_spouse"_s, contact(c.contactSpouse)},
            {u"date_created"_s, c.dateCreated},
            {u"date_updated"_s, c.dateUpdated},
            {u"id"_s, c.id},
            {u"name"_s, c.name},
            {u"owner_id"_s, c.ownerId},
            {u"organization_id"_s, orNull(c.organizationId)}};
}

QJsonObject caseRow(const CaseRecord &c, const CasePermission &p)
{
    return {
        {u"id"_s, c.id},
        {u"owner_id"_s, c.ownerId},
        {u"organization_id"_s, orNull(c.organizationId)},
        {u"name"_s, c.name},
        {u"permission"_s, QJsonObject{{u"id"_s, p.id}, {u"type"_s, p.type}, {u"access"_s, access(p.access)}}},
        {u"date_created"_s, c.dateCreated},
        {u"date_updated"_s, c.dateUpdated}};
}

} // namespace vesparo::local::wire
