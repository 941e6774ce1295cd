#include "presentation/home/subscription/shared/compact_organization_selector.h"

#include "presentation/components/drop_down_arrow.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vesparo {

CompactOrganizationSelector::CompactOrganizationSelector(std::optional<QString> selectedId,
                                                         QList<Organization> organizations,
                                                         std::function<void(const QString &)> onChanged,
                                                         QWidget *parent)
    : QFrame(parent)
    , m_combo(new QComboBox(this))
    , m_selectedId(std::move(selectedId))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"CompactOrganizationSelector"_s);
    setStyleSheet(u"QFrame#CompactOrganizationSelector { background: white; border: 1px solid %1;"
                  " border-radius: 8px; }"_s.arg(cssColour(kMyLightTheme.lightGrey)));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon(u"corporate_fare", kMyLightTheme.color(kMyLightTheme.primary)).pixmap(20, 20));
    layout->addWidget(iconLabel);
    layout->addWidget(new QLabel(u"Organization"_s, this));
    m_combo->setProperty("variant", u"field"_s);
    addDropDownArrow(m_combo);
    m_combo->setMinimumWidth(200);
    m_combo->setMaximumWidth(320);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(16);
    int current = -1;
    for (const auto &o : organizations) {
        if (m_selectedId && o.id == *m_selectedId)
            current = m_combo->count();
        m_combo->addItem(o.name, o.id);
    }
    m_combo->setCurrentIndex(current);
    layout->addWidget(m_combo, 1);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QString id = m_combo->itemData(index).toString();
        if (m_selectedId && id == *m_selectedId)
            return;
        if (m_onChanged)
            m_onChanged(id);
    });
}

CompactOrganizationSelector::~CompactOrganizationSelector() = default;

} // namespace vesparo
