/*
 * Builds the seven inputs for one person and passes each through addField as it is created. Both
 * phone inputs share one set of options, and the gender input takes its entries from a list that
 * is created once.
 */
#include "presentation/home/content_area/contact/contact_information_section.h"

#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_text_field.h"

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

ContactTextField::Options phone(const QString &iconName)
{
    // The extra characters cover the brackets and hyphen that the hint shows, plus the + sign.
    return {.hint = u"(xxx)xxx-xxxx"_s,
            .iconName = iconName,
            .inputHints = Qt::ImhDialableCharactersOnly,
            .allowedExtra = u"+()-"_s};
}

} // namespace

const QStringList &ContactInformationSection::genderEntries()
{
    // The empty first entry lets a gender be taken back, and it also matches a person stored
    // without one, whose gender is filled in as an empty text.
    static const QStringList entries{QString(), u"Male"_s, u"Female"_s};
    return entries;
}

ContactInformationSection::ContactInformationSection(const QString &title, QWidget *parent)
    : ContactSection(title, parent)
    , m_firstName(addField(new ContactTextField(u"First Name"_s)))
    , m_middleName(addField(new ContactTextField(u"Middle Name"_s)))
    , m_lastName(addField(new ContactTextField(u"Last Name"_s)))
    , m_gender(addField(new ContactChoiceField(u"Gender"_s, genderEntries())))
    , m_phoneNumber(addField(new ContactTextField(u"Phone Number"_s, phone(u"phone"_s))))
    , m_mobileNumber(addField(new ContactTextField(u"Mobile Number"_s, phone(u"smartphone"_s))))
    , m_email(addField(new ContactTextField(u"Email"_s, {.hint = u"john.doe@example.com"_s,
                                                         .iconName = u"email"_s,
                                                         .inputHints = Qt::ImhEmailCharactersOnly})))
{
    // Any title other than the spouse's gives the client's object name.
    setObjectName(title == kSpouseTitle ? u"SpouseInformationSection"_s : u"ContactInformationSection"_s);
}

ContactInformationSection::~ContactInformationSection() = default;

} // namespace vesparo
