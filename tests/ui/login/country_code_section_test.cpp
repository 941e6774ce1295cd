/*
 * Checks the fixed list of country codes and how the section selects from it.
 */
#include "presentation/login/country_code_section.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(CountryCodeSection, OffersEveryCodeOnceInTextOrderStartingOnPlusOne)
{
    const QStringList &codes = CountryCodeSection::countryCodes();
    ASSERT_EQ(codes.size(), 230);
    // The order is that of text, not of numbers: "+1" is a prefix of "+1-242" and so comes first.
    EXPECT_EQ(codes.mid(0, 2), (QStringList{u"+1"_s, u"+1-242"_s}));
    EXPECT_EQ(codes.mid(228), (QStringList{u"+996"_s, u"+998"_s}));
    for (qsizetype i = 1; i < codes.size(); ++i)
        EXPECT_LT(codes[i - 1], codes[i]) << "at " << i; // ascending by character, so also unique

    CountryCodeSection section;
    EXPECT_EQ(section.count(), 230);
    EXPECT_EQ(section.selectedCountryCode(), u"+1"_s);
    EXPECT_EQ(section.width(), CountryCodeSection::kWidth);
    section.setSelectedCountryCode(u"+39-06"_s);
    EXPECT_EQ(section.selectedCountryCode(), u"+39-06"_s);
    // "+999" is not in the list, so the earlier choice must stay and not fall back to "+1".
    section.setSelectedCountryCode(u"+999"_s);
    EXPECT_EQ(section.selectedCountryCode(), u"+39-06"_s) << "a code outside the list is ignored";
}

} // namespace
} // namespace vesparo
