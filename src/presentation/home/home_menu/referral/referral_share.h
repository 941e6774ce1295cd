#pragma once

#include <QString>

namespace vesparo {

enum class ReferralShareTarget { facebook, linkedin, twitter, email };

// The referral link, percent-encoded to stand as one query value: the web site's home address, "/" and the
// query parameter "referral_code". The code is encoded inside the link too, so that a code holding "&",
// "#" or a blank stays one value after the share page decodes the link.
QString encodedReferralLink(const QString &websiteUrl, const QString &code);

// The message of a tweet or a mail, percent-encoded: the recommendation (already encoded), the code, and
// the referral link.
QString encodedReferralMessage(const QString &encodedRecommendation, const QString &websiteUrl,
                               const QString &code);

// The address that shares `code` on `target`.
QString referralShareAddress(ReferralShareTarget target, const QString &websiteUrl,
                             const QString &encodedRecommendation, const QString &code);

} // namespace vesparo
