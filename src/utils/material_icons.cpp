#include "utils/material_icons.h"

#include "utils/my_light_theme.h"
#include "utils/resource_bytes.h"

#include <QGlyphRun>
#include <QHash>
#include <QIconEngine>
#include <QLatin1StringView>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

struct Codepoint {
    const char *name;
    char16_t codepoint;
};

// Generated at build time from the icon font package's own name list, sorted by name.
constexpr Codepoint kCodepoints[] = {
#include "material_icon_codepoints.inc"
};

class MaterialIconEngine final : public QIconEngine {
public:
    MaterialIconEngine(QString name, QColor color)
        : m_name(std::move(name))
        , m_color(std::move(color))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QColor c = mode == QIcon::Disabled ? kMyLightTheme.color(kMyLightTheme.disabledGrey) : m_color;
        paintMaterialIcon(*painter, rect, m_name, c);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        pm.setDevicePixelRatio(scale);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new MaterialIconEngine(m_name, m_color); }
    QString key() const override { return u"vesparo.material"_s; }
    QString iconName() override { return m_name; }
    bool isNull() override { return false; }

private:
    QString m_name;
    QColor m_color;
};

// The embedded icon font read straight from its bytes, one per pixel size. Drawing through the font
// database would match the family by name among the system's fonts too, which may hold the same family
// as a compressed web font that is unpacked again each time a size is first drawn.
QRawFont iconRawFont(int pixelSize)
{
    static QHash<int, QRawFont> bySize;
    if (const auto it = bySize.constFind(pixelSize); it != bySize.cend())
        return *it;
    static const QByteArray data = resourceBytes(u":/fonts/MaterialIcons-Regular.ttf"_s);
    QRawFont font(data, pixelSize, QFont::PreferNoHinting);
    bySize.insert(pixelSize, font);
    return font;
}

} // namespace

std::optional<char16_t> materialCodepoint(QStringView name)
{
    const auto *end = std::end(kCodepoints);
    const auto *it =
        std::lower_bound(std::begin(kCodepoints), end, name, [](const Codepoint &c, QStringView n) {
            return n.compare(QLatin1StringView(c.name)) > 0;
        });
    if (it == end || name.compare(QLatin1StringView(it->name)) != 0)
        return std::nullopt;
    return it->codepoint;
}

QIcon icon(QStringView name, QColor color)
{
    if (!materialCodepoint(name)) {
        qWarning().noquote() << "Unknown Material icon" << name.toString();
        return {};
    }
    if (!color.isValid())
        color = kMyLightTheme.color(kMyLightTheme.secondaryText);
    return QIcon(new MaterialIconEngine(name.toString(), color));
}

void paintMaterialIcon(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color)
{
    const auto cp = materialCodepoint(name);
    if (!cp)
        return;
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const QRawFont font = iconRawFont(std::max(1, qRound(side)));
    const QChar ch(*cp);
    quint32 glyph = 0;
    int glyphs = 1;
    if (!font.isValid() || !font.glyphIndexesForChars(&ch, 1, &glyph, &glyphs) || glyphs != 1)
        return;
    QPointF advance;
    font.advancesForGlyphIndexes(&glyph, &advance, 1);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF()});
    // Centred as one line of text would be: the advance across, ascent and descent down.
    const QPointF baseline(rect.center().x() - advance.x() / 2,
                           rect.center().y() - (font.ascent() + font.descent()) / 2 + font.ascent());
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.drawGlyphRun(baseline, run);
    painter.restore();
}

} // namespace vesparo
