/*
 * Wraps a QLineEdit as a contact field: its options are applied once at construction, user edits
 * go out as edited, and text and setText read and write the line edit directly.
 */
#include "presentation/home/content_area/contact/contact_text_field.h"

#include "presentation/home/content_area/contact/allowed_characters_validator.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QLineEdit>

namespace vesparo {

ContactTextField::ContactTextField(const QString &label, Options options, QWidget *parent)
    : ContactField(label, parent)
    , m_edit(new QLineEdit)
{
    m_edit->setPlaceholderText(options.hint);
    m_edit->setInputMethodHints(options.inputHints);
    if (!options.iconName.isEmpty()) {
        const auto &t = kMyLightTheme;
        m_edit->addAction(icon(options.iconName, t.color(t.secondaryText)), QLineEdit::TrailingPosition);
    }
    if (options.allowedExtra)
        m_edit->setValidator(new AllowedCharactersValidator(*options.allowedExtra, m_edit));
    // QLineEdit emits textEdited for the user's changes but not for setText, so filling the field
    // from stored values emits no edited here.
    connect(m_edit, &QLineEdit::textEdited, this, &ContactField::edited);
    setInput(m_edit);
}

ContactTextField::ContactTextField(const QString &label, QWidget *parent)
    : ContactTextField(label, Options{}, parent)
{}

ContactTextField::~ContactTextField() = default;

QString ContactTextField::text() const { return m_edit->text(); }

void ContactTextField::setText(const QString &text)
{
    // An equal text changes nothing, so the cursor stays where the user has it.
    if (m_edit->text() == text)
        return;
    m_edit->setText(text);
    // A set text leaves the cursor at its end: a long value would show only its end (docs/qt-traps.md).
    m_edit->setCursorPosition(0);
}

} // namespace vesparo
