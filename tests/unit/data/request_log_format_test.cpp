#include "data/services/request_log_format.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(RequestLogFormat, BodiesInPlainTextFormWithSecretsMasked)
{
    const std::vector<std::pair<QByteArray, QString>> cases{
        {R"({"b":1,"a":"x y","c":null,"d":true,"e":1.5,"f":[1,{"g":"h"}],"i":{}})",
         u"{b: 1, a: x y, c: null, d: true, e: 1.5, f: [1, {g: h}], i: {}}"_s},
        {R"([{"name":"A"},{"name":"B"}])", u"[{name: A}, {name: B}]"_s},
        // Codes: e-mail verification and SMS.
        {R"({"new_email":"a@b.c","verification_code":"123456"})",
         u"{new_email: a@b.c, verification_code: ***}"_s},
        {R"({"sessionInfo":"handle","code":"654321"})", u"{sessionInfo: ***, code: ***}"_s},
        // Any key ending in "token", whatever the value's type.
        {R"({"token":"inv","idToken":"t1","refresh_token":"t2","recaptchaToken":"","download_token":{"x":1},)"
         R"("access_TOKEN":[1]})",
         u"{token: ***, idToken: ***, refresh_token: ***, recaptchaToken: ***, download_token: ***, access_TOKEN: ***}"_s},
        // Every http(s) address loses its query, wherever it sits.
        {R"({"presigned_url":"https://s3.example/b/k?X-Amz-Signature=abc&X-Amz-Credential=def","n":2})",
         u"{presigned_url: https://s3.example/b/k?***, n: 2}"_s},
        {R"({"note":"see http://x.example/a?sig=1 and HTTPS://y.example/?t=2#top"})",
         u"{note: see http://x.example/a?*** and HTTPS://y.example/?***#top}"_s},
        {R"({"path":"users/1/cases?size=10"})", u"{path: users/1/cases?size=10}"_s},
        // A contact sheet's personal identifiers, in both sheets of a case.
        {R"({"contact":{"first_name":"Jo","date_of_birth":"1980-05-17T00:00:00.000",)"
         R"("social_security_number":"123-45-6789","veteran_file_number":"C1234567","date_of_death":null},)"
         R"("contact_spouse":{"date_of_birth":null,"social_security_number":null}})",
         u"{contact: {first_name: Jo, date_of_birth: ***, social_security_number: ***, veteran_file_number: "
         u"***, "
         u"date_of_death: null}, contact_spouse: {date_of_birth: ***, social_security_number: ***}}"_s},
        {R"({"s":"line\nbreak \"quoted\" \u00e9\ud83d\ude00"})", u"{s: line\nbreak \"quoted\" é😀}"_s},
    };
    for (const auto &[json, text] : cases)
        EXPECT_EQ(RequestLogFormat::body(json), text) << json.toStdString();
}

TEST(RequestLogFormat, RepliesAsJsonWhenTheyAreMapsAndPlainOtherwise)
{
    const std::vector<std::pair<QByteArray, QString>> cases{
        {R"({ "z": 1, "a": "b", "id_token": "secret", "list": [ "https://x.example/f?sig=1" ] })",
         uR"({"z":1,"a":"b","id_token":"***","list":["https://x.example/f?***"]})"_s},
        {R"({"q":"say \"hi\"\n"})", uR"({"q":"say \"hi\"\n"})"_s},
        {R"({"case":{"contact":{"last_name":"Roe","social_security_number":"123-45-6789"}}})",
         uR"({"case":{"contact":{"last_name":"Roe","social_security_number":"***"}}})"_s},
        {R"([{"a":1},2])", u"[{a: 1}, 2]"_s},
        {"\"text\"", u"text"_s},
        {"42", u"42"_s},
        {"", u"null"_s},
        {"<html>not json https://x.example/p?sig=1</html>",
         u"<html>not json https://x.example/p?***</html>"_s},
    };
    for (const auto &[body, text] : cases)
        EXPECT_EQ(RequestLogFormat::reply(body), text) << body.toStdString();
}

TEST(RequestLogFormat, AddressesMaskShareLinkTokensAndAbsoluteQueries)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"invitation/token/abc.def-123"_s, u"invitation/token/***"_s},
        {u"users/validate/+15551234567"_s, u"users/validate/+15551234567"_s},
        {u"users/u1/folders_and_files?status=queue,ready&size=1000"_s,
         u"users/u1/folders_and_files?status=queue,ready&size=1000"_s},
        {u"https://bucket.s3.example/u1/f.pdf?partNumber=1&uploadId=x&X-Amz-Signature=s"_s,
         u"https://bucket.s3.example/u1/f.pdf?***"_s},
    };
    for (const auto &[address, shown] : cases)
        EXPECT_EQ(RequestLogFormat::address(address), shown);
}

} // namespace
} // namespace vesparo
