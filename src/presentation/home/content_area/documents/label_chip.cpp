/*
 * Draws a label as a rounded button and handles its optional remove mark. The width asked for in
 * sizeHint, the room left by textRoom and the positions in paintEvent are separate numbers that
 * must agree, so a changed margin or icon size has to be changed in each of them. Painting and the
 * tooltip both rely on textRoom, which keeps the cut text and its hover hint in step.
 */
#include "presentation/home/content_area/documents/label_chip.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

LabelChip::LabelChip(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFont(kMyLightTheme.font());
    // Its text's width where there is room, less where there is not (the text then ends in "…").
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

LabelChip::~LabelChip() = default;

QSize LabelChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The spare 2 px, and 20 px for each mark, exceed what textRoom takes off, so at this width
    // nothing is cut: a plain 50 px text asks for 12 + 50 + 2 + 12 = 76 and gets 76 - 24 = 52.
    int w = 12 + metrics.horizontalAdvance(text()) + 2 + 12;
    if (m_showsCheck && isChecked())
        w += 20;
    if (m_removable)
        w += 20;
    return {w, metrics.height() + 12};
}

QSize LabelChip::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const int letters = metrics.horizontalAdvance(text().left(3) + u"…"_s);
    // For a text of three letters or fewer the added "…" would make the minimum wider than the
    // full chip, hence the min.
    return {std::min(sizeHint().width(), sizeHint().width() - metrics.horizontalAdvance(text()) + letters),
            sizeHint().height()};
}

int LabelChip::textRoom() const
{
    const int x = m_showsCheck && isChecked() ? 28 : 12;
    return width() - x - (m_removable ? 26 : 12);
}

void LabelChip::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // A cut label shows whole on hover; a hint of the chip's own (the "+" chip's "Add") stays.
    if (fontMetrics().horizontalAdvance(text()) > textRoom())
        setToolTip(text());
    else if (toolTip() == text())
        setToolTip(QString());
}

// Without a mark the rect is empty and contains no point, so callers can test it without asking
// isRemovable first.
QRect LabelChip::removeRect() const { return m_removable ? QRect(width() - 26, 0, 26, height()) : QRect(); }

void LabelChip::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_style == Style::dark;
    // Outlined, so that a chip stands out on any ground.
    p.setPen(dark ? QPen(Qt::NoPen) : QPen(t.color(t.disabledGrey), 1));
    p.setBrush(dark ? t.color(t.primary) : t.color(t.lightGrey));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QColor ink = dark ? QColor(Qt::white) : t.color(t.strongText);
    int x = 12;
    if (m_showsCheck && isChecked()) {
        paintMaterialIcon(p, QRectF(8, (height() - 16) / 2.0, 16, 16), u"check"_s, ink);
        x = 28;
    }
    p.setPen(ink);
    p.setFont(font());
    p.drawText(QRect(x, 0, textRoom(), height()), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRoom()));
    if (m_removable)
        paintMaterialIcon(p, QRectF(width() - 22, (height() - 16) / 2.0, 16, 16), u"cancel"_s,
                          t.color(t.secondaryText));
}

void LabelChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_removable && event->button() == Qt::LeftButton &&
        removeRect().contains(event->position().toPoint())) {
        // The base handler is skipped, so this release raises no `clicked` and toggles no check;
        // the pressed state it would have cleared is cleared here instead.
        setDown(false);
        Q_EMIT removePressed();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

QList<QString> sortedLabels(QList<QString> labels)
{
    std::stable_sort(labels.begin(), labels.end(),
                     [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    return labels;
}

} // namespace vesparo
