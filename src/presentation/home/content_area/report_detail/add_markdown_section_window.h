#pragma once

#include <QFrame>
#include <QSet>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

// The "New Section" window: asks for a header, refuses a blank one or one that exists, and hands the
// trimmed header to `onAdd` before it closes. Checks run only on "Add" and on Enter.
class AddMarkdownSectionWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddMarkdownSectionWindow)
public:
    AddMarkdownSectionWindow(QSet<QString> existingHeaders, std::function<void(const QString &)> onAdd,
                             QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Shows `header` in the field, refused as a submission of it would be (it was found stored after the
    // window had closed).
    void refuse(const QString &header);

Q_SIGNALS:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    void showError(const std::optional<QString> &error);

    QSet<QString> m_existing;
    std::function<void(const QString &)> m_onAdd;
    QLineEdit *m_field;
    QLabel *m_error;
    QPushButton *m_add;
    QPushButton *m_cancel;
};

} // namespace vesparo
