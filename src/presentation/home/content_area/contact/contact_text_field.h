#pragma once

#include "presentation/home/content_area/contact/contact_field.h"

class QLineEdit;

namespace vesparo {

// A free-text field, optionally with a hint, an icon at its end, a keyboard kind and a set of allowed
// characters (digits plus `allowedExtra`; anything else typed or pasted is dropped).
class ContactTextField final : public ContactField {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactTextField)
public:
    struct Options {
        QString hint{};
        QString iconName{};
        Qt::InputMethodHints inputHints = Qt::ImhNone;
        // Set: only digits and these characters are kept.
        std::optional<QString> allowedExtra{};
    };

    ContactTextField(const QString &label, Options options, QWidget *parent = nullptr);
    explicit ContactTextField(const QString &label, QWidget *parent = nullptr);
    ~ContactTextField() override;

    QString text() const override;
    void setText(const QString &text) override;
    QLineEdit *lineEdit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};

} // namespace vesparo
