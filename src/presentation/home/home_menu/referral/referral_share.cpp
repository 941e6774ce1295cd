/*
 * Builds the percent-encoded texts and addresses that share a referral code.
 * referralShareAddress() picks the target's address and appends either the link alone or the
 * message, which itself ends in the link.
 */
#include "presentation/home/home_menu/referral/referral_share.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
} // namespace

QString encodedReferralLink(const QString &websiteUrl, const QString &code)
{
    // The code goes through two rounds because the whole link is itself a query value: "A&B"
    // becomes "A%26B", then "A%2526B". The receiving page decodes one round, which leaves "A%26B"
    // inside the link.
    return encoded(websiteUrl) + u"%2F%3Freferral_code%3D"_s + encoded(encoded(code));
}

QString encodedReferralMessage(const QString &encodedRecommendation, const QString &websiteUrl,
                               const QString &code)
{
    // Here the code is plain text in the message, so one round is enough.
    return encodedRecommendation + encoded(code) +
           u"%20to%20get%20%24100%20off%20your%20first%20month%3A%20"_s +
           encodedReferralLink(websiteUrl, code);
}

QString referralShareAddress(ReferralShareTarget target, const QString &websiteUrl,
                             const QString &encodedRecommendation, const QString &code)
{
    switch (target) {
    case ReferralShareTarget::facebook:
        return u"https://www.facebook.com/sharer/sharer.php?u="_s + encodedReferralLink(websiteUrl, code);
    case ReferralShareTarget::linkedin:
        return u"https://www.linkedin.com/sharing/share-offsite/?url="_s +
               encodedReferralLink(websiteUrl, code);
    case ReferralShareTarget::twitter:
        return u"https://twitter.com/intent/tweet?text="_s +
               encodedReferralMessage(encodedRecommendation, websiteUrl, code);
    case ReferralShareTarget::email:
        break;
    }
    return u"mailto:?body="_s + encodedReferralMessage(encodedRecommendation, websiteUrl, code);
}

} // namespace vesparo
