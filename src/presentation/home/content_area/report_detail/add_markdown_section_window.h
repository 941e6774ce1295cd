#pragma once

#include <QFrame>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

class ReportDetailBloc;

// The "New Section" window: asks for a header, refuses a blank one or one that exists, and hands the
// trimmed header to `onAdd` before it closes. Checks run only on "Add" and on Enter. A window made by
// `forReport` sends the section itself and waits, "Add" off, for the report's answer: it closes once the
// section is stored, says so when the header was stored by someone else meanwhile, and keeps the header
// when the add failed (the report's error says why).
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

    // A window whose header goes, with `content`, as a new section of the report `bloc` holds.
    static AddMarkdownSectionWindow *forReport(std::shared_ptr<ReportDetailBloc> bloc,
                                               QSet<QString> existingHeaders, std::optional<QString> content);
    bool isWaiting() const { return m_waiting; }
    // The header this window sent last; the report's answer about it is the window's to tell.
    const std::optional<QString> &sentHeader() const { return m_sent; }

Q_SIGNALS:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    void showError(const std::optional<QString> &error);
    void setWaiting(bool waiting);
    void onReport();
    void close();

    QSet<QString> m_existing;
    std::function<void(const QString &)> m_onAdd;
    QLineEdit *m_field;
    QLabel *m_error;
    QPushButton *m_add;
    QPushButton *m_cancel;
    std::shared_ptr<ReportDetailBloc> m_bloc;
    std::optional<QString> m_content;
    std::optional<QString> m_sent;
    bool m_waiting = false;
};

} // namespace vesparo
