/*
 * Paints a made-up page into a buffer of one grey byte per pixel and wraps it as a PNG by hand.
 * pageImagePng draws the frame, the bars, the page number and the name in that order, with later
 * paint covering earlier. The rows then pass through zlibStored and appendChunk, which add the
 * checksums a PNG reader checks. The route looks the file up and tests the page against its page
 * count before it draws, and nothing drawn is kept between requests.
 */
#include "documents/page_image.h"

#include "documents/document_store.h"
#include "rest/rest_routes.h"

#include <QtEndian>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo::local {

namespace {

// 5 × 7 glyphs, one row of five bits per byte: digits, capitals (small letters are drawn as capitals)
// and a few marks; any other character is drawn as "?".
using Glyph = std::array<quint8, 7>;
// Indexed by the distance from "0", so the order of the entries matters. In a row the highest of
// the five bits is the left column, as drawText tests 0x10 >> col.
constexpr std::array<Glyph, 10> kDigits{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};
// Indexed by the distance from "A", in alphabetical order.
constexpr std::array<Glyph, 26> kLetters{{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
}};

// Folds to upper case before the range checks, so "b" becomes "B" and takes entry 1 of kLetters. A
// letter outside A to Z, such as "É", falls through to the default mark.
Glyph glyphOf(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9')
        return kDigits[size_t(u - u'0')];
    if (u >= u'A' && u <= u'Z')
        return kLetters[size_t(u - u'A')];
    switch (u) {
    case u' ':
        // All rows are zero: nothing is painted, but drawText still moves on by one cell.
        return {};
    case u'.':
        return {0, 0, 0, 0, 0, 0x0C, 0x0C};
    case u'-':
        return {0, 0, 0, 0x1F, 0, 0, 0};
    case u'_':
        return {0, 0, 0, 0, 0, 0, 0x1F};
    case u'(':
        return {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02};
    case u')':
        return {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08};
    default:
        return {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04};
    }
}

// The reflected CRC-32 that PNG asks for. The table is built on the first call and then reused;
// empty data gives 0, as the start value and the final inversion cancel out.
quint32 crc32(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG and the zlib trailer store numbers high byte first: 300 becomes 00 00 01 2C.
void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The length counts the data alone, while the checksum covers type and data together, hence the
// joined copy. `type` must point to at least four characters. An empty chunk such as IEND has
// length 0 and still carries a checksum.
void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    appendBigEndian(out, quint32(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

// zlib with stored (uncompressed) blocks: simple, and the images are small.
QByteArray zlibStored(const QByteArray &raw)
{
    QByteArray out("\x78\x01", 2);
    qsizetype offset = 0;
    // The body runs at least once, so empty input still gets a final block of length 0, without
    // which the stream would have no end.
    do {
        // A stored block holds its length in 16 bits. The default image has 424 rows of 301 bytes,
        // 127624 in all, and so needs two blocks: 65535 and 62089 bytes.
        const qsizetype length = std::min<qsizetype>(65535, raw.size() - offset);
        const bool last = offset + length >= raw.size();
        out.append(char(last ? 1 : 0));
        out.append(char(length & 0xFF));
        out.append(char((length >> 8) & 0xFF));
        // The length is repeated with its bits inverted, low byte first, as a stored block
        // requires.
        out.append(char(~length & 0xFF));
        out.append(char((~length >> 8) & 0xFF));
        out.append(raw.constData() + offset, length);
        offset += length;
    } while (offset < raw.size());
    // Adler-32 over the uncompressed bytes. The cast to quint8 matters where char is signed: 0xFF
    // must add 255, not subtract 1.
    quint32 a = 1, b = 0;
    for (const char byte : raw) {
        a = (a + quint8(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

// The same arguments give the same bytes. `width` must be at least 3, because the bar lengths are
// taken modulo width / 3.
QByteArray pageImagePng(qint64 page, const QString &name, int width)
{
    const int height = int(std::lround(width * 1.41421356));
    QByteArray pixels(qsizetype(width) * height, char(0xFF));
    // Clips to the image, so drawing code may run over an edge without writing outside the buffer.
    auto set = [&](int x, int y, quint8 value) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[qsizetype(y) * width + x] = char(value);
    };
    // A thin frame, lines of "text", and the page number large in the middle.
    for (int x = 0; x < width; ++x) {
        set(x, 0, 0xC0);
        set(x, height - 1, 0xC0);
    }
    for (int y = 0; y < height; ++y) {
        set(0, y, 0xC0);
        set(width - 1, y, 0xC0);
    }
    const int margin = width / 10;
    for (int line = 0; line < 30; ++line) {
        const int y = margin + line * (height - 2 * margin) / 30;
        const int end = width - margin - ((line * 37 + int(page) * 11) % (width / 3));
        // Leaves a gap for the page number. At width 300 the gap runs from row 154 to 259 and the
        // number fills rows 177 to 246.
        if (line >= 11 && line <= 18)
            continue;
        for (int x = margin; x < end; ++x)
            for (int t = 0; t < 3; ++t)
                set(x, y + t, 0xD8);
    }
    // One line of text, centred, each glyph cell 6 × 8 units of `scale` pixels.
    const auto drawText = [&](const QString &text, int top, int scale) {
        // The blank column after the last glyph is not counted, hence the added `scale`. "12" at
        // scale 10 is 110 pixels wide and starts at (300 - 120 + 10) / 2 = 95.
        int left = (width - int(text.size()) * 6 * scale + scale) / 2;
        for (const QChar c : text) {
            const Glyph glyph = glyphOf(c);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph[size_t(row)] & (0x10 >> col))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                set(left + col * scale + dx, top + row * scale + dy, 0x30);
            left += 6 * scale;
        }
    };
    const int scale = std::max(2, width / 30);
    drawText(QString::number(page), (height - 7 * scale) / 2, scale);
    // The file's name above the lines, cut to what fits.
    const int nameScale = std::max(1, width / 150);
    // At width 300 the name scale is 2 and 270 / 12 = 22 characters fit; a longer name keeps 20
    // and gets two dots. The minimum of 3 leaves room for one real character before the dots.
    const int fits = std::max(3, (width - margin) / (6 * nameScale));
    QString shownName = name.simplified();
    if (shownName.size() > fits)
        shownName = shownName.left(fits - 2) + u".."_s;
    drawText(shownName, std::max(2, (margin - 7 * nameScale) / 2), nameScale);

    QByteArray raw;
    // One extra byte per row for the filter type that PNG puts before the pixels.
    raw.reserve(pixels.size() + height);
    for (int y = 0; y < height; ++y) {
        raw.append(char(0)); // no filter
        raw.append(pixels.constData() + qsizetype(y) * width, width);
    }
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)); // bit depth
    header.append(char(0)); // greyscale
    // Compression, filter and interlace method, which complete the 13 bytes of the header.
    header.append(3, char(0));
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStored(raw));
    appendChunk(png, "IEND", {});
    return png;
}

void installPageImageRoutes(RestRoutes &routes)
{
    routes.addRaw("GET", u"storage/pages/{fileId}/"_s, Guard::Open, [](const RestCall &call) {
        const QString fileId = call.param(u"fileId"_s);
        bool ok = false;
        // A missing or non-numeric page leaves `ok` false and ends in the 404 below.
        const qint64 page = call.query(u"page"_s).toLongLong(&ok);
        const auto &files = call.store.data().files;
        const auto it =
            std::find_if(files.cbegin(), files.cend(), [&](const auto &f) { return f.id == fileId; });
        // The end test has to come first, since the last test reads through `it`.
        if (it == files.cend() || !ok || page < 1 || page > it->pages)
            return jsonReply(404, QJsonObject{{u"detail"_s, u"Page not found"_s}});
        HttpResponse reply;
        reply.status = 200;
        reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "image/png"));
        reply.body = pageImagePng(page, it->name);
        return reply;
    });
}

} // namespace vesparo::local
