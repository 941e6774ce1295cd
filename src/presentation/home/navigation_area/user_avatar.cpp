/*
 * Draws a filled circle with a short text centred in it, and cuts a name down to the piece that
 * fits there. The two steps are separate: a caller gets the text from avatarInitial and passes it
 * to setText, and the widget draws what it holds without shortening it.
 */
#include "presentation/home/navigation_area/user_avatar.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace vesparo {

QString avatarInitial(const QString &name, const QString &whenEmpty)
{
    if (name.isEmpty())
        return whenEmpty;
    // Cutting at the first code unit would split an emoji's surrogate pair into an unprintable half.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? name.left(end) : name;
}

UserAvatar::UserAvatar(int diameter, const QColor &background, const QColor &foreground, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_background(background)
    , m_foreground(foreground)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UserAvatar::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void UserAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    p.drawEllipse(rect());
    QFont f = font();
    // Two fifths of the diameter in whole pixels, but at least 10: a diameter of 28 gives 56 / 5 =
    // 11, while one of 20 gives 8 and is raised to 10.
    f.setPixelSize(std::max(10, m_diameter * 2 / 5));
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(m_foreground);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace vesparo
