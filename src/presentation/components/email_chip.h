#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace vesparo {

// One accepted address in `MultiEmailInput`: a pill tinted with the primary colour and a close mark.
class EmailChip final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmailChip)
public:
    explicit EmailChip(const QString &email, QWidget *parent = nullptr);
    ~EmailChip() override;

    QString email() const { return m_email; }
    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void removeRequested(const QString &email);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_email;
    QToolButton *m_close;
};

} // namespace vesparo
