/*
 * Turns a listed case into the few values a row needs and draws that row with a QPainter, either
 * in columns or as a narrow two-line entry. Data goes from `fromCase` into a plain struct, and
 * both `paint` functions read it from there, together with the row's rectangle and its hover and
 * focus flags. No layout is kept between calls, so `menuButton` matches the painted dots as long
 * as the caller passes the same row and columns.
 */
#include "presentation/home/cases/case_list_item.h"

#include "domain/entities/case_list/case_list_element_entity.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kMenuButton = 40;
constexpr int kMenuIcon = 24;
constexpr int kBadgeHeight = 26;
constexpr int kBadgeIcon = 16;

QFont nameFont() { return textFont(text_styles::kBodyMedium); }

QFont badgeFont() { return textFont(text_styles::kSmallMedium); }

void paintBackground(QPainter &p, const QRect &row, bool hovered, bool focused)
{
    const auto &t = kMyLightTheme;
    // The hover fill covers the whole row, so the closing line and the focus ring have to be drawn
    // after it to stay visible.
    if (hovered)
        p.fillRect(row, t.color(t.surfaceTint));
    p.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), t.color(t.lightGrey));
    if (focused) {
        QColor ring = t.color(t.primary);
        ring.setAlpha(110);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on the path, so an inset of 1 keeps the stroke inside the row.
        // The extra pixel at the bottom spares the closing line: in a row from y 0 to 56 the path
        // ends at 54 and the stroke at 55.
        p.drawRect(QRectF(row).adjusted(1, 1, -1, -2));
    }
}

void paintMenuDots(QPainter &p, const QRect &button)
{
    const auto &t = kMyLightTheme;
    // `center()` rounds down for an even size, hence the + 1: for a button 40 wide at x 0 the
    // centre is 19 and the icon starts at 19 - 12 + 1 = 8, leaving 8 px on both sides.
    const QRect glyph(button.center().x() - kMenuIcon / 2 + 1, button.center().y() - kMenuIcon / 2 + 1,
                      kMenuIcon, kMenuIcon);
    paintMaterialIcon(p, glyph, u"more_vert", t.color(t.secondaryText));
}

QRect centred(const QRect &cell, int width, int height)
{
    return QRect(cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - height) / 2, width,
                 height);
}

void paintBadge(QPainter &p, const QRect &cell, const CaseListItem &item)
{
    const auto &t = kMyLightTheme;
    const QString text = item.ownershipLabel();
    // Owner is tested before group, in the same order as in `ownershipLabel`, so icon and text
    // agree.
    const QString glyph = item.isOwner ? QString() : item.isGroup ? u"group"_s : u"share"_s;
    const QFontMetrics fm(badgeFont());
    const int textWidth = fm.horizontalAdvance(text);
    const int content = textWidth + (glyph.isEmpty() ? 0 : kBadgeIcon + 4);
    // Leaves 10 px of padding at either end: a 40 px text with an icon has a content of 40 + 16 +
    // 4 = 60 and a badge of 80, unless the cell is narrower.
    const int width = std::min(cell.width(), content + 20);
    const QRect badge = centred(cell, width, kBadgeHeight);
    QColor fill = item.isOwner ? t.color(t.primary) : t.color(t.lightGrey);
    if (item.isOwner)
        fill.setAlpha(26);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(badge), kBadgeHeight / 2.0, kBadgeHeight / 2.0);
    const QColor ink = item.isOwner ? t.color(t.primary) : t.color(t.text);
    int x = badge.left() + (badge.width() - content) / 2;
    if (!glyph.isEmpty()) {
        paintMaterialIcon(p, QRect(x, badge.center().y() - kBadgeIcon / 2 + 1, kBadgeIcon, kBadgeIcon), glyph,
                          ink);
        x += kBadgeIcon + 4;
    }
    p.setFont(badgeFont());
    p.setPen(ink);
    p.drawText(QRect(x, badge.top(), badge.right() - x, badge.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text, Qt::ElideRight, badge.right() - x));
}

} // namespace

CaseListItem CaseListItem::fromCase(const CaseListElementEntity &entry)
{
    // A permission type other than owner or group leaves both flags false, which `ownershipLabel`
    // words as "Shared".
    return CaseListItem{.name = entry.name,
                        .caseId = entry.id,
                        .dateUpdated = entry.dateUpdated,
                        .isOwner = entry.permission.type == PermissionType::owner,
                        .isGroup = entry.permission.type == PermissionType::group};
}

QString CaseListItem::formatDate(const QDateTime &dateTime)
{
    // `date()` is the calendar day in the date-time's own zone: a UTC time stays on its UTC day.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(dateTime.date(), u"MMM d, yyyy"_s);
}

QString CaseListItem::ownershipLabel() const
{
    if (isOwner)
        return u"Owner"_s;
    return isGroup ? u"Group"_s : u"Shared"_s;
}

void CaseListItemDesktop::paint(QPainter &p, const QRect &row, const CaseListItem &item,
                                const CaseListColumns &columns, bool hovered, bool focused)
{
    const auto &t = kMyLightTheme;
    // Font, pen, brush and antialiasing change below; the matching `restore` hands the painter
    // back as it came, so nothing leaks into the next row.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p, row, hovered, focused);
    const auto cells = columns.cells(row);

    // Date: a clock and the day, centred in their column.
    const QString date = CaseListItem::formatDate(item.dateUpdated);
    const QFont body = t.bodyMedium();
    const QFontMetrics bodyMetrics(body);
    // The text starts at 22 (16 for the icon, 6 for the gap) while the box reserves 24, which
    // leaves 2 px to spare: a 70 px date gets a box of 94 and a text area of 72. In a narrower
    // column the box shrinks to the column and the date is elided.
    const int dateWidth = std::min(cells.date.width(), 18 + 6 + bodyMetrics.horizontalAdvance(date));
    const QRect dateBox = centred(cells.date, dateWidth, cells.date.height());
    paintMaterialIcon(p, QRect(dateBox.left(), dateBox.center().y() - 8, 16, 16), u"schedule",
                      t.color(t.secondaryText));
    p.setFont(body);
    p.setPen(t.color(t.text));
    const QRect dateText(dateBox.left() + 22, dateBox.top(), dateBox.width() - 22, dateBox.height());
    p.drawText(dateText, Qt::AlignLeft | Qt::AlignVCenter,
               bodyMetrics.elidedText(date, Qt::ElideRight, dateText.width()));

    p.setFont(nameFont());
    p.setPen(t.color(t.strongText));
    p.drawText(cells.name, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont()).elidedText(item.name, Qt::ElideRight, cells.name.width()));

    paintBadge(p, cells.ownership, item);
    paintMenuDots(p, menuButton(row, columns));
    p.restore();
}

QRect CaseListItemDesktop::menuButton(const QRect &row, const CaseListColumns &columns)
{
    return centred(columns.cells(row).actions, kMenuButton, kMenuButton);
}

void CaseListItemMobile::paint(QPainter &p, const QRect &row, const CaseListItem &item, bool hovered,
                               bool focused)
{
    const auto &t = kMyLightTheme;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p, row, hovered, focused);
    const QRect button = menuButton(row);
    const int left = row.left() + 16;
    const int right = button.left() - 8;
    const QFontMetrics titleMetrics(nameFont());
    const QFont body = t.bodyMedium();
    const QFontMetrics bodyMetrics(body);
    // Centres both lines and the 4 px gap between them as one block around the row's middle.
    const int titleTop = row.center().y() - (titleMetrics.height() + 4 + bodyMetrics.height()) / 2;

    int x = left;
    if (!item.isOwner) {
        paintMaterialIcon(p, QRect(x, titleTop + (titleMetrics.height() - 18) / 2, 18, 18),
                          item.isGroup ? u"group" : u"person", t.color(t.secondaryText));
        x += 18 + 8;
    }
    p.setFont(nameFont());
    p.setPen(t.color(t.strongText));
    // In a very narrow row `right` can fall left of `x`; the width then stays at 0 instead of
    // going negative.
    const QRect title(x, titleTop, std::max(0, right - x), titleMetrics.height());
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(item.name, Qt::ElideRight, title.width()));

    p.setFont(body);
    p.setPen(t.color(t.secondaryText));
    const QRect subtitle(left, titleTop + titleMetrics.height() + 4, std::max(0, right - left),
                         bodyMetrics.height());
    p.drawText(subtitle, Qt::AlignLeft | Qt::AlignVCenter,
               bodyMetrics.elidedText(u"Last Updated on "_s + CaseListItem::formatDate(item.dateUpdated),
                                      Qt::ElideRight, subtitle.width()));
    paintMenuDots(p, button);
    p.restore();
}

QRect CaseListItemMobile::menuButton(const QRect &row)
{
    // `right() + 1` is the row's outer edge, so the button ends 8 px before it: in a row 400 wide
    // at x 0 it starts at 400 - 8 - 40 = 352.
    return QRect(row.right() + 1 - 8 - kMenuButton, row.center().y() - kMenuButton / 2 + 1, kMenuButton,
                 kMenuButton);
}

} // namespace vesparo
