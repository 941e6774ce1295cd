#pragma once

#include <QComboBox>
#include <QStringList>

namespace vesparo {

// The dialling-code selector in front of a phone number field: 80 wide, outlined, one fixed list of
// codes. A code with a hyphen ("+1-684") is used as it stands, hyphen included.
class CountryCodeSection final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryCodeSection)
public:
    // Starts on "+1", the first code.
    explicit CountryCodeSection(QWidget *parent = nullptr);
    ~CountryCodeSection() override;

    static constexpr int kWidth = 80;
    static constexpr int kHeight = 48;

    // Every code offered, in ascending order of their text ("+1", "+1-242", ..., "+998").
    static const QStringList &countryCodes();

    QString selectedCountryCode() const { return currentText(); }
    // Selects `code` when it is one of the list; anything else is ignored.
    void setSelectedCountryCode(const QString &code);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // The user chose a code (never an empty one).
    void countryCodeChanged(const QString &code);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vesparo
