/*
 * Shows the organizations in a combo box that shortens a long name to fit, and calls back with the
 * id of the one the user picks. The box computes the shortened text in one place, which painting,
 * the tooltip and shownName() all use, so they agree on whether the name was cut. The tooltip is
 * renewed on a resize and on a change of selection, the two events here that can alter the result.
 */
#include "presentation/home/subscription/shared/compact_organization_selector.h"

#include "presentation/components/drop_down_arrow.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The chosen name in the room the box has, ending in "…" when it is longer: the style draws the whole
// text and cuts it off wherever the field ends. The whole name stays the box's tooltip then.
class NameBox final : public QComboBox {
public:
    explicit NameBox(QWidget *parent)
        : QComboBox(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QString shownText() const
    {
        // Asks the style for the width of the text field, which excludes the arrow and the frame,
        // and cuts the name to that width.
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    }

protected:
    // The frame and arrow are drawn first, then the label with the shortened text put into the
    // option. The combo box's own current text is not touched.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        option.currentText = shownText();
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        // The base class goes first so that the box has done its own resize work before the text
        // is measured.
        QComboBox::resizeEvent(event);
        setToolTip(shownText() == currentText() ? QString() : currentText());
    }
};

} // namespace

CompactOrganizationSelector::CompactOrganizationSelector(std::optional<QString> selectedId,
                                                         QList<Organization> organizations,
                                                         std::function<void(const QString &)> onChanged,
                                                         QWidget *parent)
    : QFrame(parent)
    , m_combo(new NameBox(this))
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
    // As wide as 16 letters where there is room, never more than 320, down to a few letters in a
    // narrow window; a longer name ends in "…".
    m_combo->setMaximumWidth(320);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(16);
    m_combo->setMinimumWidth(120);
    int current = -1;
    for (const auto &o : organizations) {
        // The count before adding is the index the new item will get: with two items already in
        // the box, a match here is index 2.
        if (m_selectedId && o.id == *m_selectedId)
            current = m_combo->count();
        m_combo->addItem(o.name, o.id);
    }
    // An index of -1 leaves the box without a choice when nothing is selected or the id isn't
    // listed. This runs before the connections below, so neither of them fires for the initial
    // choice.
    m_combo->setCurrentIndex(current);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
        m_combo->setToolTip(shownName() == m_combo->currentText() ? QString() : m_combo->currentText());
    });
    layout->addWidget(m_combo, 1);
    // activated is emitted only when the user picks an item, unlike currentIndexChanged, so
    // setting the index in code never calls back.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QString id = m_combo->itemData(index).toString();
        // Picking the id that was given at construction is not a change, and no call is made.
        if (m_selectedId && id == *m_selectedId)
            return;
        if (m_onChanged)
            m_onChanged(id);
    });
}

CompactOrganizationSelector::~CompactOrganizationSelector() = default;

QString CompactOrganizationSelector::shownName() const
{
    // The cast holds because the constructor makes m_combo a NameBox and nothing replaces it.
    return static_cast<NameBox *>(m_combo)->shownText();
}

} // namespace vesparo
