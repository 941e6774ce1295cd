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

constexpr const char16_t *kProfileKeys[] = {u"id",
                                            u"user_id",
                                            u"behalf",
                                            u"website_visitor_id",
                                            u"website_visitor_ip",
                                            u"practicing",
                                            u"practice_area",
                                            u"volume",
                                            u"referrer",
                                            u"firm_name",
                                            u"user_name",
                                            u"firm_role",
                                            u"email",
                                            u"mobile",
                                            u"goal",
                                            u"case_first_name",
                                            u"case_last_name"};

// Only texts travel in these records; anything else that was stored goes out as null.
template <std::size_t N> QJsonObject texts(const QJsonObject &source, const char16_t *const (&keys)[N])
{
    QJsonObject out;
    for (const auto *key : keys) {
        const auto name = QString::fromUtf16(key);
        const auto value = source.value(name);
        out.insert(name, value.isString() ? value : QJsonValue());
    }
    return out;
}

} // namespace

QJsonValue orNull(const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QString iso(const QDateTime &time) { return time.toUTC().toString(Qt::ISODateWithMs); }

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

QJsonObject settings(const UserRecord &u)
{
    return {{u"id"_s, u.settingsId},
            {u"name"_s, orNull(u.name)},
            {u"mobile_number"_s, orNull(u.mobileNumber)},
            {u"email"_s, orNull(u.email)},
            {u"owner_id"_s, u.id},
            {u"plan"_s, orNull(u.plan)},
            {u"referrer"_s, orNull(u.referrer)},
            {u"website_visitor_id"_s, orNull(u.websiteVisitorId)},
            {u"website_visitor_ip"_s, orNull(u.websiteVisitorIp)},
            {u"status"_s, orNull(u.status)},
            {u"date_created"_s, iso(u.created)},
            {u"date_updated"_s, iso(u.updated)}};
}

QJsonObject profile(const QJsonObject &fields) { return texts(fields, kProfileKeys); }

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

QJsonObject folder(const FolderRecord &f, const QString &permission)
{
    return {{u"id"_s, f.id},
            {u"active"_s, true},
            {u"date_created"_s, iso(f.created)},
            {u"date_updated"_s, iso(f.updated)},
            {u"name"_s, f.name},
            {u"owner_id"_s, f.ownerId},
            {u"parent_id"_s, f.parentId},
            {u"permission"_s, permission}};
}

QJsonObject treeFolder(const QString &id, const QString &name, const QString &ownerId,
                       const QString &parentId, const QString &permission)
{
    const QString epoch = u"2024-01-01T00:00:00.000Z"_s;
    return {{u"id"_s, id},
            {u"active"_s, true},
            {u"date_created"_s, epoch},
            {u"date_updated"_s, epoch},
            {u"name"_s, name},
            {u"owner_id"_s, ownerId},
            {u"parent_id"_s, orNull(parentId)},
            {u"permission"_s, permission}};
}

QJsonObject file(const FileRecord &f, const QString &permission, const QString &rootUrl)
{
    return {{u"id"_s, f.id},
            {u"active"_s, true},
            {u"date_created"_s, iso(f.created)},
            {u"date_updated"_s, iso(f.updated)},
            {u"labels"_s, QJsonArray::fromStringList(f.labels)},
            {u"name"_s, f.name},
            {u"owner_id"_s, f.ownerId},
            {u"parent_id"_s, f.parentId},
            {u"permission"_s, permission},
            {u"proxy"_s, QString(rootUrl + u"/storage/pages/"_s + f.id + u'/')},
            {u"raw_text"_s, f.rawText},
            {u"size"_s, f.size},
            {u"source_file"_s, QString(rootUrl + u"/storage/files/"_s + f.id)},
            {u"status"_s, f.status},
            {u"tokens"_s, f.tokens},
            {u"num_of_pages"_s, f.pages},
            {u"file_token"_s, QJsonValue()}};
}

QJsonObject section(const SectionRecord &s, qint64 sort)
{
    return {{u"header"_s, s.header}, {u"markdown"_s, s.markdown}, {u"sort"_s, sort}, {u"status"_s, s.status}};
}

QJsonObject report(const ReportRecord &r, const QString &rootUrl)
{
    const QString link = rootUrl + u"/storage/reports/"_s + r.id;
    QJsonArray sections;
    for (qsizetype i = 0; i < r.sections.size(); ++i)
        sections.append(section(r.sections[i], i + 1));
    const bool ready = r.status == u"ready";
    return {{u"case_id"_s, r.caseId},
            {u"date_created"_s, iso(r.created)},
            {u"download_link"_s, ready ? QJsonValue(link + u".pdf"_s) : QJsonValue()},
            {u"download_link_docx"_s, ready ? QJsonValue(link + u".docx"_s) : QJsonValue()},
            {u"download_link_csv"_s, ready ? QJsonValue(link + u".csv"_s) : QJsonValue()},
            {u"file_ids"_s, r.fileIds.join(u',')},
            {u"id"_s, r.id},
            {u"name"_s, r.name},
            {u"owner_id"_s, r.ownerId},
            {u"progress"_s, r.progress},
            {u"status"_s, r.status},
            {u"workflow"_s, r.workflow},
            {u"instruction"_s, r.instruction},
            {u"version"_s, r.version},
            {u"enable_rebuild"_s, r.enableRebuild},
            {u"markdown"_s, sections},
            {u"is_read_only_instruction"_s, r.readOnlyInstruction}};
}

QJsonObject reportTemplate(const TemplateRecord &t, bool withData)
{
    QJsonObject out{{u"access_type"_s, t.accessType},
                    {u"created_at"_s, iso(t.created)},
                    {u"created_by"_s, t.createdBy},
                    {u"credits"_s, t.credits},
                    {u"deleted_at"_s, QJsonValue()},
                    {u"description"_s, t.description},
                    {u"id"_s, t.id},
                    {u"name"_s, t.name},
                    {u"organization_id"_s, orNull(t.organizationId)},
                    {u"report_type"_s, t.reportType},
                    {u"status"_s, u"active"_s},
                    {u"updated_at"_s, iso(t.updated)},
                    {u"workflow"_s, t.workflow},
                    {u"read_only"_s, t.readOnly}};
    if (withData) {
        QJsonArray preview;
        for (qsizetype i = 0; i < t.preview.size(); ++i)
            preview.append(section(t.preview[i], i + 1));
        out.insert(u"data"_s, QJsonObject{{u"id"_s, QString(t.id + u"-data"_s)},
                                          {u"instruction"_s, t.instruction},
                                          {u"preview"_s, preview},
                                          {u"request"_s, t.request}});
    }
    return out;
}

QJsonObject conversation(const ConversationRecord &c)
{
    return {{u"id"_s, c.id},
            {u"name"_s, c.name},
            {u"file_ids"_s, QJsonArray::fromStringList(c.fileIds)},
            {u"report_id"_s, orNull(c.reportId)},
            {u"date_created"_s, iso(c.created)},
            {u"date_updated"_s, iso(c.updated)}};
}

QJsonObject team(const QString &id, const QString &name, const QString &role)
{
    return {{u"id"_s, id}, {u"name"_s, name}, {u"user_role"_s, role}};
}

QJsonObject member(const MemberRecord &m, const QString &name)
{
    return {{u"id"_s, m.id},
            {u"user_id"_s, orNull(m.userId)},
            {u"name"_s, orNull(name)},
            {m.kind == TeamKind::Organization ? u"organization_id"_s : u"group_id"_s, m.teamId},
            {u"status"_s, m.status},
            {u"email"_s, orNull(m.email)},
            {u"role"_s, m.role}};
}

} // namespace vesparo::local::wire
