/*
 * Runs an ApiProviderImpl against a local HTTP service and checks both directions of the exchange:
 * the exact request that arrives and the value that comes back. One large table holds a row per
 * operation, with the call, the request it must produce, a canned reply and a short text read from
 * the parsed result; a single loop plays the rows and compares them. The fixture signs in first,
 * then empties the service's journal, so a test counts requests from a clean start. Replies are
 * queued just before the call that consumes them, and the journal is read after that call has been
 * awaited. The smaller tests cover what a table of successes cannot: failed statuses, malformed
 * replies, header parsing, time zones and the encoding or refusal of odd path arguments.
 */
#include "core/message_error.h"
#include "data/datasources/remote/api/api_path.h"
#include "data/datasources/remote/api/api_provider_impl.h"
#include "support/api_records.h"
#include "support/session_fixture.h"

#include <QSet>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// How a request must have travelled.
enum class Via {
    // The table test expects the bearer header for this value and for secondApi alike; what
    // separates the two is whether the received target starts with "/api/v1/".
    token,     // main interface with the session's token
    noToken,   // main interface without one
    secondApi, // second interface under "api/v1/", with the token
    // Here the Authorization header must be empty. A PUT sent this way is also expected to carry
    // "text/plain", where the other requests with a body carry "application/json".
    absolute,  // an absolute address, without a token
};

// The rows are built by a free function that has no access to the fixture, so the values known
// only after sign-in reach their lambdas through this struct.
struct Ctx {
    QString uid;
    QString root; // the local service's root address
};

// Turns a task of some response type into a task of text, which lets operations with different
// result types share one table column. Task and describer are taken by value, so the coroutine
// frame owns both while it is suspended; references to the caller's temporaries would dangle after
// the first suspension.
template <typename T, typename Describe>
QCoro::Task<QString> described(QCoro::Task<T> task, Describe describe)
{
    // The result stays in the coroutine frame while the describer reads it by reference. The
    // describer hands back a QString of its own, so nothing refers to the result after the frame
    // is gone.
    const T result = co_await std::move(task);
    co_return describe(result);
}

// Counterpart of described() for operations that return nothing. The word "done" is produced only
// after the await has finished normally; an exception from the task passes through and no text
// appears.
QCoro::Task<QString> done(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return u"done"_s;
}

// Rows are filled by position, so the order of these fields is part of the table's format.
// Swapping two neighbours of the same type, such as body and reply, would still compile and would
// silently change what the rows check.
struct Row {
    // Serves as the trace label when a check fails and as the key for counting covered operations,
    // so two rows with the same name count as one.
    const char *op;
    // The context arrives by reference and the returned task may still be suspended, so the
    // context has to outlive the task. The table test meets this by awaiting each task at once
    // with a context held in the fixture.
    std::function<QCoro::Task<QString>(ApiProvider &, const Ctx &)> call;
    QByteArray method;
    // Compared in encoded form, so "%20" and "%2F" are written as they travel. Besides "{uid}",
    // the placeholder "{now}" is replaced, by the test clock's time in milliseconds.
    QString target; // path and query as the service receives them; "{uid}" is the user id
    Via via;
    // An empty value also decides the header check: such a row expects an empty Content-Type.
    QByteArray body;  // exactly as sent; empty: no body
    // Null and empty differ here. A bare {} in a row makes a null array, so no answer is injected,
    // while the quoted "{}" is a two-byte JSON object sent back to the caller.
    QByteArray reply; // the canned answer; null: the service's own route answers
    QString parsed;   // what the call gave back, described
};

// The three values go out as "document", "report" and "contact". As they are equal, rows using
// this constant cannot reveal a swapped field; the updateCasePermissionById row uses three
// different values for that.
const AccessRequest kRead{u"read"_s, u"read"_s, u"read"_s};

// One shared request for the single and the batch update rows. It must stay in step with
// kFileUpdateJson, which is its expected serialisation.
UpdateFileRequest fileUpdate()
{
    // The values are positional and appear in the body as id, labels, name, owner_id, parent_id,
    // source_file and status, in that order.
    return {u"file-1"_s,   {u"Medical"_s},   u"scan.pdf"_s, u"owner-1"_s,
            u"folder-1"_s, u"https://s/f"_s, u"ready"_s};
}
// Compared byte by byte, so key order and the absence of spaces matter. The batch row wraps the
// same text in {"files":[...]}, which shows that an entry is written there just as it is when sent
// alone.
const QByteArray kFileUpdateJson =
    R"({"id":"file-1","labels":["Medical"],"name":"scan.pdf","owner_id":"owner-1","parent_id":"folder-1",)"
    R"("source_file":"https://s/f","status":"ready"})";

// Builds the complete contact object expected in a create-case body, with two variable names and
// null for the remaining keys. The arguments are pasted in without JSON escaping, so they must not
// contain quotes or backslashes.
QByteArray contactJson(const QByteArray &first, const QByteArray &last)
{
    const auto text = [](const QByteArray &v) -> QByteArray {
        // The test is for null, not for empty: contactJson({}, {}) writes null for both names,
        // whereas an empty but non-null array would write a pair of quotes.
        return v.isNull() ? QByteArray("null") : '"' + v + '"';
    };
    // The key order is that of the serialised request. A field added to the contact has to be
    // inserted here at the position where it is written, or the createCase row stops matching.
    return R"({"id":null,"owner_id":null,"first_name":)" + text(first) +
           R"(,"middle_name":null,"last_name":)" + text(last) +
           R"(,"date_of_birth":null,"date_of_death":null,"gender":null,"address1":null,"address2":null,)"
           R"("address_city":null,"address_province":null,"address_state":null,"address_zip_code":null,)"
           R"("address_country":null,"phone_number":null,"mobile_number":null,"email":null,)"
           R"("social_security_number":null,"veteran_file_number":null,"married_status":null,)"
           R"("married_date":null,"divorced_date":null,"divorced_state":null})";
}

// Opening part of the signup profile body, shared by the create and update rows. It includes the
// opening brace and ends in a comma, so a row must append at least one more key and the closing
// brace.
const QByteArray kProfileNulls = R"({"id":null,"user_id":null,"behalf":null,"website_visitor_id":null,)"
                                 R"("website_visitor_ip":null,)";

// Every operation of the gateway, in the order of its interface.
std::vector<Row> allOperations()
{
    // Common start of the two folder listing queries. The commas are expected unencoded on the
    // wire, and the parts that differ, parent_id and file_token, are appended in the rows.
    const QString files = u"status=queue,ready,failed,protected&size=1000"_s;
    // A row reads: name, call, method, target, route kind, body sent, reply, text expected from
    // the parsed reply. A new operation needs a row here and a matching change to the
    // distinct-name count at the end of the table test.
    return {
        // Account
        {"importUserProfile",
         [](ApiProvider &api, const Ctx &c) {
             // The describers call value() on optional fields on purpose. If the reply was not
             // parsed into the field, value() throws and the row fails, instead of comparing some
             // default. The request has no payload of its own, yet a body of "{}" is expected.
             return described(api.importUserProfile(u"prof-1"_s, c.uid),
                              [](const ImportUserProfileResponse &r) -> QString { return r.userId.value(); });
         },
         "POST", u"/signup/users/{uid}/profile/prof-1/import"_s, Via::token, "{}",
         R"({"status":"imported","user_id":"u-9"})", u"u-9"_s},
        {"createSignupProfile",
         [](ApiProvider &api, const Ctx &) {
             // Only two fields are set, and the expected body names the others with null. Unset
             // optional fields are therefore sent explicitly rather than left out.
             SignupProfilePayload p;
             p.practicing = u"legal"_s;
             p.userName = u"Ann Lee"_s;
             return described(api.createSignupProfile(p), [](const GetSignupProfileResponse &r) -> QString {
                 return r.profile->userName.value();
             });
         },
         "POST", u"/signup/profile"_s, Via::token,
         kProfileNulls +
             R"("practicing":"legal","practice_area":null,"volume":null,"referrer":null,)"
             R"("firm_name":null,"user_name":"Ann Lee","firm_role":null,"email":null,"mobile":null,)"
             R"("goal":null,"case_first_name":null,"case_last_name":null})",
         R"({"status":"ok","profile":{"id":"prof-1","user_name":"Ann Lee"},"profile_id":"prof-1"})",
         u"Ann Lee"_s},
        {"updateSignupProfile",
         [](ApiProvider &api, const Ctx &) {
             // An update uses the same payload type as the creation, so changing the firm name
             // alone still sends user_name and the remaining keys as null.
             SignupProfilePayload p;
             p.firmName = u"Lee LLP"_s;
             // The reply has profile_id but no profile object, so this reads the identifier that
             // stands beside the profile and not one inside it.
             return described(
                 api.updateSignupProfile(u"prof-1"_s, p),
                 [](const GetSignupProfileResponse &r) -> QString { return r.profileId.value(); });
         },
         "POST", u"/signup/profile/prof-1"_s, Via::token,
         kProfileNulls +
             R"("practicing":null,"practice_area":null,"volume":null,"referrer":null,)"
             R"("firm_name":"Lee LLP","user_name":null,"firm_role":null,"email":null,"mobile":null,)"
             R"("goal":null,"case_first_name":null,"case_last_name":null})",
         R"({"profile_id":"prof-1"})", u"prof-1"_s},
        {"checkPhoneNumberValid",
         [](ApiProvider &api, const Ctx &) {
             // The "+" of the number is expected unchanged in the path. The fixture is signed in
             // when this runs, so the row also shows that the token is left off even though one is
             // available.
             return described(api.checkPhoneNumberValid(u"+1-2425551234"_s),
                              [](const CheckPhoneNumberValidResponse &r) -> QString {
                                  // QVariant turns the boolean into the text "true" or "false",
                                  // which makes it comparable with the string column.
                                  return QVariant(r.valid.value()).toString();
                              });
         },
         "GET",
         u"/users/validate/+1-2425551234"_s,
         Via::noToken,
         {},
         R"({"valid":true})",
         u"true"_s},
        {"verifySignupEmail",
         [](ApiProvider &api, const Ctx &) {
             return described(api.verifySignupEmail(u"prof-1"_s, {u"Ann@Example.com"_s, u"123456"_s}),
                              [](const GeneralResponse &r) -> QString { return r.message.value(); });
         },
         "POST", u"/signup/profile/prof-1/email/verification/confirm"_s, Via::token,
         R"({"new_email":"ann@example.com","verification_code":"123456"})", R"({"message":"verified"})",
         u"verified"_s},
        {"sendSignupEmailVerificationCode",
         [](ApiProvider &api, const Ctx &) {
             // Shares the beginning of its path with the confirming call; only the final
             // "/confirm" separates asking for a code from submitting one.
             return described(api.sendSignupEmailVerificationCode(u"prof-1"_s, {u"Ann@Example.com"_s}),
                              [](const GeneralResponse &r) -> QString { return r.message.value(); });
         },
         "POST", u"/signup/profile/prof-1/email/verification"_s, Via::token,
         R"({"new_email":"ann@example.com"})", R"({"message":"sent"})", u"sent"_s},
        {"getSignupProfile",
         [](ApiProvider &api, const Ctx &) {
             return described(
                 api.getSignupProfile(u"prof-1"_s),
                 [](const GetSignupProfileResponse &r) -> QString { return r.profile->email.value(); });
         },
         "GET",
         u"/signup/profile/prof-1"_s,
         Via::token,
         {},
         R"({"profile":{"email":"ann@example.com"}})",
         u"ann@example.com"_s},
        {"recordUserEvent",
         [](ApiProvider &api, const Ctx &) {
             // The event's data is a free-form map. The nested number must arrive as 3 and not as
             // "3", which the exact body comparison checks.
             return done(api.recordUserEvent({u"vs_user_case-list_view"_s, u"windows-desktop"_s,
                                              u"/home/cases"_s, JsonMap{{u"count"_s, 3}}}));
         },
         "POST", u"/api/v1/track/event"_s, Via::secondApi,
         R"({"event":"vs_user_case-list_view","origin":"windows-desktop","path":"/home/cases","data":{"count":3}})",
         "{}", u"done"_s},
        {"acquireEmail",
         [](ApiProvider &api, const Ctx &c) { return done(api.acquireEmail({u"inv-1"_s}, c.uid)); }, "POST",
         u"/users/{uid}/invitations/acquire"_s, Via::token, R"({"token":"inv-1"})",
         R"({"status":"acquired"})", u"done"_s},
        {"getShareLinkInfoByToken",
         [](ApiProvider &api, const Ctx &) {
             // Like the phone check, this goes out without a token although a session exists.
             return described(api.getShareLinkInfoByToken(u"tok-1"_s),
                              [](const GetShareLinkInfoByTokenResponse &r) -> QString {
                                  // The organisation name is obtained through a method, not a
                                  // field: with entity_type "org" and entity_name "Lee LLP" in the
                                  // reply it gives "Lee LLP".
                                  return r.email.value() + u' ' + r.getOrganizationName().value();
                              });
         },
         "GET",
         u"/invitation/token/tok-1"_s,
         Via::noToken,
         {},
         R"({"entity_type":"org","entity_name":"Lee LLP","email":"bob@example.com"})",
         u"bob@example.com Lee LLP"_s},
        {"verifyEmail",
         [](ApiProvider &api, const Ctx &c) {
             // The user id comes first here, while in sendEmailVerificationCode it comes last.
             // Both calls also lower-case the address.
             return described(api.verifyEmail(c.uid, {u"Ann@Example.com"_s, u"654321"_s}),
                              [](const GeneralResponse &r) -> QString { return r.message.value(); });
         },
         "POST", u"/users/{uid}/email/verification/confirm"_s, Via::token,
         R"({"new_email":"ann@example.com","verification_code":"654321"})", R"({"message":"ok"})", u"ok"_s},
        {"sendEmailVerificationCode",
         [](ApiProvider &api, const Ctx &c) {
             // The canned reply has status 200, an "error" text and no "status" key. Such a reply
             // is no exception: the text reaches the caller as a field, and the caller has to look
             // at it.
             return described(api.sendEmailVerificationCode({u"Ann@Example.com"_s}, c.uid),
                              [](const GeneralResponse &r) -> QString { return r.error.value(); });
         },
         "POST", u"/users/{uid}/email/verification"_s, Via::token, R"({"new_email":"ann@example.com"})",
         R"({"error":"slow down"})", u"slow down"_s},
        {"updateUserSettings",
         [](ApiProvider &api, const Ctx &c) {
             // Four positional values are given; the three that are left unset appear at the end
             // of the body as null. The address is lower-cased, the name keeps its capitals.
             UpdateUserSettingsRequest r{u"owner-1"_s, u"Ann Lee"_s, u"+15550100001"_s, u"Ann@Example.com"_s};
             return described(
                 api.updateUserSettings(r, c.uid),
                 [](const GetUserSettingsResponse &s) -> QString { return s.setting->name.value(); });
         },
         "POST", u"/users/{uid}/settings"_s, Via::token,
         R"({"owner_id":"owner-1","name":"Ann Lee","mobile_number":"+15550100001","email":"ann@example.com",)"
         R"("referrer":null,"website_visitor_id":null,"website_visitor_ip":null})",
         R"({"setting":{"name":"Ann Lee"}})", u"Ann Lee"_s},
        {"getUserModules",
         [](ApiProvider &api, const Ctx &c) {
             // Nested and optional at two levels: the arrow needs the modules object to be present
             // and value() needs the flag inside it.
             return described(api.getUserModules(c.uid), [](const GetUserModulesResponse &r) -> QString {
                 return QVariant(r.modules->cases.value()).toString();
             });
         },
         "GET",
         u"/users/{uid}/modules"_s,
         Via::token,
         {},
         R"({"modules":{"cases":true}})",
         u"true"_s},
        {"getUserProfile",
         [](ApiProvider &api, const Ctx &c) {
             // The profile of a signed-in user is read into the same response type as the signup
             // profile, so a change to that type affects both endpoints.
             return described(api.getUserProfile(c.uid), [](const GetSignupProfileResponse &r) -> QString {
                 return r.profile->userName.value();
             });
         },
         "GET",
         u"/users/{uid}/profile"_s,
         Via::token,
         {},
         R"({"profile":{"user_name":"Ann"}})",
         u"Ann"_s},
        {"getUserSettings",
         [](ApiProvider &api, const Ctx &c) {
             // Reading uses the singular path ".../setting", whereas updateUserSettings posts to
             // the plural ".../settings". The two targets are not interchangeable.
             return described(api.getUserSettings(c.uid), [](const GetUserSettingsResponse &r) -> QString {
                 return r.setting->email.value();
             });
         },
         "GET",
         u"/users/{uid}/setting"_s,
         Via::token,
         {},
         R"({"setting":{"email":"ann@example.com"}})",
         u"ann@example.com"_s},

        // Cases
        {"createCase",
         [](ApiProvider &api, const Ctx &c) {
             // The spouse is never touched, so its object goes out with nulls throughout. The
             // untouched id goes out as an empty string instead of null, since the expected body
             // has "id":"".
             CreateCaseRequest r;
             r.contact.firstName = u"Ann"_s;
             r.contact.lastName = u"Lee"_s;
             // The dates are plain strings to the request and must be sent unaltered, with
             // milliseconds and without a zone suffix.
             r.dateCreated = r.dateUpdated = u"2024-01-02T03:04:05.000"_s;
             r.name = u"Ann Lee"_s;
             r.ownerId = u"owner-1"_s;
             // The describer's parameter is named res because r is already the request in the
             // enclosing lambda.
             return described(api.createCase(r, c.uid),
                              [](const CreateCaseResponse &res) -> QString { return res.case_->id.value(); });
         },
         "POST", u"/users/{uid}/case"_s, Via::token,
         R"({"contact":)" + contactJson("Ann", "Lee") + R"(,"contact_spouse":)" + contactJson({}, {}) +
             R"(,"date_created":"2024-01-02T03:04:05.000","date_updated":"2024-01-02T03:04:05.000","id":"",)"
             R"("name":"Ann Lee","owner_id":"owner-1","organization_id":null})",
         R"({"case":{"id":"case-1","name":"Ann Lee"},"status":"created"})", u"case-1"_s},
        {"getCase",
         [](ApiProvider &api, const Ctx &c) {
             // Reading a case gives the same response type as creating one; only the "case" object
             // is filled by this reply.
             return described(api.getCase(u"case-1"_s, c.uid),
                              [](const CreateCaseResponse &r) -> QString { return r.case_->name.value(); });
         },
         "GET",
         u"/users/{uid}/case/case-1"_s,
         Via::token,
         {},
         R"({"case":{"name":"Ann Lee"}})",
         u"Ann Lee"_s},
        {"deleteCase",
         [](ApiProvider &api, const Ctx &c) { return done(api.deleteCase(u"case-1"_s, c.uid)); },
         "DELETE",
         u"/users/{uid}/case/case-1"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getCaseList",
         [](ApiProvider &api, const Ctx &c) {
             // This operation returns the bare list: the surrounding "cases" object has already
             // been removed when the describer sees the result.
             return described(api.getCaseList(c.uid), [](const QList<CaseListResponse> &cases) -> QString {
                 QStringList ids;
                 // Joining the ids checks number and order in one comparison: two entries in the
                 // reply must give "case-1,case-2".
                 for (const auto &one : cases)
                     ids << one.id.value();
                 return ids.join(u',');
             });
         },
         "GET",
         u"/users/{uid}/cases"_s,
         Via::token,
         {},
         R"({"cases":[{"id":"case-1"},{"id":"case-2"}]})",
         u"case-1,case-2"_s},
        {"getCasePermissions",
         [](ApiProvider &api, const Ctx &c) {
             // The groups list is optional, unlike some other lists in these responses, so it is
             // dereferenced before its first element is read.
             return described(
                 api.getCasePermissions(u"case-1"_s, c.uid),
                 [](const GetCasePermissionsResponse &r) -> QString { return r.groups->at(0).name.value(); });
         },
         "GET",
         u"/users/{uid}/case/case-1/permissions"_s,
         Via::token,
         {},
         R"({"groups":[{"name":"Team"}],"users":[]})",
         u"Team"_s},
        {"shareCase",
         [](ApiProvider &api, const Ctx &c) {
             ShareCaseRequest r;
             // The user is identified by address, so user_id goes out as null, and the address is
             // lower-cased inside the nested list too. The groups member stays unset and is sent
             // as null, not as an empty list.
             r.users = QList<UserPermissionRequest>{{std::nullopt, u"Bob@Example.com"_s, kRead}};
             return done(api.shareCase(u"case-1"_s, r, c.uid));
         },
         "POST", u"/users/{uid}/case/case-1/permissions"_s, Via::token,
         R"({"groups":null,"users":[{"user_id":null,"email":"bob@example.com",)"
         R"("access":{"document":"read","report":"read","contact":"read"}}]})",
         "{}", u"done"_s},
        {"updateCasePermissionById",
         [](ApiProvider &api, const Ctx &c) {
             // Three different values tie each position to its key: "write" goes to document,
             // "read" to report and "none" to contact. The outer braces are the request, the inner
             // ones its access member.
             return done(api.updateCasePermissionById(u"case-1"_s, u"perm-1"_s,
                                                      {{u"write"_s, u"read"_s, u"none"_s}}, c.uid));
         },
         "POST", u"/users/{uid}/case/case-1/permissions/perm-1"_s, Via::token,
         R"({"access":{"document":"write","report":"read","contact":"none"}})", "{}", u"done"_s},
        {"deleteCasePermissionById",
         [](ApiProvider &api, const Ctx &c) {
             // The arguments follow the path here: case first, then permission. The user id comes
             // last although it stands first in the path.
             return done(api.deleteCasePermissionById(u"case-1"_s, u"perm-1"_s, c.uid));
         },
         "DELETE",
         u"/users/{uid}/case/case-1/permissions/perm-1"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},

        // Documents
        {"acquireUploadId",
         [](ApiProvider &api, const Ctx &c) {
             // In a JSON body the space of "scan 1.pdf" stays a space; the percent-encoded form
             // belongs to addresses, as the next row shows.
             return described(
                 api.acquireUploadId(u"scan 1.pdf"_s, c.uid),
                 [](const AcquireUploadIdResponse &r) -> QString { return r.uploadPath.value(); });
         },
         "POST", u"/users/{uid}/file/s3/multipart/upload_id"_s, Via::token, R"({"filename":"scan 1.pdf"})",
         R"({"status":"created","upload_id":"up-1","upload_path":"uploads/owner-1/scan 1.pdf"})",
         u"uploads/owner-1/scan 1.pdf"_s},
        {"getPresignedUrl",
         [](ApiProvider &api, const Ctx &c) {
             // The part number is the first argument but the second of the trailing path values,
             // after the upload id. The storage path keeps its slashes and has its space encoded,
             // so "uploads/owner-1/scan 1.pdf" becomes "uploads/owner-1/scan%201.pdf".
             return described(
                 api.getPresignedUrl(2, u"up-1"_s, u"uploads/owner-1/scan 1.pdf"_s, c.uid),
                 [](const GetPresignedUrlResponse &r) -> QString { return r.presignedUrl.value(); });
         },
         "GET",
         u"/users/{uid}/file/s3/multipart/presign_url/up-1/2/uploads/owner-1/scan%201.pdf"_s,
         Via::token,
         {},
         R"({"status":"created","presigned_url":"https://s3/x?sig=1"})",
         u"https://s3/x?sig=1"_s},
        {"putChunkToS3",
         [](ApiProvider &api, const Ctx &c) {
             // The address already carries encoded characters in its query and must arrive byte
             // for byte. Decoding "%2F" or encoding it again to "%252F" would alter a signed
             // address, and storage services reject a signature that no longer matches.
             return described(
                 api.putChunkToS3("chunk-bytes", 3,
                                  c.root +
                                      u"/upload/part-3?X-Amz-Signature=a%2Fb%3D&X-Amz-Credential=k%2F24"_s),
                 [](const PartRequest &r) -> QString {
                     // With a null reply column the route installed in SetUp answers. The path
                     // segment "part-3" gives the header "etag-3" in quotes, the quotes are
                     // removed, and with part number 3 the text is "3:etag-3".
                     return QString::number(r.partNumber) + u':' + r.etag;
                 });
         },
         "PUT",
         u"/upload/part-3?X-Amz-Signature=a%2Fb%3D&X-Amz-Credential=k%2F24"_s,
         Via::absolute,
         "chunk-bytes",
         {},
         u"3:etag-3"_s},
        {"completeUpload",
         [](ApiProvider &api, const Ctx &c) {
             // The parts are pairs of number and tag, the same two values that putChunkToS3
             // returns for an uploaded part.
             CompleteUploadRequest r{
                 u"scan 1.pdf"_s, {{1, u"e1"_s}, {2, u"e2"_s}}, u"uploads/owner-1/scan 1.pdf"_s};
             // Argument order and path order differ: folder, then the value "none", then the
             // upload id are passed, but "none" ends up as the last path segment, behind the
             // upload id.
             return described(api.completeUpload(r, u"folder-1"_s, u"none"_s, u"up-1"_s, c.uid),
                              [](const CompleteUploadResponse &res) -> QString {
                                  return res.status.value() + u' ' + res.files->at(0).id.value();
                              });
         },
         "POST", u"/users/{uid}/folders/folder-1/file/s3/multipart/upload_id/up-1/none"_s, Via::token,
         R"({"filename":"scan 1.pdf","parts":[{"part_number":1,"etag":"e1"},{"part_number":2,"etag":"e2"}],)"
         R"("path":"uploads/owner-1/scan 1.pdf"})",
         R"({"status":"upserted","files":[{"id":"file-1"}]})", u"upserted file-1"_s},
        {"createFolders",
         [](ApiProvider &api, const Ctx &c) {
             // The list is sent as a bare JSON array with no object around it. A null QString for
             // the id is written as an empty string, not as null.
             const QList<CreateFolderRequest> folders{
                 {true, QString(), u"Medical"_s, u"owner-1"_s, u"case-1"_s},
                 {true, QString(), u"Billing"_s, u"owner-1"_s, u"case-1"_s}};
             // Reading the second folder shows that the reply's list is parsed beyond its first
             // element.
             return described(
                 api.createFolders(folders, c.uid),
                 [](const GetFoldersAndFilesResponse &r) -> QString { return r.folders->at(1).id.value(); });
         },
         "POST", u"/users/{uid}/folders"_s, Via::token,
         R"([{"active":true,"id":"","name":"Medical","owner_id":"owner-1","parent_id":"case-1"},)"
         R"({"active":true,"id":"","name":"Billing","owner_id":"owner-1","parent_id":"case-1"}])",
         R"({"status":"created","folders":[{"id":"f1"},{"id":"f2"}]})", u"f2"_s},
        {"getCaseFoldersAndFiles",
         [](ApiProvider &api, const Ctx &c) {
             // The case id does not appear in the path; it is sent as the parent_id query value.
             // The fixed status list, size and file_token are added by the call and not by the
             // caller.
             return described(api.getCaseFoldersAndFiles(u"case-1"_s, c.uid),
                              [](const GetFoldersAndFilesResponse &r) -> QString {
                                  // The size is a JSON number and is turned into text only for the
                                  // comparison.
                                  return QString::number(r.files->at(0).size.value());
                              });
         },
         "GET",
         u"/users/{uid}/case_folders_and_files?"_s + files + u"&parent_id=case-1&file_token=false"_s,
         Via::token,
         {},
         R"({"files":[{"id":"file-1","size":2048}]})",
         u"2048"_s},
        {"getUserFoldersAndFiles",
         [](ApiProvider &api, const Ctx &c) {
             // Takes an optional parent. This row passes one; UserRootListingLeavesOutTheParent
             // covers the call without it.
             return described(api.getUserFoldersAndFiles(u"folder-9"_s, c.uid),
                              [](const GetFoldersAndFilesResponse &r) -> QString {
                                  return r.folders->at(0).name.value();
                              });
         },
         "GET",
         u"/users/{uid}/folders_and_files?"_s + files + u"&parent_id=folder-9&file_token=false"_s,
         Via::token,
         {},
         R"({"folders":[{"name":"Inbox"}]})",
         u"Inbox"_s},
        {"getCaseFilesByIds",
         [](ApiProvider &api, const Ctx &c) {
             // The ids form one path segment, joined with plain commas in the order given.
             return described(
                 api.getCaseFilesByIds(u"case-1"_s, {u"a"_s, u"b"_s, u"c"_s}, c.uid),
                 [](const GetFilesByIdsResponse &r) -> QString { return r.files->at(0).id.value(); });
         },
         "GET",
         u"/users/{uid}/case/case-1/files/a,b,c?status=ready&file_token=false"_s,
         Via::token,
         {},
         R"({"files":[{"id":"a"}]})",
         u"a"_s},
        {"getUserFilesByIds",
         [](ApiProvider &api, const Ctx &c) {
             // Same joining of ids as for case files, but the path has no case in it. The status
             // filter is added by the call.
             return described(
                 api.getUserFilesByIds({u"a"_s, u"b"_s}, c.uid),
                 [](const GetFilesByIdsResponse &r) -> QString { return r.files->at(0).status.value(); });
         },
         "GET",
         u"/users/{uid}/files/a,b?status=ready&file_token=false"_s,
         Via::token,
         {},
         R"({"files":[{"status":"ready"}]})",
         u"ready"_s},
        {"getLabels",
         [](ApiProvider &api, const Ctx &c) {
             // The label list is a plain member and not an optional, so it can be joined directly.
             // The status filter is shorter than for the folder listings: queue and ready.
             return described(api.getLabels(c.uid),
                              [](const GetLabelsResponse &r) -> QString { return r.filesLabels.join(u','); });
         },
         "GET",
         u"/users/{uid}/case_files_labels?status=queue,ready&size=1000"_s,
         Via::token,
         {},
         R"({"files_labels":["Medical","Billing"]})",
         u"Medical,Billing"_s},
        {"getFile",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getFile(u"file-1"_s, c.uid),
                              [](const GetFileResponse &r) -> QString { return r.file->name.value(); });
         },
         "GET",
         u"/users/{uid}/file/file-1"_s,
         Via::token,
         {},
         R"({"file":{"name":"scan.pdf"}})",
         u"scan.pdf"_s},
        {"updateFile",
         [](ApiProvider &api, const Ctx &c) {
             // The file id is sent twice, once in the path from the first argument and once in the
             // body from fileUpdate().
             return done(api.updateFile(u"file-1"_s, fileUpdate(), c.uid));
         },
         "POST", u"/users/{uid}/file/file-1"_s, Via::token, kFileUpdateJson, "{}", u"done"_s},
        {"batchUpdateFiles",
         [](ApiProvider &api, const Ctx &c) { return done(api.batchUpdateFiles({{fileUpdate()}}, c.uid)); },
         "POST", u"/users/{uid}/batch/files"_s, Via::token, R"({"files":[)" + kFileUpdateJson + "]}", "{}",
         u"done"_s},
        {"downloadFilesFolders",
         [](ApiProvider &api, const Ctx &c) {
             // The two lists are positional: files first, folders second. The row fills both with
             // different values, so exchanging them would change the body.
             return described(
                 api.downloadFilesFolders({{u"file-1"_s}, {u"folder-1"_s}}, c.uid),
                 [](const DownloadFilesFoldersResponse &r) -> QString { return r.downloadToken.value(); });
         },
         "POST", u"/users/{uid}/batch/download"_s, Via::token,
         R"({"file_ids":["file-1"],"folder_ids":["folder-1"]})", R"({"status":"ok","download_token":"dl-1"})",
         u"dl-1"_s},
        {"deleteFilesFolders",
         [](ApiProvider &api, const Ctx &c) {
             // A DELETE that carries a JSON body. Its key is "files_ids", while the download
             // request says "file_ids", so the two requests cannot share a serialiser. The empty
             // folder list is written as [] and not as null.
             return done(api.deleteFilesFolders({{u"file-1"_s}, {}}, c.uid));
         },
         "DELETE", u"/users/{uid}/files"_s, Via::token, R"({"files_ids":["file-1"],"folder_ids":[]})", "{}",
         u"done"_s},

        // Report creation
        {"createReport",
         [](ApiProvider &api, const Ctx &c) {
             // Without a report id the key is still sent, as null. The file ids keep the order in
             // which they are given.
             CreateReportRequest r{
                 std::nullopt, {u"file-1"_s, u"file-2"_s}, u"Summary"_s, u"medical"_s, u"Be brief"_s};
             return done(api.createReport(u"case-1"_s, r, c.uid));
         },
         "POST", u"/users/{uid}/case/case-1/report"_s, Via::token,
         R"({"report_id":null,"file_ids":["file-1","file-2"],"report_name":"Summary","workflow":"medical",)"
         R"("instruction":"Be brief"})",
         "{}", u"done"_s},
        {"getReports",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getReports(u"case-1"_s, c.uid), [](const GetReportsResponse &r) -> QString {
                 // QString::number writes 0.5 as "0.5", so the fraction must survive parsing; an
                 // integer conversion would give "0".
                 return QString::number(r.reports->at(0).progress.value());
             });
         },
         "GET",
         u"/users/{uid}/case/case-1/reports"_s,
         Via::token,
         {},
         R"({"reports":[{"id":"rep-1","progress":0.5}]})",
         u"0.5"_s},
        {"deleteReport",
         [](ApiProvider &api, const Ctx &c) {
             return done(api.deleteReport(u"case-1"_s, u"rep-1"_s, c.uid));
         },
         "DELETE",
         u"/users/{uid}/case/case-1/report/rep-1"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getReportTemplateList",
         [](ApiProvider &api, const Ctx &) {
             // The reply wraps its content in "ok" and "data". The result handed to the describer
             // is the content of "data", which is why list and total are read directly from it.
             return described(api.getReportTemplateList(),
                              [](const GetReportTemplateListResponse &r) -> QString {
                                  return r.list->at(0).id.value() + u'/' + QString::number(r.total.value());
                              });
         },
         "GET",
         u"/api/v1/report-template?status=active"_s,
         Via::secondApi,
         {},
         R"({"ok":true,"data":{"list":[{"id":"tpl-1"}],"total":1}})",
         u"tpl-1/1"_s},
        {"getReportTemplate",
         [](ApiProvider &api, const Ctx &) {
             // Two members called data are involved: the envelope's, which the call removes, and
             // the template's own, which holds the instruction. The flag given as the first
             // argument becomes the data query value.
             return described(
                 api.getReportTemplate(true, u"tpl-1"_s),
                 [](const GetReportTemplateResponse &r) -> QString { return r.data->instruction.value(); });
         },
         "GET",
         u"/api/v1/report-template/tpl-1?data=true"_s,
         Via::secondApi,
         {},
         R"({"ok":true,"data":{"id":"tpl-1","data":{"instruction":"Do"}}})",
         u"Do"_s},
        {"getReportTemplate",
         [](ApiProvider &api, const Ctx &) {
             // Second row for the same operation, to cover the false flag. Its name is already in
             // the set, so it does not raise the count of operations.
             return described(api.getReportTemplate(false, u"tpl-2"_s),
                              [](const GetReportTemplateResponse &r) -> QString { return r.name.value(); });
         },
         "GET",
         u"/api/v1/report-template/tpl-2?data=false"_s,
         Via::secondApi,
         {},
         R"({"ok":true,"data":{"id":"tpl-2","name":"Chronology"}})",
         u"Chronology"_s},
        {"createReportTemplate",
         [](ApiProvider &api, const Ctx &) {
             // The two strings are positional and become report_type and request.
             return described(api.createReportTemplate({u"medical"_s, u"Summarise"_s}),
                              [](const GetReportTemplateResponse &r) -> QString { return r.id.value(); });
         },
         "POST", u"/api/v1/report-template"_s, Via::secondApi,
         R"({"report_type":"medical","request":"Summarise"})", R"({"ok":true,"data":{"id":"tpl-3"}})",
         u"tpl-3"_s},
        {"regenerateReportTemplate",
         [](ApiProvider &api, const Ctx &) {
             // The body is the first argument and the template id the second. The id in the path
             // is what distinguishes this POST from the creation.
             return described(api.regenerateReportTemplate({u"pi"_s, u"Again"_s}, u"tpl-3"_s),
                              [](const GetReportTemplateResponse &r) -> QString { return r.status.value(); });
         },
         "POST", u"/api/v1/report-template/tpl-3"_s, Via::secondApi,
         R"({"report_type":"pi","request":"Again"})",
         R"({"ok":true,"data":{"id":"tpl-3","status":"active"}})", u"active"_s},

        // Report list and detail
        {"getReport",
         [](ApiProvider &api, const Ctx &c) {
             return described(
                 api.getReport(u"case-1"_s, u"rep-1"_s, c.uid), [](const GetReportResponse &r) -> QString {
                     // Both fields must be present, as value() throws on a missing one. The
                     // version is a number and is printed without a fraction, giving "Summary 2".
                     return r.report->name.value() + u' ' + QString::number(r.report->version.value());
                 });
         },
         "GET",
         u"/users/{uid}/case/case-1/report/rep-1"_s,
         Via::token,
         {},
         R"({"report":{"name":"Summary","version":2}})",
         u"Summary 2"_s},
        {"getReportStatus",
         [](ApiProvider &api, const Ctx &c) {
             // The status belongs to the download of the report, as the path shows; it is not a
             // field read from the report itself.
             return described(api.getReportStatus(u"case-1"_s, u"rep-1"_s, c.uid),
                              [](const GetReportStatusResponse &r) -> QString { return r.status.value(); });
         },
         "GET",
         u"/users/{uid}/case/case-1/report/rep-1/download/status"_s,
         Via::token,
         {},
         R"({"status":"ready","report_id":"rep-1"})",
         u"ready"_s},
        {"upsertReportMarkdownSection",
         [](ApiProvider &api, const Ctx &c) {
             // The markdown goes out unescaped apart from JSON rules, so "# Hi" keeps its "#" and
             // space in the body.
             return done(
                 api.upsertReportMarkdownSection(u"case-1"_s, u"rep-1"_s, {u"Intro"_s, u"# Hi"_s}, c.uid));
         },
         "PUT", u"/users/{uid}/case/case-1/report/rep-1/section"_s, Via::token,
         R"({"header":"Intro","markdown":"# Hi"})", "{}", u"done"_s},
        {"deleteReportMarkdownSection",
         [](ApiProvider &api, const Ctx &c) {
             // The section is named in the body of the DELETE, not in the path, and the body
             // argument stands between the case id and the report id.
             return done(api.deleteReportMarkdownSection(u"case-1"_s, {u"Intro"_s}, u"rep-1"_s, c.uid));
         },
         "DELETE", u"/users/{uid}/case/case-1/report/rep-1/section"_s, Via::token, R"({"header":"Intro"})",
         "{}", u"done"_s},
        {"updateReportMarkdownSectionOrder",
         [](ApiProvider &api, const Ctx &c) {
             // The section headers are sent as a list of objects, and the position in that list
             // carries the new order; sorting it on the way would defeat the call.
             return done(api.updateReportMarkdownSectionOrder(u"case-1"_s, u"rep-1"_s,
                                                              {{{u"Intro"_s}, {u"End"_s}}}, c.uid));
         },
         "PUT", u"/users/{uid}/case/case-1/report/rep-1/order"_s, Via::token,
         R"({"markdown":[{"header":"Intro"},{"header":"End"}]})", "{}", u"done"_s},
        {"getCaseFiles",
         [](ApiProvider &api, const Ctx &c) {
             return described(
                 api.getCaseFiles(u"case-1"_s, c.uid),
                 [](const GetCaseFilesResponse &r) -> QString { return r.folders->at(0).path.value(); });
         },
         "GET",
         u"/users/{uid}/case/case-1/files?status=ready"_s,
         Via::token,
         {},
         R"({"folders":[{"path":"/Medical","files":[{"id":"file-1"}]}]})",
         u"/Medical"_s},
        {"getReportConversations",
         [](ApiProvider &api, const Ctx &c) {
             // The fixed query value type=report separates these from the file conversations that
             // getUserConversations asks for.
             return described(api.getReportConversations(u"case-1"_s, c.uid),
                              [](const GetConversationsResponse &r) -> QString {
                                  return r.conversations->at(0).fileIds.join(u',');
                              });
         },
         "GET",
         u"/users/{uid}/case/case-1/conversations?type=report"_s,
         Via::token,
         {},
         R"({"conversations":[{"id":"conv-1","file_ids":["file-1"]}]})",
         u"file-1"_s},
        {"upsertReportConversation",
         [](ApiProvider &api, const Ctx &c) {
             // A conversation without an id sends "id":null, and the id to use afterwards is the
             // one in the reply, here "conv-2".
             return described(
                 api.upsertReportConversation(u"case-1"_s, {std::nullopt, u"Chat"_s, u"rep-1"_s}, c.uid),
                 [](const UpsertConversationResponse &r) -> QString { return r.conversation->id.value(); });
         },
         "POST", u"/users/{uid}/case/case-1/conversations"_s, Via::token,
         R"({"id":null,"name":"Chat","report_id":"rep-1"})", R"({"conversation":{"id":"conv-2"}})",
         u"conv-2"_s},
        {"getReportConversationMessages",
         [](ApiProvider &api, const Ctx &c) {
             // The page size of 100 is fixed by the call; the caller has no argument for it.
             return described(api.getReportConversationMessages(u"case-1"_s, u"conv-1"_s, c.uid),
                              [](const GetConversationMessagesResponse &r) -> QString {
                                  return r.messages->at(0).message.value();
                              });
         },
         "GET",
         u"/users/{uid}/case/case-1/conversations/conv-1/messages?size=100"_s,
         Via::token,
         {},
         R"({"messages":[{"type":"answer","message":"Hello","message_id":7}]})",
         u"Hello"_s},

        // Research chat
        {"getUserFiles",
         [](ApiProvider &api, const Ctx &c) {
             // The user's own files come back in the same folder-based type as the files of a
             // case.
             return described(api.getUserFiles(c.uid), [](const GetCaseFilesResponse &r) -> QString {
                 return r.folders->at(0).id.value();
             });
         },
         "GET",
         u"/users/{uid}/files?status=ready"_s,
         Via::token,
         {},
         R"({"folders":[{"id":"folder-1"}]})",
         u"folder-1"_s},
        {"getUserAllCaseFiles",
         [](ApiProvider &api, const Ctx &c) {
             // Differs from getUserFiles by the "cases" segment in the path; the response type is
             // the same.
             return described(api.getUserAllCaseFiles(c.uid), [](const GetCaseFilesResponse &r) -> QString {
                 return r.folders->at(0).path.value();
             });
         },
         "GET",
         u"/users/{uid}/cases/files?status=ready"_s,
         Via::token,
         {},
         R"({"folders":[{"path":"/Ann Lee"}]})",
         u"/Ann Lee"_s},
        {"getUserConversations",
         [](ApiProvider &api, const Ctx &c) {
             // Asks for type=file, the counterpart of type=report in getReportConversations.
             return described(api.getUserConversations(c.uid),
                              [](const GetConversationsResponse &r) -> QString {
                                  return r.conversations->at(0).name.value();
                              });
         },
         "GET",
         u"/users/{uid}/conversations?type=file"_s,
         Via::token,
         {},
         R"({"conversations":[{"name":"Research"}]})",
         u"Research"_s},
        {"upsertUserConversation",
         [](ApiProvider &api, const Ctx &c) {
             // Here the id is given, so it is sent and not null. The third member is a list of
             // files, whereas the report variant has a single report id in that place.
             return described(
                 api.upsertUserConversation({u"conv-1"_s, u"Research"_s, {u"file-1"_s}}, c.uid),
                 [](const UpsertConversationResponse &r) -> QString { return r.conversation->name.value(); });
         },
         "POST", u"/users/{uid}/conversations"_s, Via::token,
         R"({"id":"conv-1","name":"Research","file_ids":["file-1"]})",
         R"({"conversation":{"id":"conv-1","name":"Research"}})", u"Research"_s},
        {"deleteUserConversation",
         [](ApiProvider &api, const Ctx &c) { return done(api.deleteUserConversation(u"conv-1"_s, c.uid)); },
         "DELETE",
         u"/users/{uid}/conversations/conv-1"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getUserConversationMessages",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getUserConversationMessages(u"conv-1"_s, c.uid),
                              [](const GetConversationMessagesResponse &r) -> QString {
                                  // The message id is a number in the reply, so it is formatted
                                  // before the comparison.
                                  return QString::number(r.messages->at(0).messageId.value());
                              });
         },
         "GET",
         u"/users/{uid}/conversations/conv-1/messages?size=100"_s,
         Via::token,
         {},
         R"({"messages":[{"message_id":7}]})",
         u"7"_s},

        // Organizations, groups, invitations and the app-meta file
        {"getUserOrganizations",
         [](ApiProvider &api, const Ctx &c) {
             // The role read here is that of the signed-in user within the organisation, delivered
             // in the same entry as the organisation's name.
             return described(api.getUserOrganizations(c.uid),
                              [](const GetUserOrganizationsResponse &r) -> QString {
                                  return r.organizations->at(0).userRole.value();
                              });
         },
         "GET",
         u"/users/{uid}/organizations"_s,
         Via::token,
         {},
         R"({"organizations":[{"id":"org-1","name":"Lee LLP","user_role":"owner"}]})",
         u"owner"_s},
        {"upsertOrganization",
         [](ApiProvider &api, const Ctx &c) {
             // An absent id is sent as null, as in the conversation requests. The upsertGroup row
             // shows the same kind of request with an id.
             return described(
                 api.upsertOrganization({std::nullopt, u"Lee LLP"_s}, c.uid),
                 [](const UpsertOrganizationResponse &r) -> QString { return r.organization->id.value(); });
         },
         "POST", u"/users/{uid}/organizations"_s, Via::token, R"({"id":null,"name":"Lee LLP"})",
         R"({"organization":{"id":"org-1"}})", u"org-1"_s},
        {"getOrganizationMembers",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getOrganizationMembers(u"org-1"_s, c.uid),
                              [](const GetOrganizationMembersResponse &r) -> QString {
                                  return r.members->at(0).email.value();
                              });
         },
         "GET",
         u"/users/{uid}/organizations/org-1/members"_s,
         Via::token,
         {},
         R"({"members":[{"email":"bob@example.com","role":"member"}]})",
         u"bob@example.com"_s},
        {"inviteToOrganization",
         [](ApiProvider &api, const Ctx &c) {
             // The addresses are lower-cased inside the list as well. The doubled braces are the
             // request and its list of addresses.
             return done(api.inviteToOrganization(u"org-1"_s, {{u"Bob@Example.com"_s}}, c.uid));
         },
         "POST", u"/users/{uid}/organizations/org-1/invite"_s, Via::token,
         R"({"emails":["bob@example.com"]})", "{}", u"done"_s},
        {"removeFromOrganization",
         [](ApiProvider &api, const Ctx &c) {
             // Removal goes through the "permissions" path and not through "members", which is the
             // path used for listing.
             return done(api.removeFromOrganization(u"org-1"_s, u"mem-1"_s, c.uid));
         },
         "DELETE",
         u"/users/{uid}/organizations/org-1/permissions/mem-1"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getUserGroups",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getUserGroups(c.uid), [](const GetUserGroupsResponse &r) -> QString {
                 return r.groups->at(0).name.value();
             });
         },
         "GET",
         u"/users/{uid}/groups"_s,
         Via::token,
         {},
         R"({"groups":[{"name":"Team"}]})",
         u"Team"_s},
        {"upsertGroup",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.upsertGroup({u"grp-1"_s, u"Team"_s}, c.uid),
                              [](const UpsertGroupResponse &r) -> QString { return r.group->name.value(); });
         },
         "POST", u"/users/{uid}/groups"_s, Via::token, R"({"id":"grp-1","name":"Team"})",
         R"({"group":{"name":"Team"}})", u"Team"_s},
        {"deleteGroup",
         [](ApiProvider &api, const Ctx &c) { return done(api.deleteGroup(u"grp-1"_s, c.uid)); },
         "DELETE",
         u"/users/{uid}/groups/grp-1"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getGroupMembers",
         [](ApiProvider &api, const Ctx &c) {
             return described(
                 api.getGroupMembers(u"grp-1"_s, c.uid),
                 [](const GetGroupMembersResponse &r) -> QString { return r.members->at(0).status.value(); });
         },
         "GET",
         u"/users/{uid}/groups/grp-1/members"_s,
         Via::token,
         {},
         R"({"members":[{"status":"pending"}]})",
         u"pending"_s},
        {"inviteToGroup",
         [](ApiProvider &api, const Ctx &c) {
             // Two addresses with different capitalisation show that the conversion covers the
             // list beyond its first entry and leaves a lower-case address unchanged.
             return done(api.inviteToGroup(u"grp-1"_s, {{u"Bob@Example.com"_s, u"cy@example.com"_s}}, c.uid));
         },
         "POST", u"/users/{uid}/groups/grp-1/invite"_s, Via::token,
         R"({"emails":["bob@example.com","cy@example.com"]})", "{}", u"done"_s},
        {"removeFromGroup",
         [](ApiProvider &api, const Ctx &c) {
             // As with organisations, the member is removed under "permissions".
             return done(api.removeFromGroup(u"grp-1"_s, u"mem-2"_s, c.uid));
         },
         "DELETE",
         u"/users/{uid}/groups/grp-1/permissions/mem-2"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getUserAllCasesPermissions",
         [](ApiProvider &api, const Ctx &c) {
             // Uses the response type of a single case's permissions; the path names no case.
             return described(api.getUserAllCasesPermissions(c.uid),
                              [](const GetCasePermissionsResponse &r) -> QString {
                                  return r.groups->at(0).groupId.value();
                              });
         },
         "GET",
         u"/users/{uid}/cases/permissions"_s,
         Via::token,
         {},
         R"({"groups":[{"group_id":"grp-1"}]})",
         u"grp-1"_s},
        {"shareAllCases",
         [](ApiProvider &api, const Ctx &c) {
             // Mirror image of the shareCase row: groups are set and users are left unset, so this
             // time "users" is the key sent as null.
             ShareCaseRequest r;
             r.groups = QList<GroupPermissionRequest>{{u"grp-1"_s, kRead}};
             return done(api.shareAllCases(r, c.uid));
         },
         "POST", u"/users/{uid}/cases/permissions"_s, Via::token,
         R"({"groups":[{"group_id":"grp-1","access":{"document":"read","report":"read","contact":"read"}}],)"
         R"("users":null})",
         "{}", u"done"_s},
        {"updateAllCasesPermissionById",
         [](ApiProvider &api, const Ctx &c) {
             // The braces build a request around the shared access value, which serialises to the
             // same "access" object as in the single-case update.
             return done(api.updateAllCasesPermissionById(u"perm-2"_s, {kRead}, c.uid));
         },
         "POST", u"/users/{uid}/cases/permissions/perm-2"_s, Via::token,
         R"({"access":{"document":"read","report":"read","contact":"read"}})", "{}", u"done"_s},
        {"deleteAllCasesPermissionById",
         [](ApiProvider &api, const Ctx &c) {
             return done(api.deleteAllCasesPermissionById(u"perm-2"_s, c.uid));
         },
         "DELETE",
         u"/users/{uid}/cases/permissions/perm-2"_s,
         Via::token,
         {},
         "{}",
         u"done"_s},
        {"getInvitations",
         [](ApiProvider &api, const Ctx &c) {
             // The reply has three separate lists. Two of them are empty and are accepted as such;
             // the describer reads the organisation entry.
             return described(api.getInvitations(c.uid), [](const GetInvitationsResponse &r) -> QString {
                 return r.organizations->at(0).name.value();
             });
         },
         "GET",
         u"/users/{uid}/invitations"_s,
         Via::token,
         {},
         R"({"groups":[],"organizations":[{"invitation_id":"inv-1","name":"Lee LLP",)"
         R"("date_expired":"2024-02-01T00:00:00Z"}],"cases":[]})",
         u"Lee LLP"_s},
        {"respondToInvitation",
         [](ApiProvider &api, const Ctx &c) {
             return done(api.respondToInvitation(u"inv-1"_s, {true}, c.uid));
         },
         "POST", u"/users/{uid}/invitations/inv-1/respond"_s, Via::token, R"({"accept":true})", "{}",
         u"done"_s},
        {"fetchLatestAppMeta",
         [](ApiProvider &api, const Ctx &) {
             // The "t" query value is the time of the clock given to the provider, which makes the
             // target predictable here. No token goes with the request even though the session has
             // one.
             return described(api.fetchLatestAppMeta(), [](const GetAppMetaInfoResponse &r) -> QString {
                 // The reply writes the build as 412.0, and the expected text is "412", so a
                 // number with a zero fraction must be accepted.
                 return r.version.value() + u' ' + QString::number(r.build.value());
             });
         },
         "GET",
         u"/storage/v1/object/public/app-meta/app-version.json?t={now}"_s,
         Via::absolute,
         {},
         R"({"version":"1.4.0","build":412.0})",
         u"1.4.0 412"_s},

        // Subscription, usage and referral
        {"getOrganizationSubscriptions",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getOrganizationSubscriptions(u"org-1"_s, c.uid),
                              [](const GetOrganizationSubscriptionsResponse &r) -> QString {
                                  return QString::number(r.subscriptions->at(0).quantity.value());
                              });
         },
         "GET",
         u"/users/{uid}/organizations/org-1/subscriptions"_s,
         Via::token,
         {},
         R"({"subscriptions":[{"id":"sub-1","quantity":2}]})",
         u"2"_s},
        {"updateSubscription",
         [](ApiProvider &api, const Ctx &c) {
             // The body stands between the organisation id and the subscription id in the argument
             // list, while both ids belong to the path.
             return done(api.updateSubscription(u"org-1"_s, {u"price-1"_s, 3}, u"sub-1"_s, c.uid));
         },
         "POST", u"/users/{uid}/organizations/org-1/subscriptions/sub-1"_s, Via::token,
         R"({"price_id":"price-1","quantity":3})", "{}", u"done"_s},
        {"getPrices",
         [](ApiProvider &api, const Ctx &c) {
             // The price has a fraction, so reading it as an integer would change the result from
             // "49.5" to "49".
             return described(api.getPrices(u"org-1"_s, c.uid), [](const GetPricesResponse &r) -> QString {
                 return QString::number(r.prices->at(0).price.value());
             });
         },
         "GET",
         u"/users/{uid}/organizations/org-1/prices"_s,
         Via::token,
         {},
         R"({"prices":[{"price_id":"price-1","price":49.5}]})",
         u"49.5"_s},
        {"createCheckoutSession",
         [](ApiProvider &api, const Ctx &c) {
             // The quantity is sent as a number, and the missing promo code is sent as null.
             return described(
                 api.createCheckoutSession(u"org-1"_s, u"price-1"_s, {2, std::nullopt}, c.uid),
                 [](const CreateCheckoutSessionResponse &r) -> QString { return r.sessionId.value(); });
         },
         "POST", u"/users/{uid}/organizations/org-1/prices/price-1/session"_s, Via::token,
         R"({"quantity":2,"promo_code":null})", R"({"checkout_url":"https://pay/x","session_id":"cs-1"})",
         u"cs-1"_s},
        {"getCheckoutSession",
         [](ApiProvider &api, const Ctx &c) {
             return described(
                 api.getCheckoutSession(u"org-1"_s, u"cs-1"_s, c.uid),
                 [](const GetCheckoutSessionResponse &r) -> QString { return r.status.value(); });
         },
         "GET",
         u"/users/{uid}/organizations/org-1/sessions/cs-1"_s,
         Via::token,
         {},
         R"({"session_id":"cs-1","status":"complete"})",
         u"complete"_s},
        {"getOrganizationCredits",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getOrganizationCredits(u"org-1"_s, c.uid),
                              [](const GetCreditsResponse &r) -> QString {
                                  // The reply holds two similar numbers, 120 available and 100
                                  // monthly; the different values reveal a mix-up of the keys.
                                  return QString::number(r.availableCredits.value());
                              });
         },
         "GET",
         u"/users/{uid}/organizations/org-1/credits"_s,
         Via::token,
         {},
         R"({"available_credits":120,"monthly_credits":100})",
         u"120"_s},
        {"getCreditUsageByTimeframe",
         [](ApiProvider &api, const Ctx &c) {
             const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
             const QDateTime end(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC);
             // The end comes first and the start third in the argument list, whereas the query
             // puts start_date first. The two different dates make an accidental exchange visible.
             return described(api.getCreditUsageByTimeframe(end, u"org-1"_s, start, c.uid),
                              [](const GetCreditUsageByTimeframeResponse &r) -> QString {
                                  // The history is a plain list here, not an optional one, so it
                                  // is indexed without being dereferenced. In the referral history
                                  // the list is optional.
                                  return QString::number(r.totalCreditsUsed.value()) + u' ' +
                                         r.history.at(0).reportName.value();
                              });
         },
         "GET",
         u"/users/{uid}/organizations/org-1/usage?start_date=2024-01-01T00:00:00.000Z"
         u"&end_date=2024-02-01T00:00:00.000Z"_s,
         Via::token,
         {},
         R"({"total_credits_used":30,"history":[{"report_name":"Summary","credits":10}]})",
         u"30 Summary"_s},
        {"getReferralCodes",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getReferralCodes(c.uid), [](const GetReferralCodesResponse &r) -> QString {
                 return r.codes->at(0).code.value();
             });
         },
         "GET",
         u"/users/{uid}/referral/codes"_s,
         Via::token,
         {},
         R"({"codes":[{"code":"ANN10"}]})",
         u"ANN10"_s},
        {"getReferralHistory",
         [](ApiProvider &api, const Ctx &c) {
             return described(api.getReferralHistory(c.uid),
                              [](const GetReferralHistoryResponse &r) -> QString {
                                  return r.history->at(0).inviteeName.value();
                              });
         },
         "GET",
         u"/users/{uid}/referral/history"_s,
         Via::token,
         {},
         R"({"history":[{"invitee_name":"Bob"}]})",
         u"Bob"_s},
    };
}

// Adds to the session fixture a provider, a signed-in session and two helpers: one to script the
// next reply, one to turn a failed call into comparable text.
class ApiProviderTest : public test::SessionFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the route, the sign-in and the root address
        // below all rely on the fixture it prepares.
        SessionFixture::SetUp();
        // A storage stand-in that answers part uploads with a quoted ETag, as object stores do.
        service.route("PUT", u"upload/{part}"_s, [](const local::HttpRequest &, const local::PathParams &p) {
            local::HttpResponse r;
            // section(u'-', 1) takes what follows the first dash: "part-3" gives "3", so the
            // header value is "etag-3" with quotes around it.
            r.headers.append({"ETag", "\"etag-" + p.value(u"part"_s).section(u'-', 1).toUtf8() + '"'});
            return r;
        });
        session = signIn();
        // Can be filled only after signIn(), which supplies the user id.
        ctx = {session.localId, service.rootUrl()};
        // Drops what was recorded during set-up, so tests that expect exactly one request count
        // their own.
        service.journal().clear();
    }

    // The next request, whatever its path, gets this reply.
    void answerNext(const QByteArray &body, int status = 200)
    {
        local::Fault fault;
        // The wildcard lets a test script a reply without repeating the path, so a wrong path is
        // reported by the target comparison and not by a missing route.
        fault.path = u"*"_s;
        // With the default status of 200 this is an ordinary successful answer, although it is
        // delivered through the fault mechanism.
        fault.status = status;
        fault.body = body;
        service.injectFault(fault);
    }

    // The text a call fails with.
    template <typename T> QString failureOf(QCoro::Task<T> task)
    {
        // Nothing is rethrown for standard exceptions, so a wrong outcome shows up as a text
        // mismatch in the caller. A MessageError gives its bare text, another standard exception
        // is marked "other: ", and a call that succeeds gives "no failure".
        try {
            // The returned value is dropped on purpose; only the manner in which the call ends
            // matters here.
            test::await(std::move(task));
        } catch (const MessageError &e) {
            return e.text();
        } catch (const std::exception &e) {
            return u"other: "_s + QString::fromUtf8(e.what());
        }
        return u"no failure"_s;
    }

    // Kept for its idToken, from which the table test builds the expected bearer header.
    FirebaseSignInResponse session;
    Ctx ctx;
    // Constructed together with the fixture object, before SetUp runs, so dio, serviceConfig and
    // clock must be usable from the base's construction onwards. The clock is the one the table
    // test reads to fill in "{now}".
    ApiProviderImpl api{dio, ApiSettings::fromConfig(serviceConfig), clock};
};

// Plays each row in the same steps: empty the journal, queue the reply, await the call, then
// compare the result and the recorded request.
TEST_F(ApiProviderTest, EveryOperationSendsItsRequestAndReadsItsReply)
{
    const auto rows = allOperations();
    QSet<QString> operations;
    for (const Row &row : rows) {
        // Without this label a mismatch would point at the shared loop and not say which operation
        // caused it.
        SCOPED_TRACE(row.op);
        operations.insert(QString::fromLatin1(row.op));
        // Needed in each round, because the size check below would otherwise also count the
        // requests of earlier rows.
        service.journal().clear();
        // Queued before the call is made, since the reply is taken by the next request that
        // arrives.
        if (!row.reply.isNull())
            answerNext(row.reply);

        QString parsed;
        // An ASSERT leaves the test function, so the rows after a throwing one are not played.
        // Exceptions from value() in a describer end up here too, as the describer runs inside the
        // awaited task.
        ASSERT_NO_THROW(parsed = test::await(row.call(api, ctx)));
        EXPECT_EQ(parsed, row.parsed);

        // Guards the first() below, which must not be called on an empty list, and also catches a
        // call that sends more than one request.
        ASSERT_EQ(service.receivedRequests().size(), 1);
        const local::ReceivedRequest sent = service.receivedRequests().first();
        QString target = row.target;
        // The clock is read after the request was sent, so the target matches only while the test
        // clock stands still between the two. The user id is inserted as it is, without encoding.
        target.replace(u"{uid}"_s, ctx.uid).replace(u"{now}"_s, QString::number(clock->nowMs()));
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(QString::fromUtf8(sent.target), target);
        // A byte comparison, so changed key order, extra white space or a null that is left out
        // all count as differences.
        EXPECT_EQ(sent.body, row.body);

        const QByteArray bearer = "Bearer " + session.idToken.toUtf8();
        const QByteArray authorization = sent.header("Authorization");
        // The header alone cannot tell the main from the second interface, as both carry the same
        // token; the path prefix is checked for that.
        switch (row.via) {
        case Via::token:
            EXPECT_EQ(authorization, bearer);
            EXPECT_FALSE(sent.target.startsWith("/api/v1/"));
            break;
        case Via::secondApi:
            EXPECT_EQ(authorization, bearer);
            EXPECT_TRUE(sent.target.startsWith("/api/v1/"));
            break;
        case Via::noToken:
        case Via::absolute:
            EXPECT_EQ(authorization, "");
            break;
        }
        const QByteArray contentType = sent.header("Content-Type");
        // Applies to the part upload. The app-meta request is absolute too, but it is a GET
        // without a body and so falls into the other branch, where an empty type is expected.
        if (row.via == Via::absolute && row.method == "PUT")
            EXPECT_EQ(contentType, "text/plain");
        else
            EXPECT_EQ(contentType, row.body.isEmpty() ? "" : "application/json");
    }
    // Counts distinct names, not rows: getReportTemplate has two rows, so 89 rows give 88
    // operations. Adding or removing an operation means changing this number as well.
    EXPECT_EQ(operations.size(), 88);
}

// These operations treat a reply as failed because of its "status" field, even though the HTTP
// status is 200.
TEST_F(ApiProviderTest, FailedStatusThrowsTheOperationsText)
{
    // The server's message "nope" differs from the expected texts, so a call that passed the
    // server's message on would be noticed.
    const QByteArray failed = R"({"status":"failed","message":"nope"})";
    const QString uid = ctx.uid;
    struct Case {
        // The operations return tasks of different types; wrapping each call in failureOf reduces
        // them to one signature that fits the list.
        std::function<QString()> run;
        QString text;
    };
    const std::vector<Case> cases{
        {[&] {
             return failureOf(api.verifySignupEmail(u"p"_s, {u"a@b.c"_s, u"1"_s}));
         },
         u"Verification failed"_s},
        {[&] { return failureOf(api.sendSignupEmailVerificationCode(u"p"_s, {u"a@b.c"_s})); },
         u"The verification email cannot be sent"_s},
        {[&] { return failureOf(api.acquireEmail({u"t"_s}, uid)); }, u"Failed to acquire email"_s},
        {[&] {
             return failureOf(api.verifyEmail(uid, {u"a@b.c"_s, u"1"_s}));
         },
         u"Verification failed"_s},
        {[&] { return failureOf(api.sendEmailVerificationCode({u"a@b.c"_s}, uid)); },
         u"The verification email cannot be sent"_s},
        {[&] { return failureOf(api.updateUserSettings({}, uid)); }, u"Failed to update user settings"_s},
        {[&] { return failureOf(api.getReport(u"c"_s, u"r"_s, uid)); }, u"Failed to load report"_s},
    };
    // The lambdas start nothing when the list is built. The request goes out in run(), after its
    // reply has been queued.
    for (const auto &c : cases) {
        answerNext(failed);
        EXPECT_EQ(c.run(), c.text);
    }
    // Any other status, or none, passes.
    answerNext(R"({"status":"sent","message":"ok"})");
    // With status "sent" the reply is parsed as usual, and its message is available to the caller.
    EXPECT_EQ(test::await(api.verifyEmail(uid, {u"a@b.c"_s, u"1"_s})).message, u"ok"_s);
    answerNext(R"({"setting":{"name":"Ann"}})");
    // This reply has no status key at all, and its settings are still read.
    EXPECT_EQ(test::await(api.updateUserSettings({}, uid)).setting->name, u"Ann"_s);
    // The acquisition reads nothing but the status: an empty 2xx body succeeds.
    answerNext(" ");
    // The reply is a lone blank, which is not a JSON value, and the call must still end without an
    // exception.
    EXPECT_NO_THROW(test::await(api.acquireEmail({u"t"_s}, uid)));
}

// Covers the wrapper around replies of the second interface, using one operation to try out the
// combinations of "ok", "error" and "data".
TEST_F(ApiProviderTest, EnvelopeOfTheSecondInterface)
{
    struct Case {
        QByteArray reply;
        QString outcome;
    };
    // A missing "ok" counts like false, so {"error":"quota"} fails with "quota"; without an error
    // text a general one is used. A true "ok" without "data" gives a template with unset fields
    // and no failure. Wrong types are not converted: the string "yes" is a type error for "ok",
    // and a list is one for "data".
    const std::vector<Case> cases{
        {R"({"ok":false,"error":"Template not found"})", u"Template not found"_s},
        {R"({"ok":false})", u"Unknown Server Error"_s},
        {R"({"error":"quota"})", u"quota"_s},
        {R"({"ok":true})", u"read from an empty map"_s},
        {R"({"ok":true,"data":{"id":"tpl-1"}})", u"tpl-1"_s},
        {R"({"ok":true,"data":[{"id":"tpl-1"}]})", u"type error: data"_s},
        {R"({"ok":"yes","data":{}})", u"type error: ok"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        answerNext(c.reply);
        QString outcome;
        try {
            const auto t = test::await(api.getReportTemplate(false, u"tpl-1"_s));
            // The fallback text is the test's own and stands for an unset id, which keeps success
            // without data distinguishable from the error texts.
            outcome = t.id.value_or(u"read from an empty map"_s);
        } catch (const MessageError &e) {
            outcome = e.text();
        } catch (const JsonTypeError &e) {
            // The prefix keeps a type error apart from a MessageError whose text might happen to
            // equal the key.
            outcome = u"type error: "_s + e.key();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

// A reply that is valid JSON but of the wrong type must raise JsonTypeError, whose key tells where
// the reading stopped.
TEST_F(ApiProviderTest, RepliesOfTheWrongShapeFailNamingTheKey)
{
    struct Case {
        QByteArray reply;
        // If the reply as a whole has the wrong shape there is no field to name, and the
        // operation's name is expected instead.
        QString key;
    };
    // The key is the innermost one that does not fit. In the last entry "cases" and "permission"
    // have the right shape, but "access" is a string where an object is read, so "access" is
    // reported.
    const std::vector<Case> cases{
        {R"([{"id":"case-1"}])", u"getCaseList"_s}, // a list where an object is read
        {R"("cases")", u"getCaseList"_s},
        {R"({"cases":{"id":"case-1"}})", u"cases"_s},
        {R"({"cases":[{"id":7}]})", u"id"_s},
        {R"({"cases":[{"permission":{"access":"read"}}]})", u"access"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        answerNext(c.reply);
        try {
            test::await(api.getCaseList(ctx.uid));
            // Reached only if no exception was thrown. An exception of another type is not caught
            // here and makes GoogleTest fail the test.
            ADD_FAILURE() << "no type error";
        } catch (const JsonTypeError &e) {
            EXPECT_EQ(e.key(), c.key);
        }
    }
    answerNext(R"({"valid":"yes"})");
    // The text "yes" is not accepted as a boolean, even for a single field in an otherwise
    // well-formed reply.
    EXPECT_THROW(test::await(api.checkPhoneNumberValid(u"+15550100001"_s)), JsonTypeError);
    // A reply without the list is an empty list, not a failure.
    answerNext("{}");
    EXPECT_TRUE(test::await(api.getCaseList(ctx.uid)).isEmpty());
}

// The tag of an uploaded part is taken from the response header, so this test varies how that
// header can arrive.
TEST_F(ApiProviderTest, PartUploadReadsTheEtagHeader)
{
    struct Case {
        QList<QByteArray> etags; // header values, one header line each
        QString outcome;
    };
    // Quotes are removed wherever they stand, so W/"a,b" becomes W/a,b with its comma intact. No
    // header at all gives an empty tag and no failure. Two header lines are an error even when
    // they carry the same value.
    const std::vector<Case> cases{
        {{"\"abc\""}, u"abc"_s},
        {{"abc"}, u"abc"_s},
        {{"W/\"a,b\""}, u"W/a,b"_s}, // a comma inside the quotes belongs to the tag
        {{}, QString()},
        {{"\"abc\"", "\"def\""}, u"error"_s},
        {{"abc", "abc"}, u"error"_s},
    };
    int part = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.outcome.toStdString());
        // The counter gives each case a path of its own, from etag/1 to etag/6, so a route
        // registered for an earlier case cannot answer a later one.
        const QString path = u"etag/"_s + QString::number(++part);
        // The tags are copied into the handler because it stays registered with the service after
        // this round is over; a reference into the local list could outlive the list.
        service.route("PUT", path, [etags = c.etags](const local::HttpRequest &, const local::PathParams &) {
            local::HttpResponse r;
            for (const auto &etag : etags)
                r.headers.append({"ETag", etag});
            return r;
        });
        QString outcome;
        try {
            // The service's root address is joined with an explicit slash, as the path was
            // registered without a leading one.
            const PartRequest result = test::await(api.putChunkToS3("x", part, ctx.root + u'/' + path));
            EXPECT_EQ(result.partNumber, part);
            // A null and an empty QString compare equal, so the case without a header passes
            // whichever of the two the call returns.
            outcome = result.etag;
        } catch (const DioException &) {
            outcome = u"error"_s;
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

// Without a parent the parent_id parameter must be missing altogether, not sent with an empty
// value.
TEST_F(ApiProviderTest, UserRootListingLeavesOutTheParent)
{
    answerNext(R"({"folders":[{"name":"Inbox"}]})");
    const auto root = test::await(api.getUserFoldersAndFiles(std::nullopt, ctx.uid));
    EXPECT_EQ(root.folders->at(0).name, u"Inbox"_s);
    // No clearing is needed before this check, because SetUp has emptied the journal and this test
    // makes a single call.
    ASSERT_EQ(service.receivedRequests().size(), 1);
    // Comparing the whole target, and not searching for a part of it, is what proves that no
    // parent_id is present anywhere.
    EXPECT_EQ(service.receivedRequests().first().target,
              "/users/" + ctx.uid.toUtf8() +
                  "/folders_and_files?status=queue,ready,failed,protected&size=1000&file_token=false");
}

// Checks the conversion of local times with an offset, which the table row cannot show because its
// dates are in UTC already.
TEST_F(ApiProviderTest, UsageDatesGoOutInUtc)
{
    struct Case {
        QDateTime start;
        QDateTime end;
        QByteArray query;
    };
    // At +01:00, midnight of 1 February is 23:00 on 31 January in UTC, and midnight of 1 March is
    // 23:00 on 29 February, as 2024 is a leap year. At -05:00, 22:15:30.250 on 30 June becomes
    // 03:15:30.250 on 1 July. The second pair has its start after its end and is still sent, so
    // the order is not checked.
    const std::vector<Case> cases{
        {QDateTime(QDate(2024, 2, 1), QTime(0, 0), QTimeZone(3600)),
         QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone(3600)),
         "start_date=2024-01-31T23:00:00.000Z&end_date=2024-02-29T23:00:00.000Z"},
        {QDateTime(QDate(2024, 6, 30), QTime(22, 15, 30, 250), QTimeZone(-5 * 3600)),
         QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::UTC),
         "start_date=2024-07-01T03:15:30.250Z&end_date=2024-07-01T00:00:00.000Z"},
    };
    for (const auto &c : cases) {
        service.journal().clear();
        answerNext("{}");
        // An empty object is enough as a reply, since the result is dropped and only the query
        // matters. The end is passed before the start.
        test::await(api.getCreditUsageByTimeframe(c.end, u"org-1"_s, c.start, ctx.uid));
        ASSERT_EQ(service.receivedRequests().size(), 1);
        EXPECT_EQ(service.receivedRequests().first().query, c.query);
    }
}

// Feeds path and query arguments with characters that have a meaning in addresses, and checks that
// they are either encoded or refused.
TEST_F(ApiProviderTest, HostileArgumentsStayOnTheirEndpoint)
{
    // A token from an invitation link goes out as one segment of the share-link path.
    service.journal().clear();
    answerNext(R"({"email":"a@b.c"})");
    // The slashes, the question mark and the hash are encoded, while the dots stay. As
    // "..%2F..%2Fx%3Fy%23z" is a single segment, its dots do not climb out of the path.
    test::await(api.getShareLinkInfoByToken(u"../../x?y#z"_s));
    ASSERT_EQ(service.receivedRequests().size(), 1);
    EXPECT_EQ(service.receivedRequests().first().target, "/invitation/token/..%2F..%2Fx%3Fy%23z");
    // To the service it is one segment too: an encoded "/" is not a separator.
    EXPECT_EQ(service.receivedRequests().first().path, u"invitation/token/..%2F..%2Fx?y#z"_s);

    // Every character a segment may hold goes out as it is; the rest is encoded.
    service.journal().clear();
    answerNext("{}");
    // The double backslash in the source is one character. Space, percent sign and backslash
    // become %20, %25 and %5C. Since the percent sign is encoded, an id that already contains an
    // escape is sent literally and is not decoded at the other end into something else.
    test::await(api.getCase(u"Az09-._~!$&'()*+,;=:@ %\\"_s, ctx.uid));
    ASSERT_EQ(service.receivedRequests().size(), 1);
    EXPECT_EQ(service.receivedRequests().first().target,
              "/users/" + ctx.uid.toUtf8() + "/case/Az09-._~!$&'()*+,;=:@%20%25%5C");

    // Ids joined into a list are encoded one by one; a query value cannot add parameters.
    service.journal().clear();
    answerNext("{}");
    // The slash becomes %2F and "é" its two UTF-8 bytes, %C3%A9. The comma in "c,d" is a character
    // a segment may hold, so it stays and looks the same as the separators.
    test::await(api.getUserFilesByIds({u"a/b"_s, u"c,d"_s, u"é"_s}, ctx.uid));
    answerNext("{}");
    // In a query value "&" and "=" are encoded, although both are left alone in a path segment;
    // otherwise "f&size=1#x" would add a second size parameter.
    test::await(api.getCaseFoldersAndFiles(u"f&size=1#x"_s, ctx.uid));
    // Both calls were made since the last clearing, so their requests are read by index in the
    // order they were sent.
    ASSERT_EQ(service.receivedRequests().size(), 2);
    const QByteArray user = "/users/" + ctx.uid.toUtf8();
    EXPECT_EQ(service.receivedRequests()[0].target,
              user + "/files/a%2Fb,c,d,%C3%A9?status=ready&file_token=false");
    EXPECT_EQ(service.receivedRequests()[1].target,
              user + "/case_folders_and_files?status=queue,ready,failed,protected&size=1000"
                     "&parent_id=f%26size%3D1%23x&file_token=false");

    // Empty and dot segments, and issued paths that would leave the endpoint, are refused before sending.
    service.journal().clear();
    // Dot segments contain nothing to encode, so encoding cannot neutralise them; an address
    // parser would resolve them and change the endpoint. Hence the exception.
    EXPECT_THROW(test::await(api.getCase(u".."_s, ctx.uid)), UnsafePathError);
    // The user id is checked in the same way as the other arguments, so a bad session value is
    // refused as well.
    EXPECT_THROW(test::await(api.getCaseList(u"."_s)), UnsafePathError);
    EXPECT_THROW(test::await(api.getCaseList(u""_s)), UnsafePathError);
    EXPECT_THROW(test::await(api.getCase(u""_s, ctx.uid)), UnsafePathError);
    // An empty list would leave an empty segment where the ids belong.
    EXPECT_THROW(test::await(api.getUserFilesByIds({}, ctx.uid)), UnsafePathError);
    // The joined text "a," would not be empty, so this case holds only if the ids are checked one
    // by one before joining.
    EXPECT_THROW(test::await(api.getUserFilesByIds({u"a"_s, u""_s}, ctx.uid)), UnsafePathError);
    // The storage path may contain slashes, so it is checked segment by segment: the double slash
    // hides an empty segment.
    EXPECT_THROW(test::await(api.getPresignedUrl(1, u"up"_s, u"uploads//a"_s, ctx.uid)), UnsafePathError);
    // Dot segments are refused in the middle of a storage path too, not only when they make up a
    // whole argument.
    EXPECT_THROW(test::await(api.getPresignedUrl(1, u"up"_s, u"uploads/../../admin"_s, ctx.uid)),
                 UnsafePathError);
    // A question mark or a hash in a storage path is refused, not encoded, unlike in ids. A space
    // in the same argument is accepted and encoded, as the table row for this operation shows.
    EXPECT_THROW(test::await(api.getPresignedUrl(1, u"up"_s, u"uploads/a?b=1"_s, ctx.uid)), UnsafePathError);
    EXPECT_THROW(test::await(api.getPresignedUrl(1, u"up"_s, u"uploads/a#b"_s, ctx.uid)), UnsafePathError);
    settle(); // asserts that nothing reaches the service
    // The exceptions alone would not show this: a request could have been sent before the failure
    // was reported.
    EXPECT_TRUE(service.receivedRequests().isEmpty());
}

} // namespace
} // namespace vesparo
