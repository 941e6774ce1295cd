/*
 * Turns the service's permission replies into grant values, and writes those values out again as
 * JSON maps, readable text and hashes. Optional reply fields are flattened on the way in: a
 * missing text becomes an empty string and a missing access becomes the default AccessEntity, so
 * the grants themselves hold no optionals. The case grant can also be read straight from a JSON
 * object, with the same defaults. The small helpers at the top hold these rules, and the
 * conversions below rely on them.
 */
#include "domain/entities/access/permission_entity.h"

#include "core/text_form.h"
#include "data/models/response/get_case_list_response/case_permission_response.h"
#include "data/models/response/get_case_permissions_response/group_permission_response.h"
#include "data/models/response/get_case_permissions_response/user_permission_response.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// An absent key, a null and a number all give nullopt, because isString() is true for a JSON
// string alone. An empty string counts as present.
std::optional<QString> textAt(const QJsonObject &map, const QString &key)
{
    const auto value = map.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// A default AccessEntity has `none` for document, report and contact, so a grant that arrives
// without access opens no feature.
AccessEntity accessOf(const std::optional<AccessResponse> &access)
{
    return access ? AccessEntity::fromResponse(*access) : AccessEntity{};
}

} // namespace

CasePermissionEntity CasePermissionEntity::fromResponse(const CasePermissionResponse &response)
{
    // The inner braces fill the PermissionEntity base (id, access); the value after them fills the
    // field of the derived struct. This is positional, so it depends on the order of declaration
    // in the header.
    return {{response.id.value_or(QString()), accessOf(response.access)},
            permissionTypeFromName(response.type)};
}

CasePermissionEntity CasePermissionEntity::fromMap(const QJsonObject &map)
{
    // Access must be a JSON object to be read; any other value gives the default access. The type
    // is passed on as an optional, so permissionTypeFromName() alone decides what a missing type
    // means.
    const auto access = map.value(u"access"_s);
    return {{textAt(map, u"id"_s).value_or(QString()),
             access.isObject() ? AccessEntity::fromMap(access.toObject()) : AccessEntity{}},
            permissionTypeFromName(textAt(map, u"type"_s))};
}

JsonMap CasePermissionEntity::toMap() const
{
    // Uses the same keys that fromMap() reads, so a key renamed here has to be renamed there too.
    return {{u"id"_s, id}, {u"access"_s, access}, {u"type"_s, nameOf(type)}};
}

QString CasePermissionEntity::toString() const
{
    return textForm(u"CasePermissionEntity",
                    {{u"id", id}, {u"access", access.toString()}, {u"type", vesparo::toString(type)}});
}

UserPermissionEntity UserPermissionEntity::fromResponse(const UserPermissionResponse &response)
{
    // Name, userId and email are three neighbouring strings filled by position: swapping two of
    // them in the header or here would still compile and mix up the values.
    return {{response.id.value_or(QString()), accessOf(response.access)},
            response.name.value_or(QString()),
            response.userId.value_or(QString()),
            response.email.value_or(QString()),
            memberStatusFromName(response.status)};
}

JsonMap UserPermissionEntity::toMap() const
{
    // The map uses snake case (`user_id`), while toString() shows the member name (`userId`).
    return {{u"id"_s, id},          {u"access"_s, access}, {u"name"_s, name},
            {u"user_id"_s, userId}, {u"email"_s, email},   {u"status"_s, nameOf(status)}};
}

QString UserPermissionEntity::toString() const
{
    return textForm(u"UserPermissionEntity", {{u"id", id},
                                              {u"access", access.toString()},
                                              {u"name", name},
                                              {u"userId", userId},
                                              {u"email", email},
                                              {u"status", vesparo::toString(status)}});
}

GroupPermissionEntity GroupPermissionEntity::fromResponse(const GroupPermissionResponse &response)
{
    return {{response.id.value_or(QString()), accessOf(response.access)},
            response.groupId.value_or(QString()),
            response.name.value_or(QString())};
}

JsonMap GroupPermissionEntity::toMap() const
{
    return {{u"id"_s, id}, {u"access"_s, access}, {u"group_id"_s, groupId}, {u"name"_s, name}};
}

QString GroupPermissionEntity::toString() const
{
    return textForm(u"GroupPermissionEntity",
                    {{u"id", id}, {u"access", access.toString()}, {u"groupId", groupId}, {u"name", name}});
}

// Covers the same fields as the defaulted operator==, so equal grants get equal hashes. A field
// added to the struct joins the comparison by itself but has to be added here by hand.
size_t qHash(const CasePermissionEntity &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.access, int(p.type));
}

size_t qHash(const UserPermissionEntity &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.access, p.name, p.userId, p.email, int(p.status));
}

size_t qHash(const GroupPermissionEntity &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.access, p.groupId, p.name);
}

} // namespace vesparo
