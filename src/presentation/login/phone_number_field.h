#pragma once

#include <QLineEdit>

namespace vesparo {

// The digits of a mobile number, behind a dialling-code selector. A key that is not a digit leaves the
// text as it was (a stray letter over a selected number used to replace it with nothing). A pasted number
// keeps its digits; one that starts with a known "+code" and lands at the start of the field gives that
// code to the selector instead of running it into the digits ("+44 7700 900123" behind "+1" was sent as
// +1447700900123). A paste that holds no digits, or a "+" whose code is unknown or that would land inside
// the number, changes nothing.
class PhoneNumberField final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneNumberField)
public:
    explicit PhoneNumberField(QWidget *parent = nullptr);
    ~PhoneNumberField() override;

    // Puts `text` where a paste would go, by the rules above.
    void pasteNumber(const QString &text);

Q_SIGNALS:
    // A pasted number began with this dialling code (one of `CountryCodeSection::countryCodes()`).
    void countryCodePasted(const QString &code);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace vesparo
