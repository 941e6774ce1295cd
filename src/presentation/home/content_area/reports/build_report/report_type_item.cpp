/*
 * Draws a tile for one report type and tracks whether it is selected or hovered. The constructor
 * fixes the name and the height; after that setSelected and the enter and leave handlers only flip
 * flags and ask for a repaint, and paintEvent derives the colours, font and lines from those
 * flags. Painting and displayedLines both go through twoLines with the same font and area, so the
 * reported lines match the drawn ones.
 */
#include "presentation/home/content_area/reports/build_report/report_type_item.h"

#include "domain/enums/report_type.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// The name broken at blanks into at most two lines; what does not fit ends the second line with "…".
QStringList twoLines(const QString &name, const QFontMetrics &metrics, int width)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString first;
    qsizetype used = 0;
    for (; used < words.size(); ++used) {
        const QString tried = first.isEmpty() ? words[used] : first + u' ' + words[used];
        // The first word is taken even when it is wider than the line, so the loop moves on and
        // the elision below shortens it. Later words are taken only while the joined text still
        // fits.
        if (!first.isEmpty() && metrics.horizontalAdvance(tried) > width)
            break;
        first = tried;
    }
    QStringList lines{metrics.elidedText(first, Qt::ElideRight, width)};
    // With "Annual Cash Flow Summary" and room for "Annual Cash", used stops at 2 and the second
    // line gets "Flow Summary", elided if it is too wide.
    if (used < words.size())
        lines << metrics.elidedText(words.mid(used).join(u' '), Qt::ElideRight, width);
    return lines;
}
} // namespace

ReportTypeItem::ReportTypeItem(QString reportType, bool hasTemplates, QWidget *parent)
    : QAbstractButton(parent)
    , m_type(std::move(reportType))
    , m_hasTemplates(hasTemplates)
{
    setObjectName(u"ReportTypeItem"_s);
    // A type this client has no name for still shows what it is.
    const QString known = getReportTypeName(m_type);
    setText(known.isEmpty() ? m_type.toUpper() : known);
    setCursor(hasTemplates ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFixedHeight(kHeight);
    setMinimumWidth(kNarrowWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ReportTypeItem::~ReportTypeItem() = default;

QFont ReportTypeItem::nameFont() const
{
    return textFont(m_selected ? text_styles::kSmallSemiBold : text_styles::kSmall);
}

// At 125 by 110 px this is a box 113 px wide and 42 px high, starting at y 62.
QRect ReportTypeItem::nameArea() const { return QRect(6, 62, width() - 12, height() - 68); }

QStringList ReportTypeItem::displayedLines() const
{
    return twoLines(text(), QFontMetrics(nameFont()), nameArea().width());
}

void ReportTypeItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ReportTypeItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ReportTypeItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ReportTypeItem::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on the path, so a 2 px pen reaches 1 px outwards; without this inset
    // the widget's edge would clip it.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    const QColor accent = t.color(t.primary);
    QColor fill = Qt::white;
    if (m_selected)
        fill = QColor(accent.red(), accent.green(), accent.blue(), 18);
    else if (m_hovered && m_hasTemplates)
        fill = t.color(t.surfaceTint);
    p.fillPath(path, fill);
    p.setPen(QPen(m_selected ? accent : t.color(t.lightGrey), m_selected ? 2 : 1));
    p.drawPath(path);

    const QColor ink = m_selected ? accent : (m_hasTemplates ? t.color(t.text) : t.color(t.secondaryText));
    const QPixmap glyph = vesparo::icon(getReportTypeIcon(m_type), ink).pixmap(32, 32);
    // The icon covers y 22 to 54, which leaves 8 px above the name area.
    p.drawPixmap(QPoint((width() - 32) / 2, 22), glyph);
    const QFont f = nameFont();
    p.setFont(f);
    p.setPen(ink);
    const QRect area = nameArea();
    const QFontMetrics metrics(f);
    const QStringList lines = twoLines(text(), metrics, area.width());
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(QRect(area.left(), area.top() + int(i) * metrics.lineSpacing(), area.width(),
                         metrics.lineSpacing()),
                   Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
}

} // namespace vesparo
