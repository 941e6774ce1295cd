#include "data/services/request_log_format.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

QByteArray nested(int depth, const QByteArray &open, const QByteArray &inner, const QByteArray &close)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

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
        {u"wss://chat.example/production?token=t0k"_s, u"wss://chat.example/production?***"_s},
        {u"https://checkout.pay.example/c/pay/cs_abc123#fidkd"_s, u"https://checkout.pay.example/***"_s},
    };
    for (const auto &[address, shown] : cases)
        EXPECT_EQ(RequestLogFormat::address(address), shown);
}

TEST(RequestLogFormat, WalksNoDeeperThanQtsParserAndFallsBackToTheMaskedRawText)
{
    const QByteArray deepList = nested(20'000, "[", "1,2", "]");
    const QByteArray deepMap = nested(5'000, R"({"a":)", R"({"token":"t-secret"})", "}");
    const QByteArray deepest = nested(RequestLogFormat::kMaxDepth, "[", "1,2", "]");
    const QByteArray tooDeep = nested(RequestLogFormat::kMaxDepth + 1, "[", "1,2", "]");
    using Format = QString (*)(const QByteArray &);
    const std::vector<std::tuple<Format, QByteArray, QString>> cases{
        {&RequestLogFormat::reply, deepList, QString::fromLatin1(deepList)},
        {&RequestLogFormat::body, deepList, QString::fromLatin1(deepList)},
        {&RequestLogFormat::plainText, deepList, QString::fromLatin1(deepList)},
        // The raw text still loses the values under secret keys.
        {&RequestLogFormat::reply, deepMap, QString::fromLatin1(deepMap).replace(u"t-secret"_s, u"***"_s)},
        {&RequestLogFormat::reply, deepest, QString::fromLatin1(deepest).replace(u"1,2"_s, u"1, 2"_s)},
        {&RequestLogFormat::reply, tooDeep, QString::fromLatin1(tooDeep)},
    };
    for (const auto &[format, json, text] : cases)
        EXPECT_EQ(format(json), text) << json.left(40).toStdString() << " (" << json.size() << " bytes)";
}

TEST(RequestLogFormat, LoggedBodiesStopAtTheCapAndNameTheirSize)
{
    constexpr qsizetype cap = RequestLogFormat::kMaxLoggedBody;
    const QByteArray longText(100'000, 'x');
    const QByteArray reply = R"({"note":")" + longText + R"(","refresh_token":"after-the-cut"})";
    const QString note = u"…("_s + QString::number(reply.size()) + u" bytes)"_s;
    EXPECT_EQ(RequestLogFormat::reply(reply), uR"({"note":")"_s + QString(cap - 9, u'x') + note);

    // A secret larger than the cap is masked whole, never cut open.
    const QByteArray secret = R"({"token":{"a":")" + longText + R"("},"b":1})";
    EXPECT_EQ(RequestLogFormat::body(secret), u"{token: ***, b: 1}"_s);

    const QByteArray list = '[' + QByteArray("12345,").repeated(20'000) + "1]";
    const QString listed = RequestLogFormat::body(list);
    EXPECT_EQ(listed.size(), cap + QString::number(list.size()).size() + 9);
    EXPECT_TRUE(listed.startsWith(u"[12345, 12345, "_s));
    EXPECT_TRUE(listed.endsWith(u"…("_s + QString::number(list.size()) + u" bytes)"_s));

    const QByteArray html = "<html>" + longText + "</html>";
    EXPECT_EQ(RequestLogFormat::reply(html),
              u"<html>"_s + QString(cap - 6, u'x') + u"…("_s + QString::number(html.size()) + u" bytes)"_s);
    EXPECT_EQ(RequestLogFormat::reply(R"({"a":1})"), uR"({"a":1})"_s) << "short bodies are whole";
}

TEST(RequestLogFormat, MasksKeysWhateverTheirCaseAndTokensInTextThatIsNotJson)
{
    const QString jwt = u"eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJ1MSJ9.c2lnbmF0dXJl-_x"_s;
    const QString opaque = u"AMf-vBx3k9Qz_Lr5TtW8yN2pE7hJ4cUaVdGm1sKo"_s;
    const std::vector<std::pair<QByteArray, QString>> cases{
        {R"({"Code":"1","SESSIONINFO":"s","verificationCode":"2","sms-code":"3","oobCode":"4"})",
         uR"({"Code":"***","SESSIONINFO":"***","verificationCode":"***","sms-code":"***","oobCode":"***"})"_s},
        {R"({"password":"p","newPassword":"p","Authorization":"Bearer b","jwt":"j","ssn":"123","IdToken":"t",)"
         R"("DateOfBirth":"1980-01-01"})",
         uR"({"password":"***","newPassword":"***","Authorization":"***","jwt":"***","ssn":"***",)"
         uR"("IdToken":"***","DateOfBirth":"***"})"_s},
        // Descriptive codes and other names stay readable.
        {R"({"country_code":"+1","date_of_death":"x","name":"A"})",
         uR"({"country_code":"+1","date_of_death":"x","name":"A"})"_s},
        // A JWT under any key.
        {R"({"note":")" + jwt.toUtf8() + R"( here"})", uR"({"note":"*** here"})"_s},
        // Not JSON: cut short, a byte-order mark, trailing data, a page.
        {R"({"idToken":"short","refreshToken":"cut-off-in-the-midd)",
         uR"({"idToken":"***","refreshToken":"***")"_s},
        {"\xEF\xBB\xBF"
         R"({"code":"123456","name":"A"})",
         uR"({"code":"***","name":"A"})"_s},
        {R"({"sessionInfo":{"a":[1,"x"]},"n":1} trailing)", uR"({"sessionInfo":***,"n":1} trailing)"_s},
        {"<p>Bearer " + jwt.toUtf8() + " and " + opaque.toUtf8() + " for /invitation/token/abc</p>",
         u"<p>Bearer *** and *** for /invitation/token/***</p>"_s},
        // Long words without digits, and digits alone, are not tokens.
        {"<p>internationalization_of_the_whole_application 12345678901234567890123456789012345</p>",
         u"<p>internationalization_of_the_whole_application 12345678901234567890123456789012345</p>"_s},
        // A reply that is only a text is free text too.
        {'"' + opaque.toUtf8() + '"', u"***"_s},
    };
    for (const auto &[body, text] : cases)
        EXPECT_EQ(RequestLogFormat::reply(body), text) << body.toStdString();
}

// What the walk and the free-text rules let through before: keys, text that only starts like a number, a
// JWT glued to what precedes it, secrets inside strings and broken text, checkout sessions and pages,
// socket tokens and opaque tokens as keys.
TEST(RequestLogFormat, NoPlaceInABodyLetsACredentialThrough)
{
    const QByteArray jwt = "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJ1MSJ9.c2lnbmF0dXJl";
    const QByteArray opaque = "AMf-vBx3k9Qz-Lr5TtW8yN2pE7hJ4cUaVdGm1sKo";
    using Format = QString (*)(const QByteArray &);
    const std::vector<std::tuple<Format, QByteArray, QString>> cases{
        // Keys are outside text too.
        {&RequestLogFormat::reply, "{\"" + jwt + "\":1}", uR"({"***":1})"_s},
        {&RequestLogFormat::body, R"({"https://s3.example/k?X-Amz-Signature=abc":{"n":1}})",
         u"{https://s3.example/k?***: {n: 1}}"_s},
        // Text that only starts like a number is not JSON.
        {&RequestLogFormat::reply, "1" + jwt, u"1***"_s},
        {&RequestLogFormat::reply, "-" + opaque, u"***"_s},
        {&RequestLogFormat::reply, "12", u"12"_s},
        {&RequestLogFormat::reply, "[-0.5e+3, 1E2]", u"[-0.5e+3, 1E2]"_s},
        // A JWT right after a letter or a digit.
        {&RequestLogFormat::body, R"({"next":"https://x.example/cb#t%3D)" + jwt + "\"}",
         u"{next: https://x.example/cb#t%3D***}"_s},
        {&RequestLogFormat::reply, "<a>id=7" + jwt + "</a>", u"<a>id=7***</a>"_s},
        {&RequestLogFormat::reply, "<a>eyJx." + jwt + "#</a>", u"<a>***#</a>"_s},
        // An escape that takes the JWT's first letter: its payload still opens with "eyJ".
        {&RequestLogFormat::body, R"({"s":"\u00e)" + jwt + "\"}", u"{s: \u00ee***}"_s},
        // An escape cut short by a NUL must not read on into the address after it (its "ht").
        {&RequestLogFormat::body,
         QByteArray(R"({"s":"\ud)") + '\0' + R"(https://s3.example/k?X-Amz-Signature=abc"})",
         uR"({"s":"\ud)"_s + QChar(0) + uR"(https://s3.example/k?***"})"_s},
        // A service error that quotes a request.
        {&RequestLogFormat::reply, R"({"detail":"{\"password\":\"hunter22\",\"n\":1}"})",
         uR"({"detail":"{\"password\":\"***\",\"n\":1}"})"_s},
        // Broken text: a value that reads as a key, a key written with escapes.
        {&RequestLogFormat::reply, R"({"code":"password":"hunter22"} x)", uR"({"code":"***":"***"} x)"_s},
        {&RequestLogFormat::reply, R"({"n":1,"pass\u0077ord":"hunter22")",
         uR"({"n":1,"pass\u0077ord":"***")"_s},
        // Checkout: the session's id and payment page, wherever the id shows again, and the promotion code.
        {&RequestLogFormat::reply,
         R"({"checkout_url":"https://pay.example/c/cs_abc123#x","session_id":"cs_abc123"})",
         uR"({"checkout_url":"***","session_id":"***"})"_s},
        {&RequestLogFormat::reply,
         R"({"url":"http://127.0.0.1:9/checkout/cs_abc123","session_id":"cs_abc123","status":"open"})",
         uR"({"url":"http://127.0.0.1:9/checkout/***","session_id":"***","status":"open"})"_s},
        {&RequestLogFormat::body, R"({"quantity":2,"promo_code":"SPRING50"})",
         u"{quantity: 2, promo_code: ***}"_s},
        // A checkout page without its session id beside it: under a key that is not secret, nested, or in
        // free text.
        {&RequestLogFormat::reply, R"({"url":"http://127.0.0.1:9/checkout/cs_abc123","status":"open"})",
         uR"({"url":"http://127.0.0.1:9/checkout/***","status":"open"})"_s},
        {&RequestLogFormat::reply, R"({"s":{"url":"https://checkout.pay.example/c/pay/cs_abc123#fidkd"}})",
         uR"({"s":{"url":"https://checkout.pay.example/***"}})"_s},
        {&RequestLogFormat::reply, "<p>pay at https://Checkout.pay.example/c/pay/cs_abc123?l=en now</p>",
         u"<p>pay at https://Checkout.pay.example/*** now</p>"_s},
        // A chat socket's address with its token.
        {&RequestLogFormat::body, R"({"socket":["wss://chat.example/production?token=t0k&x=1"]})",
         u"{socket: [wss://chat.example/production?***]}"_s},
        {&RequestLogFormat::reply, "connecting to WS://127.0.0.1:9/production?token=t0k#x",
         u"connecting to WS://127.0.0.1:9/production?***#x"_s},
        // An opaque token as a key, at any depth; shorter ids and words stay.
        {&RequestLogFormat::reply, "{\"a\":{\"" + opaque + "\":1,\"case-7f3a\":2}}",
         uR"({"a":{"***":1,"case-7f3a":2}})"_s},
        {&RequestLogFormat::body, "{\"" + opaque.left(32) + "\":[1]}", u"{***: [1]}"_s},
    };
    for (const auto &[format, input, text] : cases)
        EXPECT_EQ(format(input).toStdString(), text.toStdString()) << input.toStdString();
    EXPECT_EQ(RequestLogFormat::address(u"users/u1/organizations/o1/sessions/cs_abc123"_s),
              u"users/u1/organizations/o1/sessions/***"_s);
}

} // namespace
} // namespace vesparo
