#pragma once

#include <QFrame>

#include <functional>

class QHBoxLayout;
class QToolButton;

namespace vesparo {

// The small bar over the selected section: Copy, and room for the section's export menu.
class ActionBar final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionBar)
public:
    explicit ActionBar(std::function<void()> onCopy, QWidget *parent = nullptr);

    QToolButton *copyButton() const { return m_copy; }
    // Where the export menu of the section goes.
    QHBoxLayout *exportSlot() const { return m_exportSlot; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *m_copy;
    QHBoxLayout *m_exportSlot;
};

} // namespace vesparo
