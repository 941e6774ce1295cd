/*
 * Builds the framed, titled box of a contact section: the constructor makes the column with its
 * heading, then placeField appends the derived class's fields one by one and chains their inputs
 * for the Tab key.
 */
#include "presentation/home/content_area/contact/contact_section.h"

#include "presentation/home/content_area/contact/contact_field.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

ContactSection::ContactSection(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
    const auto &t = kMyLightTheme;
    setFixedHeight(kHeight);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    auto *box = new QFrame(this);
    box->setProperty("variant", u"listBox"_s);
    outer->addWidget(box);

    m_column = new QVBoxLayout(box);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(4);
    auto *heading = new QLabel(title, box);
    heading->setFont(textFont(text_styles::kLeadBold));
    setForeground(heading, t.color(t.strongText));
    m_column->addWidget(heading);
    m_column->addSpacing(6);
}

ContactSection::~ContactSection() = default;

void ContactSection::placeField(ContactField *field)
{
    // The field joins the box before the tab order is set, because Qt links only widgets of one
    // window.
    field->setParent(m_column->parentWidget());
    if (!m_fields.isEmpty())
        QWidget::setTabOrder(m_fields.last()->input(), field->input());
    m_fields.append(field);
    m_column->addWidget(field);
    // With the seventh field the stretch takes the spare height, which keeps the fields together
    // at the top.
    if (m_fields.size() == kFieldCount)
        m_column->addStretch(1);
}

} // namespace vesparo
