#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QLineEdit;

namespace vesparo {

class EmailChip;
class FlowLayout;

// A field for several e-mail addresses: each accepted address becomes a removable chip in front of
// the text. A comma or Enter accepts the typed address when it is valid, new and not excluded
// (letter case ignored); Backspace in the empty field removes the last chip. The opener learns the
// chips and whether there is something valid to send through the two signals.
class MultiEmailInput final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiEmailInput)
public:
    explicit MultiEmailInput(QStringList excludedEmails = {}, QString hintText = {},
                             QWidget *parent = nullptr);
    ~MultiEmailInput() override;

    QStringList emails() const { return m_chips; }
    QLineEdit *field() const { return m_field; }
    QList<EmailChip *> chipViews() const;

    // Whether the text field takes input; the chips' close marks work either way.
    void setInputEnabled(bool enabled);
    void setExcludedEmails(QStringList emails) { m_excluded = std::move(emails); }

    // The chips in order, then the field's trimmed text when that is a valid new address.
    QStringList getAllValidEmails() const;
    void clearEmails();
    // Puts back chips and a typed text kept from an earlier input (each chip checked as if typed).
    void restore(const QStringList &chips, const QString &typed);

Q_SIGNALS:
    void emailsChanged(const QStringList &emails);
    void validationChanged(bool hasValidEmails, const QStringList &validEmails);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool isEmailValid(const QString &email) const;
    bool hasValidEmails() const;
    void notifyValidationChanged();
    void addEmail(const QString &email);
    void removeEmail(const QString &email);
    void onTextEdited(const QString &text);
    void onSubmitted();
    void updateHint();

    QStringList m_excluded;
    QString m_hintText;
    QStringList m_chips;
    FlowLayout *m_flow;
    QLineEdit *m_field;
};

} // namespace vesparo
