/*
 * Keeps the field's text apart from the combo box that displays it: the stored string is the
 * value, and the box is set from it. A pick by the user arrives through the box's activated
 * signal, is looked up in the entries, stored, shown and then announced. Text set by code takes
 * the same display step but announces nothing, and replacing the entries leaves the text alone and
 * only matches it anew.
 */
#include "presentation/home/content_area/contact/contact_choice_field.h"

#include "presentation/components/icon_view.h"
#include "utils/my_light_theme.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The arrow is drawn by the field, so that it follows the theme's colours.
class ChoiceComboBox final : public QComboBox {
public:
    explicit ChoiceComboBox(QWidget *parent = nullptr)
        : QComboBox(parent)
        , m_arrow(
              new IconView(u"arrow_drop_down"_s, 24, kMyLightTheme.color(kMyLightTheme.secondaryText), this))
    {
        // Lets a click on the arrow reach the box beneath, which then opens its list.
        m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // A stored text that is no entry (a state before its country is chosen again) shows through the
    // placeholder; it is the sheet's value, so it reads as one, not as a grey hint.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0 && !placeholderText().isEmpty())
            option.currentText = placeholderText();
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QComboBox::resizeEvent(event);
        // Leaves 6 pixels to the right of the 24-pixel arrow; at the input height of 38 its top is
        // (38 - 24) / 2 = 7.
        m_arrow->setGeometry(width() - 30, (height() - 24) / 2, 24, 24);
    }

private:
    IconView *m_arrow;
};

} // namespace

ContactChoiceField::ContactChoiceField(const QString &label, QStringList entries, QWidget *parent)
    : ContactField(label, parent)
    , m_combo(new ChoiceComboBox)
{
    m_combo->setProperty("variant", u"field"_s);
    m_combo->setItemDelegate(new QStyledItemDelegate(m_combo));
    m_combo->setMaxVisibleItems(10);
    m_combo->setCursor(Qt::PointingHandCursor);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_entries.size())
            choose(m_entries.at(index));
    });
    setInput(m_combo);
    setEntries(entries);
}

ContactChoiceField::~ContactChoiceField() = default;

void ContactChoiceField::setEntries(const QStringList &entries)
{
    m_entries = entries;
    // Clearing and refilling move the current index, so the box stays silent until showText has
    // matched the text again.
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    m_combo->addItems(entries);
    showText();
}

void ContactChoiceField::setText(const QString &text)
{
    m_text = text;
    showText();
}

std::optional<QString> ContactChoiceField::chosenEntry() const
{
    if (m_entries.contains(m_text))
        return m_text;
    return std::nullopt;
}

void ContactChoiceField::choose(const QString &entry)
{
    m_text = entry;
    showText();
    // The text is stored before either signal goes out, so a slot that calls text() reads the new
    // entry.
    Q_EMIT chosen(entry);
    Q_EMIT edited();
}

void ContactChoiceField::showText()
{
    const QSignalBlocker blocker(m_combo);
    const qsizetype index = m_entries.indexOf(m_text);
    m_combo->setPlaceholderText(index < 0 ? m_text : QString());
    m_combo->setCurrentIndex(int(index));
    const bool unlisted = index < 0;
    // Style sheet rules that depend on a property are applied when the widget is polished, so a
    // flip needs a new polish; a property not yet set reads as false.
    if (m_combo->property("unlisted").toBool() != unlisted) {
        m_combo->setProperty("unlisted", unlisted);
        m_combo->style()->unpolish(m_combo);
        m_combo->style()->polish(m_combo);
    }
}

} // namespace vesparo
