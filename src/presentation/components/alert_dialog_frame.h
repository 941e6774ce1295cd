#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vesparo {

// The card that every message dialog shares: a title area, a content area and a row of buttons at the
// bottom right, on white with corners of 8.
class AlertDialogFrame : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertDialogFrame)
public:
    explicit AlertDialogFrame(QWidget *parent = nullptr);
    ~AlertDialogFrame() override;

    enum class ButtonStyle { Text, Raised };
    QPushButton *addButton(const QString &text, ButtonStyle style = ButtonStyle::Text);

    // A label that wraps at `maxWidth`, inside a word wider than that too, and is otherwise only as wide as
    // its text. The mouse selects its text.
    static QLabel *wrappingLabel(const QString &text, int maxWidth, const QFont &font, const QColor &color,
                                 QWidget *parent);

protected:
    void setTitle(QWidget *title);
    void setContent(QWidget *content);
    // Puts the buttons in the middle of their row instead of at its right end.
    void centerButtons();

private:
    QVBoxLayout *m_column;
    QHBoxLayout *m_buttons;
    QWidget *m_title = nullptr;
    QWidget *m_content = nullptr;
    bool m_centered = false;
};

} // namespace vesparo
