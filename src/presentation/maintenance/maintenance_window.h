#pragma once

#include <QWidget>

namespace vesparo {

class WrappingLabel;

// The card shown in the middle of the maintenance veil: what is going on and an apology, no button.
// The veil itself is the overlay layer's (see `MaintenanceOverlay`).
class MaintenanceWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaintenanceWindow)
public:
    static inline const QString kDefaultText =
        QStringLiteral("The system is currently under maintenance. Please try again later.");
    static constexpr int kMaxCardWidth = 600;

    // `text` comes from the service and is shown as plain text; empty shows the default text.
    explicit MaintenanceWindow(const QString &text, QWidget *parent = nullptr);
    ~MaintenanceWindow() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString shownText() const;
    QWidget *card() const { return m_card; }

    QSize sizeHint() const override;

private:
    QString m_text;
    QWidget *m_card;
    WrappingLabel *m_message;
};

} // namespace vesparo
