#pragma once

#include "presentation/home/content_area/contact/contact_field.h"

#include <QStringList>

class QComboBox;

namespace vesparo {

// A field whose text is chosen from a list of entries. Choosing an entry writes its text (the empty
// entry an empty text). A text that is no entry, for example one another client stored, stays as it
// is: no entry shows as chosen, the text shows greyed in its place, and it is read back unchanged.
class ContactChoiceField final : public ContactField {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactChoiceField)
public:
    ContactChoiceField(const QString &label, QStringList entries, QWidget *parent = nullptr);
    ~ContactChoiceField() override;

    QString text() const override { return m_text; }
    void setText(const QString &text) override;

    QStringList entries() const { return m_entries; }
    void setEntries(const QStringList &entries);
    // The entry shown as chosen; none when the text is no entry.
    std::optional<QString> chosenEntry() const;
    QComboBox *comboBox() const { return m_combo; }
    // Chooses an entry as the user would.
    void choose(const QString &entry);

Q_SIGNALS:
    // The user chose an entry, also the one already chosen.
    void chosen(const QString &entry);

private:
    void showText();

    QComboBox *m_combo;
    QStringList m_entries;
    QString m_text;
};

} // namespace vesparo
