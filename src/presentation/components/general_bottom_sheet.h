#pragma once

#include <QFrame>

#include <optional>

class QLabel;

namespace vesparo {

// The body of a bottom panel: an optional bold title, then the child, centred and only as tall as
// they are.
class GeneralBottomSheet final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralBottomSheet)
public:
    GeneralBottomSheet(std::optional<QString> title, QWidget *child, QWidget *parent = nullptr);
    ~GeneralBottomSheet() override;

    QLabel *titleLabel() const { return m_title; }
    QWidget *child() const { return m_child; }

private:
    QLabel *m_title = nullptr;
    QWidget *m_child;
};

} // namespace vesparo
