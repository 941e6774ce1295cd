/*
 * Stacks the optional title and the child in a column without margins, where fixed gaps give the
 * only spacing: 16 above a title, 20 before the child and 32 at the bottom.
 */
#include "presentation/components/general_bottom_sheet.h"

#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

GeneralBottomSheet::GeneralBottomSheet(std::optional<QString> title, QWidget *child, QWidget *parent)
    : QFrame(parent)
    , m_child(child)
{
    setObjectName(u"GeneralBottomSheet"_s);
    setProperty("variant", u"sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (title) {
        m_title = new QLabel(*title, this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(textFont(text_styles::kLeadBold));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        column->addSpacing(16);
        column->addWidget(m_title);
    }
    column->addSpacing(20);
    if (child) {
        // The sheet becomes the child's parent and deletes it with itself. A null child leaves
        // just the title and the gaps.
        child->setParent(this);
        column->addWidget(child);
    }
    column->addSpacing(32);
}

GeneralBottomSheet::~GeneralBottomSheet() = default;

} // namespace vesparo
