/*
 * Checks the plain functions behind billing and referral: usage rows become CSV text and then
 * bytes, a checkout address is accepted or refused, and a share address is built for one target.
 * The tests share no state and pass literal input, so they run in any order. Share addresses are
 * taken apart again with QUrl and QUrlQuery, because what matters is what the receiving site
 * decodes, not how the escapes are spelled.
 */
#include "core/external_url.h"
#include "presentation/home/home_menu/referral/referral_share.h"
#include "presentation/home/subscription/shared/checkout_address.h"
#include "presentation/home/subscription/shared/usage_csv.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

UsageHistoryEntity entry(QString user, QString caseName, QString reportName, qint64 credits = 10)
{
    // Local time keeps the expected "10:15:07" the same whatever zone the machine is in.
    return {QDateTime(QDate(2024, 5, 2), QTime(10, 15, 7), Qt::LocalTime),
            std::move(user),
            std::move(caseName),
            u"medical"_s,
            std::move(reportName),
            credits};
}

TEST(UsageCsv, FieldsAreEscapedAndLinesJoined)
{
    // No rows give an empty text, not a lone header line.
    EXPECT_EQ(convertUsageDataToCsv({}), QString());
    EXPECT_EQ(convertUsageDataToCsv({entry(u"Jane"_s, u"Roe"_s, u"Summary"_s)}),
              u"Date,User,Case Name,Report Type,Report Name,Credits\n"
              "2024-05-02 10:15:07,Jane,Roe,medical,Summary,10"_s);
    const auto csv = convertUsageDataToCsv(
        {entry(u"Ann \"AJ\" Lee"_s, u"Line\nBreak"_s, u"North, South"_s, 5), entry(u"Bo"_s, u"C"_s, u"R"_s)});
    // A quote inside a field is doubled and the field is quoted as a whole; a comma or line break
    // also needs the quotes, or it would start a new column or row. Bo's row needs none.
    EXPECT_EQ(csv, u"Date,User,Case Name,Report Type,Report Name,Credits\n"
                   "2024-05-02 10:15:07,\"Ann \"\"AJ\"\" Lee\",\"Line\nBreak\",medical,\"North, South\",5\n"
                   "2024-05-02 10:15:07,Bo,C,medical,R,10"_s);
    EXPECT_FALSE(csv.endsWith(u'\n'));
}

// Characters beyond U+00FF are never cut: the whole file goes out as UTF-8 then, without a byte-order mark.
TEST(UsageCsv, FileBytesAreLatin1OrUtf8WithoutBom)
{
    EXPECT_EQ(encodeCsv(u"Jos\u00E9,10"_s), QByteArray("Jos\xE9,10"));
    EXPECT_EQ(encodeCsv(u"Jos\u00E9 \u5F20\u4F1F,10"_s),
              QByteArray("Jos\xC3\xA9 \xE5\xBC\xA0\xE4\xBC\x9F,10"));
    EXPECT_FALSE(encodeCsv(u"\u5F20"_s).startsWith("\xEF\xBB\xBF"));
}

TEST(CheckoutAddress, HttpsOnlyAndPlainHttpToLoopback)
{
    // The host has to match as a whole: "127.0.0.1.evil.example" only begins like loopback. A user
    // name and password rule an address out even over https.
    const std::pair<const char *, bool> cases[] = {
        {"https://checkout.stripe.com/c/pay/cs_1", true},
        {"http://127.0.0.1:8080/checkout/cs_1", true},
        {"http://localhost:8080/checkout/cs_1", true},
        {"http://[::1]:8080/checkout/cs_1", true},
        {"http://checkout.example.com/cs_1", false},
        {"http://127.0.0.1.evil.example/cs_1", false},
        {"https://user:pw@checkout.example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///nohost", false},
    };
    for (const auto &[text, allowed] : cases)
        EXPECT_EQ(isAllowedCheckoutAddress(QUrl(QString::fromLatin1(text), QUrl::StrictMode)), allowed)
            << text;
}

TEST(ReferralShare, CodeAppearsTwiceInTheTweetAndStaysOneValue)
{
    const QString site = u"https://vesparo.com"_s;
    // This text arrives percent-encoded and ends in a blank (%20), so the code can follow
    // directly; encoding it again would show "%20" in the tweet.
    const QString recommendation = u"Try%20Vesparo%20with%20my%20code%20"_s;
    const QString tweet =
        referralShareAddress(ReferralShareTarget::twitter, site, recommendation, u"REF-AB12"_s);
    ASSERT_TRUE(tweet.startsWith(u"https://twitter.com/intent/tweet?text="_s));
    const QUrl url(tweet, QUrl::StrictMode);
    const QString text = QUrlQuery(url).queryItemValue(u"text"_s, QUrl::FullyDecoded);
    EXPECT_EQ(text, u"Try Vesparo with my code REF-AB12 to get $100 off your first month: "
                    "https://vesparo.com/?referral_code=REF-AB12"_s);
    EXPECT_EQ(text.count(u"REF-AB12"_s), 2);

    // A code holding "&", "#" or a blank neither breaks the address nor adds parameters.
    const QString code = u"A&b=1 #x"_s;
    // The code is encoded once for the link and again with the link inside the share address: "&"
    // travels as %2526, reads as %26 in the link, and is "&" only after the second decoding.
    for (auto target : {ReferralShareTarget::facebook, ReferralShareTarget::linkedin}) {
        const QUrl share(referralShareAddress(target, site, recommendation, code), QUrl::StrictMode);
        ASSERT_TRUE(share.isValid());
        EXPECT_FALSE(share.hasFragment());
        const QUrlQuery query(share);
        ASSERT_EQ(query.queryItems().size(), 1);
        const QUrl link(query.queryItems(QUrl::FullyDecoded).first().second, QUrl::StrictMode);
        EXPECT_EQ(link.host(), u"vesparo.com"_s);
        EXPECT_FALSE(link.hasFragment());
        EXPECT_EQ(QUrlQuery(link).queryItems(QUrl::FullyDecoded),
                  (QList<std::pair<QString, QString>>{{u"referral_code"_s, code}}));
    }
    const QUrl mail(referralShareAddress(ReferralShareTarget::email, site, recommendation, code),
                    QUrl::StrictMode);
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_EQ(QUrlQuery(mail).queryItems().size(), 1);
    EXPECT_TRUE(QUrlQuery(mail).queryItemValue(u"body"_s, QUrl::FullyDecoded).contains(code));
    // The mail program gets it: a message without a recipient, pre-filled with the text only.
    EXPECT_TRUE(isSafeExternalUrl(mail));
}

} // namespace
} // namespace vesparo
