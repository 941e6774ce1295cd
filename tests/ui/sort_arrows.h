#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <cstdlib>

namespace vesparo::test {

// How far a column header's sort arrow stands from the end of its name, as drawn over the page's white:
// the name's last pixel near its own colour to the arrow's first (both are antialiased, so no pixel need
// match). -1 when one of the two is not drawn.
inline int arrowGap(QAbstractButton *header, const QColor &name, const QColor &arrow)
{
    QImage shot(header->size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    header->render(&shot);
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <
               60;
    };
    int nameEnd = -1, arrowStart = shot.width();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            if (near(c, name))
                nameEnd = std::max(nameEnd, x);
            else if (near(c, arrow))
                arrowStart = std::min(arrowStart, x);
        }
    }
    return nameEnd < 0 || arrowStart == shot.width() ? -1 : arrowStart - nameEnd;
}

} // namespace vesparo::test
