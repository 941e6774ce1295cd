#pragma once

#include <QFrame>

class QLabel;

namespace vesparo {

enum class SnackBarStyle { Normal, Error, Warning };

// The short message at the bottom of the window. Shown and timed by `OverlayHost`; it takes no input.
class SnackBar final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnackBar)
public:
    SnackBar(const QString &text, SnackBarStyle style, QWidget *parent = nullptr);

    QString text() const;
    SnackBarStyle style() const { return m_style; }

    // Bottom centre of a window of `windowSize`, between 344 and 672 wide.
    void place(const QSize &windowSize);

private:
    QLabel *m_label;
    SnackBarStyle m_style;
};

} // namespace vesparo
