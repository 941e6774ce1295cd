#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vesparo {

// The first character of `name` as the reader sees it (a whole grapheme: an emoji, a letter with its
// combining marks, a flag), or `whenEmpty` for an empty name.
QString avatarInitial(const QString &name, const QString &whenEmpty);

// A round avatar holding a short text, usually the initial of the user's name.
class UserAvatar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserAvatar)
public:
    UserAvatar(int diameter, const QColor &background, const QColor &foreground, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_diameter;
    QColor m_background;
    QColor m_foreground;
    QString m_text;
};

} // namespace vesparo
