#pragma once

#include <QWidget>

class QPushButton;

namespace vesparo {

// The page at /home/restrict, for a user who may use no module at all.
class RestrictScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestrictScreen)
public:
    explicit RestrictScreen(QWidget *parent = nullptr);
    ~RestrictScreen() override;

    QPushButton *contactSupportButton() const { return m_contactSupport; }

Q_SIGNALS:
    // "Contact Support": the support dialog is to open.
    void contactSupportRequested();

private:
    QPushButton *m_contactSupport;
};

} // namespace vesparo
