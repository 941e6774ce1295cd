#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace vesparo {

class ContactField;

// One box of the contact sheet: a rounded outline, its title in bold and its seven fields in order.
// Every section is 410 high, its 10-pixel margin included, whatever its width.
class ContactSection : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactSection)
public:
    static constexpr int kHeight = 410;
    static constexpr int kFieldCount = 7;

    ~ContactSection() override;

    QString title() const { return m_title; }
    // In their order; keyboard focus moves through them in this order.
    const QList<ContactField *> &fields() const { return m_fields; }

protected:
    ContactSection(const QString &title, QWidget *parent);

    template <typename Field> Field *addField(Field *field)
    {
        placeField(field);
        return field;
    }

private:
    void placeField(ContactField *field);

    QString m_title;
    QVBoxLayout *m_column;
    QList<ContactField *> m_fields;
};

} // namespace vesparo
