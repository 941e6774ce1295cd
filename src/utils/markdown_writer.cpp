#include "utils/markdown_writer.h"

#include "utils/markdown_describe.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr QChar kLineSeparator(0x2028);

// A code block's text as markdown holds it: images, which Qt keeps as an object character in the text, have
// no markdown in code and are left out. An object character in text of any other format is one the user had
// (Qt's reader gives one written in the markdown back as text): it stays, and reads back as itself.
QString codeTextOf(const QTextBlock &block)
{
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().charFormat().isImageFormat())
            text += it.fragment().text();
    return text;
}

bool isCode(const QTextBlockFormat &f) { return f.hasProperty(QTextFormat::BlockCodeFence); }
bool isRule(const QTextBlockFormat &f)
{
    return f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}
int quoteLevel(const QTextBlockFormat &f)
{
    return std::min(f.intProperty(QTextFormat::BlockQuoteLevel), MarkdownWriter::kMaxDepth);
}

// What markdown cannot say at a block's ends: blanks, and line breaks, which it reads only between lines.
bool isEdgeSpace(QChar c) { return c == u' ' || c == u'\t' || c == kLineSeparator; }

bool isNumbered(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

int longestRun(QStringView text, QChar c)
{
    int longest = 0;
    int run = 0;
    for (QChar ch : text) {
        run = ch == c ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

int shortestAbsentRun(QStringView text, QChar c)
{
    std::vector<bool> present;
    int run = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) == c) {
            ++run;
            continue;
        }
        if (run > 0) {
            if (present.size() <= size_t(run))
                present.resize(size_t(run) + 1, false);
            present[size_t(run)] = true;
        }
        run = 0;
    }
    int n = 1;
    while (size_t(n) < present.size() && present[size_t(n)])
        ++n;
    return n;
}

// Blanks that emphasis cannot open or close next to, written outside the markers.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool isWordChar(QChar c) { return c.isLetterOrNumber(); }

// Qt gives a rule in a tight list the text of the paragraph after it, whatever that holds, so a form feed
// or a no-break space there is text; elsewhere text of spaces alone reads as none.
bool holdsText(const QTextBlock &b)
{
    const QString text = b.text();
    if (isRule(b.blockFormat()))
        return std::any_of(text.begin(), text.end(), [](QChar c) { return !isEdgeSpace(c); });
    return !text.trimmed().isEmpty();
}

// What a backslash escapes.
bool isAsciiPunctuation(QChar c)
{
    return c.unicode() < 128 && QStringView(u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").contains(c);
}

// Inline markup of one fragment, outermost first.
struct Marker {
    enum Kind { Link, Bold, Italic, Strike } kind;
    QString href;
    bool operator==(const Marker &) const = default;
};

// Where a block's runs are written.
enum class InlineContext { Block, Heading, TableCell, TableHeader };

// Bold that comes with the block shows nothing of the text: a heading's own runs carry its size with their
// weight, and a header cell is bold to every reader but Qt's, which makes only some of its text bold (none
// after a quote or code); markdown cannot say a header is not bold. A heading's format where markdown holds
// no heading (a table's body cell, a list item) shows bold, and is written so.
std::vector<Marker> markersOf(const QTextCharFormat &f, InlineContext context)
{
    std::vector<Marker> m;
    // A link without a destination ("[f]()") is still a link to the reader.
    if (f.isAnchor())
        m.push_back({Marker::Link, f.anchorHref()});
    const bool implied =
        context == InlineContext::TableHeader ||
        (context == InlineContext::Heading && f.hasProperty(QTextFormat::FontSizeAdjustment));
    if (f.fontWeight() >= QFont::DemiBold && !implied)
        m.push_back({Marker::Bold, {}});
    if (f.fontItalic())
        m.push_back({Marker::Italic, {}});
    if (f.fontStrikeOut())
        m.push_back({Marker::Strike, {}});
    return m;
}

// `guarded`: Qt's reader finds addresses ("www.", "http://") inside a destination too, and one found there
// can stop emphasis around the link from pairing; escaping the mark that starts it keeps the reader from it.
QString linkDestination(const QString &href, bool guarded = false)
{
    // A destination with blanks, angle brackets or unbalanced parentheses goes between angle brackets.
    int depth = 0;
    bool plain = !href.isEmpty();
    for (QChar c : href) {
        if (c.isSpace() || c == u'<' || c == u'>' || c.category() == QChar::Other_Control)
            plain = false;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            plain = false;
    }
    // Qt's reader counts "*" and "~" in a destination as emphasis marks of the text around the link, a "`"
    // there opens code that runs on past the link, and a backslash escapes what follows: all four are
    // escaped, which reads back as the character itself.
    QString escaped = href;
    escaped.replace(u"\\"_s, u"\\\\"_s).replace(u"*"_s, u"\\*"_s).replace(u"~"_s, u"\\~"_s);
    escaped.replace(u"`"_s, u"\\`"_s);
    if (guarded) {
        escaped.replace(u"://"_s, u"\\://"_s).replace(u"@"_s, u"\\@"_s);
        for (qsizetype at = escaped.indexOf(u"www."_s, 0, Qt::CaseInsensitive); at >= 0;
             at = escaped.indexOf(u"www."_s, at + 5, Qt::CaseInsensitive))
            escaped.insert(at + 3, u'\\');
    }
    if (plain && depth == 0)
        return escaped;
    escaped.replace(u"<"_s, u"\\<"_s).replace(u">"_s, u"\\>"_s);
    escaped.replace(u"\n"_s, u"%0A"_s);
    return u'<' + escaped + u'>';
}

// Writes the runs of one block (or one table cell) as inline markdown.
class InlineWriter {
public:
    using Context = InlineContext;

    // The marks that open and close bold and italic text.
    struct Marks {
        QString bold;
        QString italic;
        bool guardedDestinations = false;
        // Addresses that link to themselves written as bare text, as Qt's reader finds them.
        bool bareAddresses = false;
        bool alternate = false;
        // A paragraph of its own, outside quotes and lists, where a character reference may open the text.
        bool plainParagraph = false;
        // An emphasis run that the text beside it keeps from opening or closing is set apart by an empty
        // link ("x[]()*.y*"), which reads as nothing but counts as punctuation, instead of a reference.
        bool separators = false;
        // Emphasis in a link's text cannot be set apart by an empty link, but the link can be cut where
        // the formats change: links side by side to one address read as the one link.
        bool splitLinks = false;
        // Every ASCII punctuation character of the text escaped, which markdown always allows: the form
        // of last resort, where the writer's judgement of which marks the reader would take failed.
        bool escapeAll = false;
    };

    InlineWriter(Context context, Marks marks)
        : m_context(context)
        , m_marks(std::move(marks))
    {}

    void fragment(const QTextCharFormat &format, QString text)
    {
        // Counts this fragment as begun for `lasting`, whatever it writes.
        struct Advance {
            qsizetype &index;
            ~Advance() { ++index; }
        } advance{m_index};
        if (format.isImageFormat()) {
            image(format.toImageFormat(), text.size());
            return;
        }
        flushImage();
        if (text.isEmpty())
            return;
        if (m_marks.bareAddresses && format.isAnchor() && !MarkdownWriter::isCodeFormat(format) &&
            (format.anchorHref() == text || format.anchorHref() == u"http://"_s + text)) {
            std::vector<Marker> markers = markersOf(format, m_context);
            std::erase_if(markers, [](const Marker &m) { return m.kind == Marker::Link; });
            transition(markers);
            write(text);
            return;
        }
        if (isAutolink(format, text)) {
            // Written as a link, its text would be found as an address again inside the link's text.
            std::vector<Marker> markers = markersOf(format, m_context);
            std::erase_if(markers, [](const Marker &m) { return m.kind == Marker::Link; });
            transition(markers);
            // "<" before it would be read as the address's first character.
            if (m_out.endsWith(u'<') && backslashesBefore(m_out.size() - 1) % 2 == 0)
                m_out.insert(m_out.size() - 1, u'\\');
            write(u'<' + text + u'>');
            return;
        }
        if (MarkdownWriter::isCodeFormat(format)) {
            code(text, m_marks.separators ? spanning(markersOf(format, m_context), m_index + 1)
                                          : markersOf(format, m_context));
            return;
        }
        // Emphasis next to a blank does not open or close: blanks go outside the markers.
        qsizetype begin = 0;
        while (begin < text.size() && isBlank(text.at(begin)))
            ++begin;
        qsizetype end = text.size();
        while (end > begin && isBlank(text.at(end - 1)))
            --end;
        if (begin == end) {
            m_pendingBlanks += text;
            return;
        }
        transitionWithBlanks(markersOf(format, m_context), text.left(begin));
        plain(QStringView(text).sliced(begin, end - begin));
        m_pendingBlanks = text.sliced(end);
    }

    // Qt's reader gives code no emphasis, and what emphasis an image has shows nowhere, so emphasis may
    // run on through either: it takes the emphasis open before it and that of the text from fragment
    // `next` on, which then open before it or close after it where they could not beside the text
    // ("*`b`\fk*", a form feed being a blank to the reader).
    std::vector<Marker> spanning(std::vector<Marker> markers, qsizetype next) const
    {
        std::erase_if(markers, [](const Marker &m) { return m.kind != Marker::Link; });
        for (const Marker &m : m_open)
            if (m.kind != Marker::Link)
                markers.push_back(m);
        for (qsizetype i = next; i < qsizetype(m_upcoming.size()); ++i) {
            const Upcoming &after = m_upcoming[size_t(i)];
            if (after.blank || after.bare)
                continue;
            for (const Marker &m : after.markers)
                if (m.kind != Marker::Link && std::find(markers.begin(), markers.end(), m) == markers.end())
                    markers.push_back(m);
            break;
        }
        return markers;
    }

    QString finish()
    {
        flushImage();
        // Blanks at a line's end are dropped by markdown, or make a hard break.
        m_pendingBlanks.clear();
        transition({});
        flankDelimiters();
        return m_out;
    }

private:
    bool isCell() const { return m_context == Context::TableCell || m_context == Context::TableHeader; }

    // An address standing for itself ("https://x.y" read as a link to itself), as long as it can be
    // written between angle brackets.
    static bool isAutolink(const QTextCharFormat &format, const QString &text)
    {
        if (!format.isAnchor() || format.anchorHref() != text || MarkdownWriter::isCodeFormat(format))
            return false;
        const qsizetype colon = text.indexOf(u"://"_s);
        if (colon < 2 || colon > 32)
            return false;
        for (qsizetype i = 0; i < colon; ++i)
            if (!(text.at(i).unicode() < 128 && (text.at(i).isLetterOrNumber() || text.at(i) == u'+' ||
                                                 text.at(i) == u'.' || text.at(i) == u'-')))
                return false;
        return std::none_of(text.begin(), text.end(), [](QChar c) {
            return c.isSpace() || c == u'<' || c == u'>' || c.category() == QChar::Other_Control ||
                   c == kLineSeparator;
        });
    }

    // Images are never loaded, but their markdown must come back. Each is one character of the document,
    // written as one image: images side by side stay as many (reading joins the runs Qt splits an image's
    // alt text into, `joinSplitImages`). An image without alt text would read as nothing at all, so it keeps
    // its address as its text.
    struct PendingImage {
        QString name;
        QString title;
        QString alt;
        std::vector<Marker> markers;
    };

    void image(const QTextImageFormat &format, qsizetype count)
    {
        const QString name = format.name();
        const QString title = format.stringProperty(QTextFormat::ImageTitle);
        const QString alt = format.stringProperty(QTextFormat::ImageAltText);
        const std::vector<Marker> markers = markersOf(format, m_context);
        for (qsizetype i = 0; i < count; ++i) {
            flushImage();
            m_image = PendingImage{name, title, alt, markers};
        }
    }

    void flushImage()
    {
        if (!m_image)
            return;
        PendingImage image = std::move(*m_image);
        m_image.reset();
        // Flushed when the fragment after it begins, or at the block's end.
        transitionWithBlanks(m_marks.separators ? spanning(image.markers, m_index) : image.markers, {});
        QString alt = image.alt.isEmpty() ? image.name : image.alt;
        alt.replace(kLineSeparator, u' ');
        // Qt reads a line break in alt text as one: it goes back as one, but in a heading or a cell, which
        // are one line.
        if (m_context != Context::Block)
            alt.replace(u'\n', u' ');
        QString out = u"!["_s;
        const QStringList lines = alt.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = escapedAlt(lines.at(i));
            if (i > 0) {
                out += u"\\\n"_s;
                if (const qsizetype n = line.isEmpty() ? -1 : lineStartEscape(line); n >= 0)
                    line.insert(n, u'\\');
            }
            out += line;
        }
        out += u"]("_s + destination(image.name);
        if (!image.title.isEmpty()) {
            QString title = image.title;
            // A title may go on over lines, except in a table's cell, which is one line.
            title.replace(kLineSeparator, u' ');
            if (isCell())
                title.replace(u'\n', u' ');
            title.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
            // Code spans are read before the image around them: a "`" in the title would open one that a
            // later "`" of the text closes.
            title.replace(u"`"_s, u"\\`"_s);
            if (isCell())
                title.replace(u"|"_s, u"\\|"_s);
            out += u" \""_s + title + u'"';
        }
        write(out + u')');
    }

    // A "|" splits a table's cell before the link is read, wherever it stands.
    QString destination(const QString &href) const
    {
        QString out = linkDestination(href, m_marks.guardedDestinations);
        if (isCell())
            out.replace(u"|"_s, u"\\|"_s);
        return out;
    }

    // Alt text is read as inline markdown: every mark that could open syntax is escaped.
    static QString escapedAlt(const QString &alt)
    {
        static const QString marks = u"\\`*_[]~<>&!#|"_s;
        QString out;
        out.reserve(alt.size());
        for (const QChar c : alt) {
            if (marks.contains(c))
                out += u'\\';
            out += c;
        }
        return out;
    }

    // Markers still wanted stay open in their order; the others close, and what is new opens inside.
    void transitionWithBlanks(const std::vector<Marker> &wanted, const QString &leading)
    {
        // Nothing opens or closes between fragments of the same markers, as between most plain text.
        if (!m_marks.splitLinks && wanted == m_open) {
            blanks(m_pendingBlanks + leading);
            m_pendingBlanks.clear();
            return;
        }
        std::vector<Marker> ordered;
        for (const Marker &m : m_open)
            if (std::find(wanted.begin(), wanted.end(), m) != wanted.end())
                ordered.push_back(m);
        // What opens here opens outermost first by how long it lasts: markers that end first are then
        // closed first, inside, and nothing has to close and open again at one spot ("***a****b*" reads
        // as no emphasis at all).
        std::vector<Marker> opening;
        for (const Marker &m : wanted)
            if (std::find(ordered.begin(), ordered.end(), m) == ordered.end())
                opening.push_back(m);
        std::stable_sort(opening.begin(), opening.end(),
                         [this](const Marker &a, const Marker &b) { return lasting(a) > lasting(b); });
        ordered.insert(ordered.end(), opening.begin(), opening.end());
        // Cut links go inside the emphasis: each run's marks then stand beside a bracket, never beside
        // text that could stop them ("*[a\f](u)*", where "[*a\f*](u)" is no emphasis).
        if (m_marks.splitLinks)
            std::stable_partition(ordered.begin(), ordered.end(),
                                  [](const Marker &m) { return m.kind != Marker::Link; });
        qsizetype common = 0;
        while (common < qsizetype(m_open.size()) && common < qsizetype(ordered.size()) &&
               m_open[common] == ordered[common])
            ++common;
        if (m_marks.splitLinks) {
            const auto link = std::find_if(m_open.begin(), m_open.end(),
                                           [](const Marker &m) { return m.kind == Marker::Link; });
            common = std::min(common, qsizetype(link - m_open.begin()));
        }
        closeTo(common);
        blanks(m_pendingBlanks + leading);
        m_pendingBlanks.clear();
        for (qsizetype i = common; i < qsizetype(ordered.size()); ++i)
            open(ordered[i]);
    }

    void transition(const std::vector<Marker> &wanted) { transitionWithBlanks(wanted, {}); }

    // For how many of the block's fragments from the current one on `marker` stays wanted (fragments of
    // blanks only do not end it, nor, where emphasis runs through them, code and images).
    qsizetype lasting(const Marker &marker) const
    {
        qsizetype n = 0;
        for (qsizetype i = m_index; i < qsizetype(m_upcoming.size()); ++i, ++n) {
            const Upcoming &u = m_upcoming[size_t(i)];
            const bool through = u.blank || (u.bare && m_marks.separators && marker.kind != Marker::Link);
            if (!through && std::find(u.markers.begin(), u.markers.end(), marker) == u.markers.end())
                break;
        }
        return n;
    }

public:
    struct Upcoming {
        std::vector<Marker> markers;
        bool blank; // blanks only
        bool bare;  // code or an image, whose emphasis the reader does not show
    };
    // Every fragment of the block, before the first is given.
    void setUpcoming(std::vector<Upcoming> upcoming) { m_upcoming = std::move(upcoming); }

private:
    void closeTo(qsizetype depth)
    {
        while (qsizetype(m_open.size()) > depth) {
            const Marker m = m_open.back();
            m_open.pop_back();
            if (m.kind == Marker::Link) {
                m_openMarks.pop_back();
                write(u"](" + destination(m.href) + u')');
            } else {
                m_delimiters.push_back({m_out.size(), false, m_open.size(), inLink()});
                write(m_openMarks.back());
                m_openMarks.pop_back();
            }
        }
    }

    void open(const Marker &m)
    {
        m_open.push_back(m);
        if (m.kind == Marker::Link) {
            m_openMarks.emplace_back();
            // "![" would open an image.
            if (m_out.endsWith(u'!') && backslashesBefore(m_out.size() - 1) % 2 == 0)
                m_out.insert(m_out.size() - 1, u'\\');
            write(u"["_s);
        } else {
            m_delimiters.push_back({m_out.size(), true, m_open.size() - 1, inLink()});
            m_openMarks.push_back(opening(m.kind));
            write(m_openMarks.back());
        }
    }

    bool inLink() const
    {
        return std::any_of(m_open.begin(), m_open.end(),
                           [](const Marker &m) { return m.kind == Marker::Link; });
    }

    // Qt's reader takes a run of "*" or "_" as emphasis only where it flanks the text: an opening run must
    // not be followed by a blank, nor by punctuation unless a blank or punctuation comes before it
    // ("a*.b*" is no emphasis), and a closing run the other way round; an "_" run must in addition not
    // touch a word on its outer side. Markers sit where the formats change, so the text beside a run may
    // stop it: that character is written as a character reference ("&#97;"), which reads back as itself but
    // counts as punctuation beside the run.
    void flankDelimiters()
    {
        const auto isSpace = [](QChar c) { return c.isSpace(); };
        const auto isPunct = [](QChar c) {
            return (c.unicode() < 128 && c.isPrint() && !c.isLetterOrNumber() && c != u' ') || c.isPunct();
        };
        // From the last run back, so that earlier positions stay valid while characters are replaced.
        for (qsizetype d = qsizetype(m_delimiters.size()) - 1; d >= 0; --d) {
            const qsizetype at = m_delimiters[size_t(d)].at;
            if (at >= m_out.size() || (m_out.at(at) != u'*' && m_out.at(at) != u'_' && m_out.at(at) != u'~'))
                continue;
            const QChar mark = m_out.at(at);
            // The whole run of marks the reader sees, written delimiters side by side taken as one.
            qsizetype begin = at;
            while (begin > 0 && m_out.at(begin - 1) == mark && backslashesBefore(begin - 1) % 2 == 0)
                --begin;
            qsizetype end = at;
            while (end < m_out.size() && m_out.at(end) == mark)
                ++end;
            bool opens = false;
            bool closes = false;
            size_t outside = SIZE_MAX;
            bool inLink = false;
            // Delimiters are kept in the order they were written, so the run's own sit beside `d`.
            qsizetype first = d;
            while (first > 0 && m_delimiters[size_t(first - 1)].at >= begin)
                --first;
            for (qsizetype o = first; o < qsizetype(m_delimiters.size()); ++o) {
                const Delimiter &other = m_delimiters[size_t(o)];
                if (other.at >= end)
                    break;
                if (other.at >= begin) {
                    (other.opens ? opens : closes) = true;
                    outside = std::min(outside, other.outside);
                    inLink = inLink || other.inLink;
                }
            }
            // The run is handled once, whichever of its delimiters comes first.
            while (d > 0 && m_delimiters[size_t(d - 1)].at >= begin)
                --d;
            // A run that both opens and closes needs a character on each side: nothing to change there.
            if (opens == closes)
                continue;
            // Qt's reader gives a reference's character, and the text after it up to the next mark, no
            // format at all: only text outside every marker can be written so. A link inside a link's
            // text is no link: the text of one cannot be set apart by an empty link.
            if (m_marks.separators ? inLink : outside != 0)
                continue;
            const QChar prev = begin > 0 ? m_out.at(begin - 1) : QChar(u' ');
            const QChar next = end < m_out.size() ? m_out.at(end) : QChar(u' ');
            const QChar in = opens ? next : prev;
            const QChar out = opens ? prev : next;
            const qsizetype outer = opens ? begin - 1 : end;
            const qsizetype inner = opens ? end : begin - 1;
            // A strikethrough run only must not have a blank on its inner side ("~~x\f~~" is none).
            if (mark == u'~') {
                if (m_marks.separators && isSpace(in) && inner >= 0 && inner < m_out.size())
                    m_out.insert(opens ? end : begin, u"[]()"_s);
                continue;
            }
            // Text that begins or ends with a blank the reader sees there (a vertical tab, a form feed) but
            // that carries the emphasis: an empty link on the inside stands between, and one on the outside
            // too where the run then has a word there, as then it would neither open nor close.
            if (m_marks.separators && isSpace(in) && inner >= 0 && inner < m_out.size()) {
                const bool word = outer >= 0 && outer < m_out.size() && !isSpace(out) && !isPunct(out);
                if (word && !opens)
                    m_out.insert(end, u"[]()"_s);
                m_out.insert(opens ? end : begin, u"[]()"_s);
                if (word && opens)
                    m_out.insert(begin, u"[]()"_s);
                continue;
            }
            if (outer < 0 || outer >= m_out.size() || isSpace(in) || isSpace(out) || isPunct(out) ||
                !(mark == u'_' || isPunct(in)))
                continue;
            if (m_marks.separators)
                m_out.insert(opens ? begin : end, u"[]()"_s);
            else
                toReference(outer);
        }
    }

    qsizetype backslashesBefore(qsizetype at) const
    {
        qsizetype n = 0;
        while (at - n - 1 >= 0 && m_out.at(at - n - 1) == u'\\')
            ++n;
        return n;
    }

    // Writes the character at `at` (text, never markup) as a numeric character reference. An underscore
    // beside it could then open or close emphasis, so it is escaped.
    void toReference(qsizetype at)
    {
        // Qt's reader drops the block's kind (heading, item, quote) when a reference opens it.
        if (!m_marks.plainParagraph && (at == 0 || (at == 1 && m_out.at(0).isHighSurrogate())))
            return;
        char32_t code = m_out.at(at).unicode();
        qsizetype length = 1;
        if (m_out.at(at).isLowSurrogate() && at > 0 && m_out.at(at - 1).isHighSurrogate()) {
            code = QChar::surrogateToUcs4(m_out.at(at - 1), m_out.at(at));
            --at;
            length = 2;
        } else if (m_out.at(at).isHighSurrogate() && at + 1 < m_out.size() &&
                   m_out.at(at + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(m_out.at(at), m_out.at(at + 1));
            length = 2;
        }
        QString reference = u"&#"_s + QString::number(uint(code)) + u';';
        if (at + length < m_out.size() && m_out.at(at + length) == u'_')
            reference += u'\\';
        m_out.replace(at, length, reference);
        if (at > 0 && m_out.at(at - 1) == u'_' && !(at > 1 && m_out.at(at - 2) == u'\\'))
            m_out.insert(at - 1, u'\\');
    }

    // The mark that opens `kind`; with `alternate`, a bold or italic mark that would join the run of the
    // same mark just written (a marker closed and opened again at one spot) takes the other mark.
    QString opening(Marker::Kind kind) const
    {
        QString mark = delimiter(kind);
        if (m_marks.alternate && (kind == Marker::Bold || kind == Marker::Italic) && !mark.isEmpty() &&
            m_out.endsWith(mark.front()))
            mark.fill(mark.front() == u'*' ? u'_' : u'*');
        return mark;
    }

    QString delimiter(Marker::Kind kind) const
    {
        switch (kind) {
        case Marker::Bold:
            return m_marks.bold;
        case Marker::Italic:
            return m_marks.italic;
        case Marker::Strike:
            return u"~~"_s;
        case Marker::Link:
            break;
        }
        return {};
    }

    void blanks(const QString &text)
    {
        // Blanks that open a line are dropped on reading anyway, and four of them would start a code block.
        if (text.isEmpty() || m_lineStart)
            return;
        write(text);
    }

    void code(const QString &text, const std::vector<Marker> &wanted)
    {
        transition(wanted);
        QString body = text;
        // A "|" in a code span does not split a table's cell on reading, so it stays as it is.
        body.replace(kLineSeparator, u' ');
        // Code right after code would run into it ("`a``b`" is one span holding "a``b"): both go in one
        // span, as the reader keeps no format of code apart but a link's.
        if (m_codeSpan && m_codeSpan->end == m_out.size()) {
            m_out.truncate(m_codeSpan->start);
            body = m_codeSpan->body + body;
        }
        const qsizetype start = m_out.size();
        // A code span closes at the first run of exactly its own length, and Qt's reader takes no run longer
        // than 32 as one: the shortest length that no run inside has.
        const QString ticks(shortestAbsentRun(body, u'`'), u'`');
        const bool pad =
            body.startsWith(u'`') || body.endsWith(u'`') ||
            (body.size() > 1 && body.startsWith(u' ') && body.endsWith(u' ') && !body.trimmed().isEmpty());
        write(ticks + (pad ? u" "_s : QString()) + body + (pad ? u" "_s : QString()) + ticks);
        m_codeSpan = CodeSpan{start, m_out.size(), body};
    }

    void plain(QStringView text)
    {
        QString out;
        out.reserve(text.size() + text.size() / 8 + 8);
        // Characters that no rule below touches, written as they stand.
        const auto ordinary = [this](QChar c) {
            switch (c.unicode()) {
            case u'\\':
            case u'*':
            case u'`':
            case u'[':
            case u']':
            case u'~':
            case u'_':
            case u'<':
            case u'&':
            case u'|':
            case u'.':
            case u':':
            case u'@':
            case kLineSeparator.unicode():
                return false;
            default:
                return !(m_marks.escapeAll && isAsciiPunctuation(c));
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A stretch of them goes in at once: a section's text is mostly words.
            if (!(m_lineStart && out.isEmpty() && !isCell())) {
                qsizetype end = i;
                while (end < text.size() && ordinary(text.at(end)))
                    ++end;
                if (end > i) {
                    out += text.sliced(i, end - i);
                    i = end - 1;
                    continue;
                }
            }
            const QChar c = text.at(i);
            const QChar prev = i > 0 ? text.at(i - 1) : (m_out.isEmpty() ? QChar(u' ') : m_out.back());
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar(u' ');
            if (c == kLineSeparator) {
                if (m_context == Context::Block) {
                    out += u"\\\n"_s;
                    write(out);
                    out.clear();
                    m_lineStart = true;
                } else {
                    out += u' ';
                }
                continue;
            }
            if (m_lineStart && out.isEmpty() && !isCell()) {
                m_lineStart = false;
                if (const qsizetype n = lineStartEscape(text.sliced(i)); n >= 0) {
                    out += text.sliced(i, n) + u'\\';
                    out += text.at(i + n);
                    i += n;
                    continue;
                }
                if (c == u' ' || c == u'\t') {
                    m_lineStart = true;
                    continue;
                }
            }
            if (m_marks.escapeAll && isAsciiPunctuation(c)) {
                out += u'\\';
                out += c;
                continue;
            }
            switch (c.unicode()) {
            case u'\\':
            case u'*':
            case u'`':
            case u'[':
            case u']':
            case u'~':
                out += u'\\';
                out += c;
                break;
            case u'_':
                // Inside a word an underscore is never emphasis.
                if (!isWordChar(prev) || !isWordChar(next))
                    out += u'\\';
                out += c;
                break;
            case u'<':
                if (next.isLetter() || next == u'/' || next == u'!' || next == u'?')
                    out += u'\\';
                out += c;
                break;
            case u'&':
                if (entityAhead(text.sliced(i + 1)))
                    out += u'\\';
                out += c;
                break;
            case u'|':
                if (isCell())
                    out += u'\\';
                out += c;
                break;
            case u'.':
            case u':':
            case u'@':
                // Text that is no link must not read as an address ("www.", "http://", "a@b.c"), and inside a
                // link's text an address would be read as a link of its own: the mark that starts it is
                // escaped.
                if (startsAutolink(c, m_out, out, text.sliced(i + 1)))
                    out += u'\\';
                out += c;
                break;
            default:
                out += c;
            }
        }
        write(out);
    }

    // Whether `c`, with the raw text before it (written and pending) and the text after it, is where Qt's
    // reader would start an address it links by itself.
    static bool startsAutolink(QChar c, QStringView written, const QString &pending, QStringView after)
    {
        auto endsWith = [&](QStringView word) {
            // Only the last few characters are joined: the pending text can be a whole long line.
            const QStringView near = QStringView(pending).last(std::min(pending.size(), word.size()));
            const QString tail =
                written.last(std::min(written.size(), word.size() - near.size())).toString() + near;
            return tail.endsWith(word, Qt::CaseInsensitive);
        };
        auto before = [&]() -> QChar {
            if (!pending.isEmpty())
                return pending.back();
            return written.isEmpty() ? QChar(u' ') : written.back();
        };
        if (c == u'.')
            return endsWith(u"www");
        if (c == u':')
            return after.startsWith(u"//"_s);
        // An e-mail address: a name character before, a domain character after.
        const QChar b = before();
        const QChar a = after.isEmpty() ? QChar(u' ') : after.front();
        return (b.isLetterOrNumber() || b == u'.' || b == u'-' || b == u'_' || b == u'+') &&
               (a.isLetterOrNumber() || a == u'-' || a == u'_');
    }

    // Where text that opens a line would read as a block: the index of the character to escape, or -1.
    static qsizetype lineStartEscape(QStringView text)
    {
        const QChar c = text.front();
        if (c == u'#' || c == u'>' || c == u'-' || c == u'+' || c == u'=')
            return 0;
        qsizetype digits = 0;
        while (digits < text.size() && digits < 10 && text.at(digits).isDigit() &&
               text.at(digits).unicode() < 128)
            ++digits;
        if (digits > 0 && digits < text.size() && (text.at(digits) == u'.' || text.at(digits) == u')')) {
            const bool ends = digits + 1 == text.size() || text.at(digits + 1).isSpace() ||
                              text.at(digits + 1) == kLineSeparator;
            if (ends)
                return digits;
        }
        return -1;
    }

    // "&name;" and "&#123;" would be read as the character they name.
    static bool entityAhead(QStringView text)
    {
        qsizetype i = !text.isEmpty() && text.front() == u'#' ? 1 : 0;
        const qsizetype start = i;
        while (i < text.size() && i - start < 32 && text.at(i).unicode() < 128 &&
               text.at(i).isLetterOrNumber())
            ++i;
        return i > start && i < text.size() && text.at(i) == u';';
    }

    void write(const QString &text)
    {
        if (text.isEmpty())
            return;
        m_out += text;
        m_lineStart = false;
    }

    Context m_context;
    Marks m_marks;
    QString m_out;
    QString m_pendingBlanks;
    std::vector<Marker> m_open;
    std::vector<QString> m_openMarks; // what each open marker was opened with
    std::optional<PendingImage> m_image;
    struct CodeSpan {
        qsizetype start;
        qsizetype end;
        QString body;
    };
    std::optional<CodeSpan> m_codeSpan; // the last one written
    // Where each emphasis mark was written, and whether it opens.
    struct Delimiter {
        qsizetype at;
        bool opens;
        size_t outside; // markers open around it
        bool inLink;
    };
    std::vector<Delimiter> m_delimiters;
    std::vector<Upcoming> m_upcoming;
    qsizetype m_index = 0;
    bool m_lineStart = true;
};

struct Fragment {
    QTextCharFormat format;
    QString text;
};

// The block's runs without the blanks and line breaks at its ends (up to code or an image, whose blanks
// are text): a break there cannot be written, as "\\" at a line's end or before the text reads as itself.
std::vector<Fragment> fragmentsOf(const QTextBlock &block)
{
    std::vector<Fragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back({it.fragment().charFormat(), it.fragment().text()});
    const auto bare = [](const Fragment &f) {
        return f.format.isImageFormat() || MarkdownWriter::isCodeFormat(f.format);
    };
    while (!fragments.empty() && !bare(fragments.back())) {
        QString &text = fragments.back().text;
        qsizetype end = text.size();
        while (end > 0 && isEdgeSpace(text.at(end - 1)))
            --end;
        text.truncate(end);
        if (end > 0)
            break;
        fragments.pop_back();
    }
    size_t first = 0;
    for (; first < fragments.size() && !bare(fragments[first]); ++first) {
        QString &text = fragments[first].text;
        qsizetype begin = 0;
        while (begin < text.size() && isEdgeSpace(text.at(begin)))
            ++begin;
        text.remove(0, begin);
        if (!text.isEmpty())
            break;
    }
    fragments.erase(fragments.begin(), fragments.begin() + qsizetype(first));
    return fragments;
}

QString inlineText(const QTextBlock &block, InlineWriter::Context context, const InlineWriter::Marks &marks)
{
    InlineWriter writer(context, marks);
    const std::vector<Fragment> fragments = fragmentsOf(block);
    std::vector<InlineWriter::Upcoming> upcoming;
    for (const Fragment &f : fragments) {
        const bool bare = f.format.isImageFormat() || MarkdownWriter::isCodeFormat(f.format);
        upcoming.push_back({markersOf(f.format, context),
                            !bare && std::all_of(f.text.begin(), f.text.end(), isBlank), bare});
    }
    writer.setUpcoming(std::move(upcoming));
    for (const Fragment &f : fragments)
        writer.fragment(f.format, f.text);
    return writer.finish();
}

// What a reader sees of a block's runs: each character with its markers (blanks only with code, and none
// at the block's ends) and each image by address, title and text.
QString runsOf(const QTextBlock &block, InlineWriter::Context context, bool lineBreaks)
{
    QStringList runs;
    QString last;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat()) {
            // Each image is one character, side by side too.
            const QTextImageFormat image = format.toImageFormat();
            const QString key = u"img "_s + image.name() + u' ' +
                                image.stringProperty(QTextFormat::ImageTitle) + u' ' +
                                image.stringProperty(QTextFormat::ImageAltText);
            for (int i = 0; i < it.fragment().length(); ++i)
                runs << key;
            last.clear();
            continue;
        }
        QString key;
        const bool code = MarkdownWriter::isCodeFormat(format);
        for (const Marker &m : markersOf(format, context))
            key += QString::number(int(m.kind)) + m.href + u'\x1f';
        if (code)
            key += u'c';
        for (QChar c : it.fragment().text()) {
            if (c == kLineSeparator && !lineBreaks)
                c = u' ';
            const QString charKey = (c == u' ' || c == u'\t') && !code ? QString() : key;
            if (runs.isEmpty() || charKey != last)
                runs << charKey + u'\x1e';
            runs.back() += c;
            last = charKey;
        }
    }
    QString out = runs.join(u'\x1d');
    return out;
}

// Whether `written` reads back into the runs of `block`, read as a paragraph of its own.
bool readsBack(const QTextBlock &block, InlineWriter::Context context, const QString &written)
{
    QTextDocument back;
    QTextBlock read;
    if (context == InlineWriter::Context::TableHeader) {
        // A header cell reads with rules of its own: read as one.
        readMarkdown(back, u"| "_s + written + u" |\n| --- |"_s);
        QTextTable *table = nullptr;
        for (auto it = back.rootFrame()->begin(); !it.atEnd() && !table; ++it)
            table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!table || table->columns() != 1)
            return false;
        // After a quote Qt puts the first text of a header in a second block of its cell, the first empty:
        // the cell's first block that holds text is the one read.
        const QTextTableCell cell = table->cellAt(0, 0);
        read = cell.firstCursorPosition().block();
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            if (const QTextBlock b = it.currentBlock(); b.isValid() && !b.text().isEmpty()) {
                read = b;
                break;
            }
        }
    } else {
        readMarkdown(back, written);
        if (back.blockCount() != 1)
            return false;
        read = back.begin();
    }
    const bool lineBreaks = context == InlineWriter::Context::Block;
    auto trimmed = [](QString runs) {
        // Until nothing is left to take: a run of blanks alone, taken away, can leave a run of code that ends
        // with blanks too ("` `" then a tab), which the reader ends the block with alike.
        for (QString before; before != runs;) {
            before = runs;
            // Blanks that open or close the block carry no format.
            while (!runs.isEmpty() && runs.front() == u'\x1e' && runs.size() > 1 && isEdgeSpace(runs.at(1)))
                runs.remove(1, 1);
            while (!runs.isEmpty() && isEdgeSpace(runs.back()))
                runs.chop(1);
            // A run of those blanks alone is not written at all, as when it opens the block before code.
            if (runs.startsWith(u"\x1e\x1d"_s))
                runs.remove(0, 2);
            if (runs.endsWith(u"\x1d\x1e"_s))
                runs.chop(2);
        }
        return runs;
    };
    return trimmed(runsOf(read, context, lineBreaks)) == trimmed(runsOf(block, context, lineBreaks));
}

// Qt's reader pairs runs of "*" by rules of its own (runs side by side join, and a run that can both open
// and close pairs only by length): where the plain marks would read back otherwise, bold is written with
// "__" and then italic with "_", marks that never join a run of the other kind; then runs are set apart by
// empty links where references could not be written, and last, links are cut where the formats in them
// change. Unless `checked`, the first form is taken as it is: the whole text is read back after.
QString inlineText(const QTextBlock &block, InlineWriter::Context context, bool plainParagraph = false,
                   bool escapeAll = false, bool checked = true)
{
    QString first;
    // Asked only when it comes to cutting links: most blocks read back in the first form.
    const auto hasLinks = [&block] {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                return true;
        return false;
    };
    for (const int round : {0, 1, 2}) {
        const bool separators = round > 0;
        const bool splitLinks = round == 2;
        if (splitLinks && !hasLinks())
            break;
        for (int kind = 0; kind < 15; ++kind) {
            const int marks5 = kind % 5;
            const InlineWriter::Marks marks{marks5 == 1 || marks5 == 3 ? u"__"_s : u"**"_s,
                                            marks5 == 2 || marks5 == 3 ? u"_"_s : u"*"_s,
                                            kind / 5 == 1,
                                            kind / 5 == 2,
                                            marks5 == 4,
                                            plainParagraph,
                                            separators,
                                            splitLinks,
                                            escapeAll};
            QString text = inlineText(block, context, marks);
            if (!checked || readsBack(block, context, text))
                return text;
            if (first.isNull())
                first = std::move(text);
        }
    }
    return first;
}

class DocumentWriter {
public:
    // Choices the writer can make either way, where the reader may prove one of them wrong.
    struct Form {
        // A block after the last item of a nested list stays in that item when the next item begins a
        // list nested in it, as Qt indents that list by where it begins.
        bool holdNested = true;
        // A list nested in an item begins where that item's list began, its quotes inside each item.
        bool quotesInItems = false;
        // Every ASCII punctuation character of the text escaped.
        bool escapeAll = false;
        // Each block's text checked alone in the forms the reader may need; without, the first form.
        bool checked = true;
    };

    explicit DocumentWriter(Form form)
        : m_form(form)
    {}

    // Whether a block was kept in a nested item, or a list begun in a quote, so that the form that does not
    // would differ.
    bool heldNested() const { return m_heldNested; }
    bool quotesChosen() const { return m_quotesChosen; }
    // Whether lists or quotes nested deeper than the writer keeps were written at its deepest level.
    bool flattened() const { return m_flattened; }

    QString write(const QTextDocument &document)
    {
        frame(document.rootFrame());
        flushCode();
        return m_out;
    }

private:
    enum class Kind { None, Paragraph, ListItem, Code, Other };

    void frame(QTextFrame *f)
    {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    this->table(table);
                else
                    frame(child);
            } else {
                block(it.currentBlock());
            }
        }
    }

    void block(const QTextBlock &b)
    {
        const QTextBlockFormat format = b.blockFormat();
        m_flattened = m_flattened || format.intProperty(QTextFormat::BlockQuoteLevel) > quoteLevel(format);
        const QString quote = QString(u"> "_s).repeated(quoteLevel(format));
        // Qt reads each line of code that opens a list item as an item of its own, and every later item of
        // that list takes the code's block format, whatever its text: each is written as the item it is.
        if (QTextList *list = b.textList(); list && isCode(format) && !isRule(format)) {
            flushCode();
            listItem(b, list, quote, isCodeText(b));
            return;
        }
        if (isCode(format)) {
            const Placement place = placement(b);
            if (!m_code.lines.isEmpty() && (m_code.quote != place.prefix || m_code.fence != fenceOf(format) ||
                                            m_code.language != languageOf(format)))
                flushCode();
            if (m_code.lines.isEmpty()) {
                m_code.quote = place.prefix;
                m_code.lists = place.lists;
                m_code.quotesAround = place.quotesAround;
                m_code.fence = fenceOf(format);
                m_code.language = languageOf(format);
            }
            m_code.lines += codeTextOf(b).split(kLineSeparator);
            return;
        }
        flushCode();
        // Written already, in the item of the rule holding text before it.
        if (m_rulesWrittenTo >= 0 && isRule(format) && b.position() <= m_rulesWrittenTo)
            return;
        // A block placed under the deepest item for a rule holding text to come: the rule goes in the list
        // around that item, which the blank line before the block left tight.
        if (const size_t upTo = isRule(format) ? std::exchange(m_ruleGoesUpTo, 0) : 0;
            upTo > 0 && m_itemFollowsTight && m_lists.size() > upTo) {
            m_lists.erase(m_lists.begin() + qsizetype(upTo), m_lists.end());
            m_last = Kind::ListItem;
        }
        if (isRule(format) && m_last == Kind::ListItem && !m_lists.empty() && holdsText(b)) {
            // Qt reads a paragraph right after a rule in an item of a tight list into the rule's own block:
            // that is the one way to give a rule text. In a list begun in a quote the rule is written in
            // that quote too, or it would end the list (the reader takes a rule out of its quote anyway).
            // Where the next item begins a list of its own as deep as one open, the rule goes in the lists
            // around that one only, which it ends: under its item, the next item would read as that list's.
            const size_t lists = listsBeforeNewList(b);
            if (lists < m_lists.size())
                m_lists.erase(m_lists.begin() + qsizetype(lists), m_lists.end());
            // After the last item of a nested list that a paragraph under its items made loose, it goes in
            // the list around, which may still be tight.
            while (m_lists.size() > 1 && endsLooseList(m_lists.back().list, b))
                m_lists.pop_back();
            const QString prefix =
                prefixIn(m_lists.size(), std::max(quoteLevel(format), m_lists.back().quoteLevel));
            // Once a quote of the item ends right before it, the reader makes a block of its own for the next
            // text it meets: an empty heading, which shows nothing, takes that.
            QStringList lines{prefix + u"***"_s};
            QTextBlock before = b.previous();
            while (before.isValid() && !holdsText(before) && !before.textList() &&
                   !isRule(before.blockFormat()) && !isCode(before.blockFormat()))
                before = before.previous();
            if (before.isValid() && quoteLevel(before.blockFormat()) > prefix.count(u'>') &&
                textApartAfter(prefix))
                lines.prepend(prefix + u'#');
            lines +=
                prefixed(inlineText(b, InlineWriter::Context::Block, false, m_form.escapeAll, m_form.checked)
                             .split(u'\n'),
                         prefix, prefix);
            emitRuleInItem(lines);
            // A new list right after it as deep as the outermost one open would read as part of that one:
            // an empty heading, which shows nothing, ends the lists between them.
            if (newListAtTopAfter(b)) {
                m_lists.clear();
                emitBlock(Kind::Other, {u"#"_s});
            }
            return;
        }
        if (isRule(format)) {
            // Rules right after an item that lead to a rule holding text stay in the item, tight, as that
            // one must.
            if (m_last == Kind::ListItem && !m_lists.empty() && leadsToRuleWithText(b)) {
                const QString prefix = prefixIn(m_lists.size(), quoteLevel(format));
                emitRuleInItem({prefix + u"***"_s}, textApartAfter(prefix));
                return;
            }
            // Between items of one list, Qt reads a rule (written in an item) as no part of the list; written
            // outside every list, it ends them all, and a list after it nests in none of them.
            const Placement place = placement(b);
            // An empty rule that ends a nested list, a new list as deep right after it, stays in the item
            // around that list where a rule holding text follows the new list: at the top it would end every
            // list, and that rule would be read in none.
            if (!place.inItem && m_last == Kind::ListItem && !m_lists.empty() && !holdsText(b) &&
                ruleWithTextPastNewList(b)) {
                if (const size_t lists = listsBeforeNewList(b); lists < m_lists.size()) {
                    m_lists.erase(m_lists.begin() + qsizetype(lists), m_lists.end());
                    emitRuleInItem(
                        {prefixIn(m_lists.size(), std::max(quoteLevel(format), m_lists.back().quoteLevel)) +
                         u"***"_s});
                    return;
                }
            }
            if (!place.inItem)
                m_lists.clear();
            // Right after an item, it keeps the list tight, where Qt reads a paragraph after a rule into the
            // rule's block: "***", as "---" under the item's text would make that a heading.
            if (place.inItem && m_last == Kind::ListItem) {
                emitRuleInItem({place.prefix + u"***"_s}, textApartAfter(place.prefix));
                return;
            }
            m_keepQuotes = place.quotesAround;
            // Qt's reader gives a rule text only in an item of a tight list, from the paragraph right after
            // it. With no item before it, the rule goes in an item of its own that opens with an empty
            // heading, which shows nothing and, unlike a paragraph, leaves the rule to take the text. The
            // reader leaves that item's list pending and hands it to the next block it makes: this is kept
            // to a rule that a new list follows, written as the next item of the rule's, tightly, and to one
            // read in an item that nothing but headings follow. In an item, a ")" keeps it out of a list open
            // at its depth, which the writer numbers with ".".
            // The rules right after it were read in the same item, and go in it too: what follows them
            // decides.
            const QTextBlock last = lastRuleOfRun(b);
            const QTextBlock listAfter = place.inItem ? QTextBlock() : firstItemAfter(last);
            if (holdsText(b) && (listAfter.isValid() || (readInItem(b) && !showsPastHeadings(last)))) {
                const bool parenOpen = m_lists.size() > place.lists && m_lists[place.lists].delimiter == u')';
                // The list that follows, or the rule's own where nothing is open around it, gives the kind.
                QTextList *kind = listAfter.isValid() ? listAfter.textList()
                                  : place.inItem      ? nullptr
                                                      : b.textList();
                QString marker;
                if (!kind)
                    marker = u"1"_s + (parenOpen ? u'.' : u')');
                else if (isNumbered(kind->format().style()))
                    marker = u"1."_s;
                else
                    marker = delimiterOf(kind);
                marker += u' ';
                const QString hang = place.prefix + QString(marker.size(), u' ');
                QStringList lines{place.prefix + marker + u'#', hang + u"***"_s};
                lines += prefixed(
                    inlineText(b, InlineWriter::Context::Block, false, m_form.escapeAll, m_form.checked)
                        .split(u'\n'),
                    hang, hang);
                for (QTextBlock rule = b; rule != last;) {
                    rule = rule.next();
                    lines << hang + u"***"_s;
                    if (holdsText(rule))
                        lines += prefixed(inlineText(rule, InlineWriter::Context::Block, false,
                                                     m_form.escapeAll, m_form.checked)
                                              .split(u'\n'),
                                          hang, hang);
                }
                m_rulesWrittenTo = last.position();
                if (listAfter.isValid())
                    emitRuleInItem(lines); // the item follows with no blank line, in the same list
                else
                    emitBlock(Kind::Other, lines);
                return;
            }
            // The list an item given its list by an empty item leaves pending goes on past it, as past
            // headings, where the text is empty.
            const bool handOver =
                m_handOverAt == m_out.size() && m_handOverIndent == 0 && emptyRuleBeforeItem(b);
            emitBlock(Kind::Other, {place.prefix + u"---"_s});
            m_placedInLists = place.lists;
            if (handOver)
                m_handOverAt = m_out.size();
            // Elsewhere the text follows the rule as a paragraph, as the editor puts text typed on a rule.
            const QString text = inlineText(b, InlineWriter::Context::Block, place.prefix.isEmpty(),
                                            m_form.escapeAll, m_form.checked);
            if (!text.isEmpty()) {
                m_keepQuotes = place.quotesAround;
                emitBlock(Kind::Paragraph, prefixed(text.split(u'\n'), place.prefix, place.prefix));
            }
            return;
        }
        if (QTextList *list = b.textList()) {
            listItem(b, list, quote);
            return;
        }
        // An empty line, or an empty heading, is written as nothing, so it ends no list: the reader sees
        // none.
        if (!holdsText(b))
            return;
        const Placement place = placement(b);
        if (!place.inItem)
            m_lists.clear();
        m_keepQuotes = place.quotesAround;
        if (const int level = format.headingLevel(); level > 0) {
            QString text =
                inlineText(b, InlineWriter::Context::Heading, false, m_form.escapeAll, m_form.checked);
            // A run of "#" at a heading's end would be read as its closing sequence.
            if (text.endsWith(u'#') && !text.endsWith(u"\\#"_s))
                text.insert(text.size() - 1, u'\\');
            const QString marks(std::clamp(level, 1, 6), u'#');
            // A heading takes no list: the one an empty item left pending goes on to the block after it.
            const bool handOver =
                m_handOverAt == m_out.size() &&
                (m_handOverPastHeadings || (m_handOverIndent == 0 && emptyRuleBeforeItem(b)));
            // Right after an item's text or rule, in a list where a rule holds text, it follows tightly: a
            // blank line would make the list loose, and the rule would lose its text.
            const bool tight = place.inItem && m_last == Kind::ListItem && place.lists > 0 &&
                               holdsRuleWithText(m_lists[place.lists - 1].list);
            emitBlock(tight ? Kind::ListItem : Kind::Other,
                      {place.prefix + marks + (text.isEmpty() ? QString() : u' ' + text)});
            if (handOver)
                m_handOverAt = m_out.size();
            return;
        }
        const QString text = inlineText(b, InlineWriter::Context::Block, place.prefix.isEmpty(),
                                        m_form.escapeAll, m_form.checked);
        if (text.isEmpty()) {
            m_keepQuotes = 0;
            m_placedDeep = false;
            return;
        }
        // After a table written in an item of its own under a rule holding text, tight as that was.
        if (place.inItem && m_tableInRuleItem) {
            emitBlock(Kind::ListItem, prefixed(text.split(u'\n'), place.prefix, place.prefix));
            m_lastItemQuotes = 0;
            return;
        }
        // Where the reader keeps it apart from the rule before it anyway, a paragraph leading to a rule
        // holding text follows that rule tightly: a blank line would make the list loose, and the rule
        // would lose its text. So does one in a list whose other items hold such a rule ("- > p", a rule,
        // then the paragraph, as under a quoted item), or a quoted task written under the item before it.
        // Placed under a deeper item, the rule goes in a list the blank line leaves tight.
        if (place.inItem && m_ruleLast && m_textApart && !m_placedDeep &&
            (leadsToRuleWithText(b) || ruleWithTextAfter(m_lists[place.lists - 1].list) >= 0 ||
             m_quotedTaskLists.contains(m_lists[place.lists - 1].list))) {
            emitBlock(Kind::ListItem, prefixed(text.split(u'\n'), place.prefix, place.prefix));
            m_lastItemQuotes = 0;
            return;
        }
        // Right under a quoted task written under the item before it, a blank line would take the task's
        // box and list from it: a deeper quote follows it tightly, as it does an item after that task.
        if (place.inItem && quoteLevel(format) > m_lastItemQuotes &&
            (m_quotedTaskLast || (m_last == Kind::ListItem && !m_ruleLast &&
                                  m_quotedTaskLists.contains(m_lists[place.lists - 1].list)))) {
            emitBlock(Kind::ListItem, prefixed(text.split(u'\n'), place.prefix, place.prefix));
            return;
        }
        emitBlock(Kind::Paragraph, prefixed(text.split(u'\n'), place.prefix, place.prefix));
        m_placedInLists = place.lists;
    }

    // Whether Qt's reader puts the text after a rule written in an item with `prefix` in a block of its
    // own rather than in the rule's: a quote of the item ended right before the rule (or before the rules
    // written since), and the reader, once a quote ends, makes a new block for the next text it meets.
    bool textApartAfter(const QString &prefix) const
    {
        return m_ruleLast ? m_textApart : m_lastItemQuotes > prefix.count(u'>');
    }

    // Whether `b` comes after the last item of `list`, and a paragraph under one of its items before it is
    // written apart from the block before, a blank line that makes the list loose.
    static bool endsLooseList(QTextList *list, const QTextBlock &b)
    {
        if (list->count() == 0 || list->item(list->count() - 1).position() > b.position())
            return false;
        const int indent = list->format().indent();
        const QTextFrame *root = b.document()->rootFrame();
        for (QTextBlock x = list->item(0); x.isValid() && x != b; x = x.next()) {
            const QTextBlockFormat f = x.blockFormat();
            if (!x.textList() && !isRule(f) && !isCode(f) && f.headingLevel() == 0 && f.indent() == indent &&
                holdsText(x) && b.document()->frameAt(x.position()) == root)
                return true;
        }
        return false;
    }

    // Whether `b` leads to a rule holding text past paragraphs, which go under the same item as it.
    static bool leadsToRuleWithTextPastParagraphs(const QTextBlock &b)
    {
        const QTextFrame *root = b.document()->rootFrame();
        QTextBlock next = b.next();
        while (next.isValid() && !isRule(next.blockFormat()) && !next.textList() &&
               !isCode(next.blockFormat()) && next.blockFormat().headingLevel() == 0 &&
               b.document()->frameAt(next.position()) == root)
            next = next.next();
        for (; next.isValid() && isRule(next.blockFormat()); next = next.next())
            if (holdsText(next))
                return true;
        return false;
    }

    // Whether the rule `b` was read in an item, where Qt's reader gives a rule the text after it: it stands
    // in a list itself (the reader hands a list it left pending to the rule), or after a line of an item or
    // one indented under an item, or after a heading, which the reader takes out of the item it was read in
    // (and makes of an item's text over an empty nested item), or after a table, which the reader takes out
    // of the item it opened ("- x", "  ---|"). Text typed on a rule elsewhere is not its text in markdown.
    static bool readInItem(const QTextBlock &b)
    {
        const QTextBlock before = b.previous();
        return b.textList() ||
               (before.isValid() &&
                (before.textList() || before.blockFormat().indent() > 0 ||
                 (before.blockFormat().headingLevel() > 0 && quoteLevel(before.blockFormat()) == 0) ||
                 (before.text().isEmpty() && before.previous().isValid() &&
                  qobject_cast<QTextTable *>(b.document()->frameAt(before.previous().position())))));
    }

    // The block after `b` that shows, when it is the first item of a list at the top (its text quoted or
    // code too: the item's marker comes first all the same), written as it stands.
    static QTextBlock firstItemAfter(const QTextBlock &b)
    {
        const QTextFrame *root = b.document()->rootFrame();
        for (QTextBlock next = b.next(); next.isValid(); next = next.next()) {
            const QTextBlockFormat f = next.blockFormat();
            if (!holdsText(next) && !isCode(f) && !isRule(f) &&
                b.document()->frameAt(next.position()) == root)
                continue;
            QTextList *list = next.textList();
            // The reader hands the list a rule stands in (an empty item's) to the next block it makes, and
            // that list goes one level deeper.
            const int top = b.textList() ? b.textList()->format().indent() + 1 : 1;
            if (list && !isRule(f) && list->itemNumber(next) == 0 &&
                (list->format().indent() == 1 || list->format().indent() == top) &&
                b.document()->frameAt(next.position()) == root)
                return next;
            return {};
        }
        return {};
    }

    // Whether past the list items and paragraphs after `b` comes a rule holding text.
    static bool ruleWithTextPastNewList(const QTextBlock &b)
    {
        const QTextFrame *root = b.document()->rootFrame();
        QTextBlock next = b.next();
        while (next.isValid() && !isRule(next.blockFormat()) && !isCode(next.blockFormat()) &&
               next.blockFormat().headingLevel() == 0 && b.document()->frameAt(next.position()) == root)
            next = next.next();
        return next.isValid() && isRule(next.blockFormat()) && holdsText(next);
    }

    // Whether a rule in an item of `list`, or right after its last, holds text: the reader gives it that
    // text only while the list stays tight.
    static bool holdsRuleWithText(QTextList *list)
    {
        if (list->count() == 0)
            return false;
        QTextBlock b = list->item(0);
        const QTextBlock last = list->item(list->count() - 1);
        for (; b.isValid() && b != last; b = b.next())
            if (isRule(b.blockFormat()) && holdsText(b))
                return true;
        for (b = last.next(); b.isValid() && isRule(b.blockFormat()); b = b.next())
            if (holdsText(b))
                return true;
        return false;
    }

    // The last item of `list` before `b`.
    static QTextBlock lastItemBefore(QTextList *list, const QTextBlock &b)
    {
        QTextBlock last;
        for (int i = 0; i < list->count() && list->item(i).position() < b.position(); ++i)
            last = list->item(i);
        return last;
    }

    // Whether what shows after `b`, an item written as a paragraph and an empty item that hands it a list
    // of Qt's `indent`, takes part in that hand-over: an item alone in its list, bulleted and plain, as deep
    // (written as the paragraph that takes the list) with no list after it, or one level deeper (handing
    // on in turn) with nothing but headings after it, one that takes part again, or headings and then one
    // that takes the list it leaves pending past them (`handOverPastHeadings`). The paragraph that takes
    // the list may itself be followed by one that hands on one level deeper (`deeperOnly`), or by lists
    // that all nest deeper than it.
    static bool handOverGoesOn(const QTextBlock &b, int indent, bool deeperOnly = false)
    {
        const QTextFrame *root = b.document()->rootFrame();
        QTextBlock next = b.next();
        while (next.isValid() && !holdsText(next) && !isCode(next.blockFormat()) &&
               !isRule(next.blockFormat()) && b.document()->frameAt(next.position()) == root)
            next = next.next();
        if (!next.isValid() || b.document()->frameAt(next.position()) != root)
            return false;
        const QTextBlockFormat f = next.blockFormat();
        // So does an empty rule that ends the text.
        if (isRule(f))
            return !deeperOnly && onlyEmptyRuleAfter(b);
        QTextList *list = next.textList();
        // And code, as an item of one line of code.
        if (list && isCode(f))
            return list->format().indent() == indent && !deeperOnly && list->count() == 1 &&
                   quoteLevel(f) == 0 && f.marker() == QTextBlockFormat::MarkerType::NoMarker &&
                   !isNumbered(list->format().style()) && isCodeText(next) &&
                   (!listOrRuleAfter(next) || onlyEmptyRuleAfter(next));
        if (!list || isCode(f) || f.marker() != QTextBlockFormat::MarkerType::NoMarker ||
            list->count() != 1 || isNumbered(list->format().style()))
            return false;
        const int deeper = list->format().indent();
        // A quote takes the list too ("-", then "> n" reads as a quoted item), and hands none on.
        if (quoteLevel(f) > 0)
            return deeper == indent && !deeperOnly && (!listOrRuleAfter(next) || onlyEmptyRuleAfter(next));
        if (deeper == indent)
            return !deeperOnly && (!listOrRuleAfter(next) || onlyEmptyRuleAfter(next) ||
                                   handOverGoesOn(next, indent, true) || onlyDeeperListsAfter(next, indent));
        return deeper == indent + 1 && (!showsPastHeadings(next) || handOverGoesOn(next, deeper) ||
                                        handOverPastHeadings(next, deeper));
    }

    // Whether what shows after `b` is an empty rule alone, which takes a list Qt leaves pending and shows
    // nothing of it.
    static bool onlyEmptyRuleAfter(const QTextBlock &b)
    {
        const QTextFrame *root = b.document()->rootFrame();
        QTextBlock next = b.next();
        while (next.isValid() && !holdsText(next) && !isCode(next.blockFormat()) &&
               !isRule(next.blockFormat()) && b.document()->frameAt(next.position()) == root)
            next = next.next();
        return next.isValid() && b.document()->frameAt(next.position()) == root &&
               isRule(next.blockFormat()) && !isCode(next.blockFormat()) && !holdsText(next) &&
               !showsAfter(next);
    }

    // Whether `b` and the headings and empty lines after it lead to an item past an empty rule among them.
    static bool emptyRuleBeforeItem(const QTextBlock &b)
    {
        const QTextFrame *root = b.document()->rootFrame();
        bool rule = false;
        QTextBlock next = b;
        for (; next.isValid() && b.document()->frameAt(next.position()) == root && !next.textList() &&
               quoteLevel(next.blockFormat()) == 0 && !isCode(next.blockFormat());
             next = next.next()) {
            const QTextBlockFormat f = next.blockFormat();
            if (isRule(f) ? holdsText(next) : f.headingLevel() == 0 && holdsText(next))
                return false;
            rule = rule || isRule(f);
        }
        return rule && next.isValid() && next.textList() && b.document()->frameAt(next.position()) == root;
    }

    // Whether a list item or a rule follows `b`: the lists Qt leaves open make lists after them deeper, and
    // nothing else.
    static bool listOrRuleAfter(const QTextBlock &b)
    {
        for (QTextBlock next = b.next(); next.isValid(); next = next.next())
            if (next.textList() || isRule(next.blockFormat()))
                return true;
        return false;
    }

    // Whether headings follow `b` (written as a paragraph and an empty item that hands it a list of Qt's
    // `indent`), and then only an item alone in a list of `b`'s bullet as deep, with no list after it but a
    // pair that hands on one level deeper (as in a run, `handOverGoesOn`): the
    // reader leaves the empty item's list pending past the headings, and that paragraph takes it. With
    // `deeper`, that item is one level deeper and hands on in turn, as in a run (`handOverGoesOn`).
    static bool handOverPastHeadings(const QTextBlock &b, int indent, bool deeper = false)
    {
        const QTextFrame *root = b.document()->rootFrame();
        QTextBlock next = b.next();
        bool heading = false;
        for (; next.isValid() && b.document()->frameAt(next.position()) == root && !next.textList() &&
               quoteLevel(next.blockFormat()) == 0 && !isCode(next.blockFormat()) &&
               !isRule(next.blockFormat()) && (next.blockFormat().headingLevel() > 0 || !holdsText(next));
             next = next.next())
            heading = heading || next.blockFormat().headingLevel() > 0;
        if (!heading || !next.isValid() || b.document()->frameAt(next.position()) != root)
            return false;
        const QTextBlockFormat f = next.blockFormat();
        QTextList *list = next.textList();
        if (!list || isRule(f) || isCode(f) || quoteLevel(f) > 0 ||
            f.marker() != QTextBlockFormat::MarkerType::NoMarker || list->count() != 1 ||
            list->format().style() != b.textList()->format().style())
            return false;
        if (deeper)
            return list->format().indent() == indent + 1 &&
                   (!showsPastHeadings(next) || handOverGoesOn(next, indent + 1));
        return list->format().indent() == indent &&
               (!listOrRuleAfter(next) || handOverGoesOn(next, indent, true));
    }

    // Whether every list after `b` nests deeper than Qt's `indent`, and no rule follows it.
    static bool onlyDeeperListsAfter(const QTextBlock &b, int indent)
    {
        for (QTextBlock next = b.next(); next.isValid(); next = next.next()) {
            if (isRule(next.blockFormat()))
                return false;
            if (const QTextList *list = next.textList(); list && list->format().indent() <= indent)
                return false;
        }
        return true;
    }

    // Whether a block after `b` shows anything: text, code, a rule or a table.
    static bool showsAfter(const QTextBlock &b)
    {
        const QTextFrame *root = b.document()->rootFrame();
        for (QTextBlock next = b.next(); next.isValid(); next = next.next())
            if (holdsText(next) || isCode(next.blockFormat()) || isRule(next.blockFormat()) ||
                b.document()->frameAt(next.position()) != root)
                return true;
        return false;
    }

    // Whether a block after `b` shows anything but headings (of text, outside every list and quote), which
    // leave a list the reader holds pending to the block after them.
    static bool showsPastHeadings(const QTextBlock &b)
    {
        QTextBlock next = b.next();
        for (; next.isValid(); next = next.next()) {
            const QTextBlockFormat f = next.blockFormat();
            if (f.headingLevel() == 0 || next.textList() || isCode(f) || isRule(f) || quoteLevel(f) > 0 ||
                b.document()->frameAt(next.position()) != b.document()->rootFrame())
                break;
        }
        return next.isValid() && showsAfter(next.previous());
    }

    // The last of the rules that follow `b` one after another, `b` itself where none does.
    static QTextBlock lastRuleOfRun(const QTextBlock &b)
    {
        const QTextFrame *frame = b.document()->frameAt(b.position());
        QTextBlock last = b;
        while (last.next().isValid() && isRule(last.next().blockFormat()) &&
               !isCode(last.next().blockFormat()) && b.document()->frameAt(last.next().position()) == frame)
            last = last.next();
        return last;
    }

    static bool leadsToRuleWithText(const QTextBlock &b)
    {
        // Past empty headings too, which show nothing and are written as nothing.
        const QTextFrame *root = b.document()->rootFrame();
        for (QTextBlock next = b.next(); next.isValid(); next = next.next()) {
            const QTextBlockFormat f = next.blockFormat();
            if (!isRule(f)) {
                if (holdsText(next) || next.textList() || isCode(f) || f.headingLevel() == 0 ||
                    b.document()->frameAt(next.position()) != root)
                    return false;
                continue;
            }
            if (holdsText(next))
                return true;
        }
        return false;
    }

    // A heading, paragraph, quote or code between two items of one list belongs to the item before it (Qt
    // reads no list into it): written indented under that item, so the list goes on after it instead of a new
    // one starting. What opens its lines: the items' indentation, with each quote where it opened as for
    // an item ("> - a" then ">   p"), and then the block's own quotes.
    struct Placement {
        QString prefix;
        bool inItem;
        int quotesAround = 0; // the quotes the lists it is in began inside
        size_t lists = 0;     // the open lists it goes in
    };
    Placement placement(const QTextBlock &b) const
    {
        int level = quoteLevel(b.blockFormat());
        const size_t lists = openListsGoingOn(b);
        // Qt's reader takes a rule or a table out of its quote: one in a list begun in a quote is written in
        // that quote.
        if (lists > 0 && keptByNoQuote(b))
            level = std::max(level, m_lists[lists - 1].quoteLevel);
        return {prefixIn(lists, level), lists > 0, lists > 0 ? std::min(m_lists[0].quoteLevel, level) : 0,
                lists};
    }

    static bool keptByNoQuote(const QTextBlock &b)
    {
        return isRule(b.blockFormat()) || qobject_cast<QTextTable *>(b.document()->frameAt(b.position()));
    }

    // The lines' opening for a block in the first `lists` open lists, at quote level `level`.
    QString prefixIn(size_t lists, int level) const
    {
        QString prefix;
        int written = 0;
        for (size_t i = 0; i < lists; ++i) {
            for (; written < std::min(m_lists[i].quoteLevel, level); ++written)
                prefix += u"> "_s;
            prefix += QString(m_lists[i].width, u' ');
        }
        for (; written < level; ++written)
            prefix += u"> "_s;
        return prefix;
    }

    // How many of the open lists (none of them quoted) go on past the headings, paragraphs and code that
    // follow: the one the next list item belongs to, or those it nests in that have items after it, as Qt
    // nests a list by where it began. The block goes under their items only, or a list begun after it at
    // the depth of one it closed would read as part of that one.
    size_t openListsGoingOn(const QTextBlock &b) const
    {
        // Nor can it go in a list begun in a quote it is not in, but for a rule or a table, which no quote
        // keeps.
        size_t quoted = 0;
        while (quoted < m_lists.size() &&
               (m_lists[quoted].quoteLevel <= quoteLevel(b.blockFormat()) || keptByNoQuote(b)))
            ++quoted;
        return std::min(quoted, listsGoingOn(b));
    }

    // Qt's reader gives a block it read under an item the indent of that item's list, even past the list's
    // last item (a paragraph, code or a quote continuing it): the block goes in the lists as deep as it
    // stands, or it would show at the margin once saved and opened again. Not past an item of code: the
    // reader hands the list of code on to the paragraph after it, which was never under its items.
    size_t listsGoingOn(const QTextBlock &b) const
    {
        return std::max(listsGoingOnToNextItem(b), listsStoodIn(b));
    }

    size_t listsStoodIn(const QTextBlock &b) const
    {
        const QTextBlockFormat f = b.blockFormat();
        if (b.textList() || isRule(f) || f.indent() == 0 || (!holdsText(b) && !isCode(f)) ||
            b.document()->frameAt(b.position()) != b.document()->rootFrame() ||
            std::any_of(m_lists.begin(), m_lists.end(),
                        [this](const OpenList &open) { return holdsCode(open.list); }))
            return 0;
        size_t n = 0;
        while (n < m_lists.size() && m_lists[n].indent <= f.indent())
            ++n;
        // Nor into a list with a rule holding text: written apart under its item, the block makes the list
        // loose, and in a loose list the reader no longer gives a rule the text after it.
        for (size_t i = 0; i < n; ++i)
            if (ruleWithTextAfter(m_lists[i].list) >= 0)
                return 0;
        return n;
    }

    size_t listsGoingOnToNextItem(const QTextBlock &b) const
    {
        if (m_lists.empty())
            return 0;
        if (const QTextBlock next = nextItem(b); next.isValid()) {
            if (QTextList *list = next.textList()) {
                // Kept as listItem keeps them.
                size_t n = m_lists.size();
                // An item that takes the format of code from the list before it is written in that list.
                if (n > 0 && takesCodeFrom(next, m_lists[n - 1].list))
                    return n;
                while (n > 0 && m_lists[n - 1].list != list &&
                       m_lists[n - 1].indent >= list->format().indent())
                    --n;
                // Written under an item of the next item's list, the block would make that list loose (a
                // blank line parts them), and in a loose list Qt no longer reads the paragraph after a rule
                // into the rule's block. Where the list holds such a rule, before or to come, the block goes
                // under the deepest item open, which the next item closes anyway, and that item follows it
                // with no blank line between.
                if (n > 0 && n < m_lists.size() && m_lists[n - 1].list == list && !isCode(b.blockFormat()) &&
                    ruleWithTextAfter(list) >= 0 &&
                    std::none_of(m_lists.begin() + qsizetype(n), m_lists.end(),
                                 [this](const OpenList &open) { return holdsCode(open.list); })) {
                    m_placedDeep = true;
                    // A rule holding text right after it goes in the next item's list, tight, as below.
                    if (leadsToRuleWithText(b))
                        m_ruleGoesUpTo = n;
                    return m_lists.size();
                }
                // A list that ends before the next item need not hold it: the block is better outside,
                // where Qt reads no code as an item of a list whose first item opens with code. Unless the
                // next item begins a list nested in it: outside, that list would come out less indented.
                // Not in a list of code, whose format Qt hands on to a paragraph after it, as an item.
                const bool nestsInLast = m_form.holdNested && n == m_lists.size() && n > 0 &&
                                         m_lists[n - 1].list != list && list->itemNumber(next) == 0 &&
                                         !isCode(b.blockFormat()) && !holdsCode(m_lists[n - 1].list);
                m_heldNested = m_heldNested || nestsInLast;
                while (!nestsInLast && n > 0 && m_lists[n - 1].list != list &&
                       m_lists[n - 1].list->item(m_lists[n - 1].list->count() - 1).position() <
                           next.position())
                    --n;
                return n < m_lists.size() && (placedForRuleWithText(b) || keptApartForRuleWithText(b))
                           ? m_lists.size()
                           : n;
            }
        }
        return placedForRuleWithText(b) || keptApartForRuleWithText(b) ? m_lists.size() : 0;
    }

    // The open lists shallower than the list the first item after `b` begins, where that list is none of
    // them but one as deep is open (all of them otherwise, where none is shallower, or where a paragraph
    // between ends them all).
    size_t listsBeforeNewList(const QTextBlock &b) const
    {
        const QTextBlock next = nextItem(b);
        QTextList *list = next.isValid() ? next.textList() : nullptr;
        if (!list ||
            std::any_of(m_lists.begin(), m_lists.end(),
                        [list](const OpenList &open) { return open.list == list; }) ||
            endsListsBefore(b.next(), next, holdsText(b)))
            return m_lists.size();
        const int indent = list->format().indent();
        size_t n = 0;
        while (n < m_lists.size() && m_lists[n].indent < indent)
            ++n;
        return n > 0 ? n : m_lists.size();
    }

    // Whether `b`, past rules without text, is a paragraph written outside every open list, none of which
    // has an item at `next` or later: the lists end there, and the item `next` can read as none of theirs.
    // `pastRulesWithText`: past rules holding text too, which after a rule holding text go in its item with
    // it and end no list either.
    bool endsListsBefore(QTextBlock b, const QTextBlock &next, bool pastRulesWithText) const
    {
        while (b.isValid() && b != next && isRule(b.blockFormat()) && !isCode(b.blockFormat()) &&
               (pastRulesWithText || !holdsText(b)))
            b = b.next();
        const QTextBlockFormat f = b.blockFormat();
        if (!b.isValid() || b == next || isRule(f) || b.textList() || isCode(f) || f.headingLevel() > 0 ||
            quoteLevel(f) > 0 || b.document()->frameAt(b.position()) != b.document()->rootFrame() ||
            !holdsText(b) || isCode(next.blockFormat()) || leadsToRuleWithTextPastParagraphs(b))
            return false;
        return std::all_of(m_lists.begin(), m_lists.end(), [&next](const OpenList &open) {
            return open.list->item(open.list->count() - 1).position() < next.position();
        });
    }

    // Whether the first list item after the rule `b`, with nothing between them that shows, begins a new
    // unquoted list no shallower than the outermost one open, outside every quote (or a quoted one, where
    // lists are written with their quotes inside each item, so that the list itself begins unquoted).
    bool newListAtTopAfter(const QTextBlock &b) const
    {
        const QTextFrame *root = b.document()->rootFrame();
        QTextBlock next = b.next();
        while (next.isValid() && !next.textList() && !holdsText(next) && !isRule(next.blockFormat()) &&
               !isCode(next.blockFormat()) && b.document()->frameAt(next.position()) == root)
            next = next.next();
        QTextList *list = next.isValid() ? next.textList() : nullptr;
        if (!list || isRule(next.blockFormat()) || isCode(next.blockFormat()) ||
            b.document()->frameAt(next.position()) != root || quoteLevel(b.blockFormat()) > 0 ||
            (quoteLevel(next.blockFormat()) > 0 && !m_form.quotesInItems) || m_lists.empty() ||
            m_lists.front().quoteLevel > 0 || list->format().indent() > m_lists.front().indent)
            return false;
        return std::none_of(m_lists.begin(), m_lists.end(),
                            [list](const OpenList &open) { return open.list == list; });
    }

    // Whether `b`, after the last item of the lists open, is a rule or paragraph that the reader keeps in
    // that item, each block apart, once a quote of the item ended: rules and one paragraph that lead to a
    // rule holding text, which takes its text only in an item. Written outside, the rule would lose it,
    // but where it can go in an item of its own.
    bool keptApartForRuleWithText(const QTextBlock &b) const
    {
        if (m_lists.empty() || m_placedDeep || m_last != Kind::ListItem)
            return false;
        QTextBlock paragraph = b;
        if (isRule(b.blockFormat())) {
            const int level = std::max(quoteLevel(b.blockFormat()), m_lists.back().quoteLevel);
            if (!(m_ruleLast ? m_textApart : m_lastItemQuotes > level))
                return false;
            paragraph = b.next();
            while (paragraph.isValid() && isRule(paragraph.blockFormat()) && !holdsText(paragraph))
                paragraph = paragraph.next();
            const QTextBlockFormat f = paragraph.blockFormat();
            if (!paragraph.isValid() || isRule(f) || paragraph.textList() || isCode(f) ||
                f.headingLevel() > 0 || quoteLevel(f) > 0 ||
                b.document()->frameAt(paragraph.position()) != b.document()->rootFrame() ||
                !holdsText(paragraph))
                return false;
        } else if (!m_ruleLast || !m_textApart) {
            return false;
        }
        QTextBlock rule = paragraph.next();
        while (rule.isValid() && isRule(rule.blockFormat()) && !holdsText(rule))
            rule = rule.next();
        return rule.isValid() && isRule(rule.blockFormat()) && !firstItemAfter(rule).isValid() &&
               !(readInItem(rule) && !showsPastHeadings(rule));
    }

    // Whether `b`, not kept in every list open, leads to a rule holding text, which takes its text only in an
    // item of a tight list: the block then goes under the deepest item open (a blank line makes only that
    // list loose), and the rule in the list around it, before any item that follows.
    bool placedForRuleWithText(const QTextBlock &b) const
    {
        if (m_lists.size() < 2 || isCode(b.blockFormat()) || !leadsToRuleWithTextPastParagraphs(b) ||
            std::any_of(m_lists.begin(), m_lists.end(),
                        [this](const OpenList &open) { return holdsCode(open.list); }))
            return false;
        m_placedDeep = true;
        m_ruleGoesUpTo = m_lists.size() - 1;
        return true;
    }

    // The first list item after `b`, past headings, paragraphs, quotes, code and rules (which go under the
    // item too). Blocks are asked in order: the one found serves every block before it.
    QTextBlock nextItem(const QTextBlock &b) const
    {
        const int at = b.position();
        if (m_nextItemFrom >= 0 && m_nextItemFrom <= at &&
            (!m_nextItem.isValid() || m_nextItem.position() > at))
            return m_nextItem;
        m_nextItemFrom = at;
        for (m_nextItem = b.next(); m_nextItem.isValid(); m_nextItem = m_nextItem.next())
            if (!isRule(m_nextItem.blockFormat()) && m_nextItem.textList())
                break;
        return m_nextItem;
    }

    // Whether the block right after `b`, an item, is an item of another list as deep or less.
    // After an item given the code's format by the hand-over, such a list reads one level deeper, under an
    // empty item of code, unless it takes part in the hand-over (a quoted item would take it only written
    // bare in its quote): no markdown gives both.
    static bool listAsDeepRightAfter(const QTextBlock &b)
    {
        const QTextBlock next = b.next();
        const QTextList *list = next.isValid() ? next.textList() : nullptr;
        return list && list != b.textList() && !isRule(next.blockFormat()) &&
               list->format().indent() <= b.textList()->format().indent();
    }

    // Whether `item` opens a list of its own in the format of code that Qt hands on only from the items of
    // `before`, a list as deep and of the same kind.
    bool takesCodeFrom(const QTextBlock &item, QTextList *before) const
    {
        QTextList *list = item.textList();
        return list && list != before && isCode(item.blockFormat()) && !isCodeText(item) &&
               list->itemNumber(item) == 0 && list->format().indent() == before->format().indent() &&
               isNumbered(list->format().style()) == isNumbered(before->format().style()) &&
               holdsCode(before);
    }

    // Where the last rule holding text that follows an item of `list` is (-1 where none does): right after
    // it, or past the paragraphs and deeper lists under it, after which the writer puts the rule in the list.
    // Found for every list in one pass over the document, the lists open where each rule stands kept as Qt
    // nests them: a walk from each item would go over the deeper lists under it again for every level.
    int ruleWithTextAfter(QTextList *list) const
    {
        if (!m_rulesWithTextFound) {
            m_rulesWithTextFound = true;
            const QTextFrame *root = list->document()->rootFrame();
            std::vector<std::pair<QTextList *, int>> open;
            for (QTextBlock b = list->document()->begin(); b.isValid(); b = b.next()) {
                const QTextBlockFormat f = b.blockFormat();
                if (isRule(f)) {
                    if (holdsText(b))
                        for (const auto &[around, indent] : open)
                            m_ruleWithTextAfter[around] = b.position();
                    continue;
                }
                if (isCode(f) || list->document()->frameAt(b.position()) != root)
                    open.clear();
                QTextList *item = b.textList();
                if (!item || list->document()->frameAt(b.position()) != root)
                    continue;
                const int indent = item->format().indent();
                while (!open.empty() && (open.back().second > indent ||
                                         (open.back().second == indent && open.back().first != item)))
                    open.pop_back();
                if (open.empty() || open.back().first != item)
                    open.emplace_back(item, indent);
            }
        }
        const auto known = m_ruleWithTextAfter.find(list);
        return known == m_ruleWithTextAfter.end() ? -1 : known->second;
    }

    bool holdsCode(QTextList *list) const
    {
        const auto known = m_holdsCode.find(list);
        if (known != m_holdsCode.end())
            return known->second;
        bool code = false;
        for (int i = 0; i < list->count() && !code; ++i)
            code = isCode(list->item(i).blockFormat());
        m_holdsCode.emplace(list, code);
        return code;
    }

    // Whether every run of the block is code, as the lines of a code block are.
    static bool isCodeText(const QTextBlock &b)
    {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (!MarkdownWriter::isCodeFormat(it.fragment().charFormat()))
                return false;
        return true;
    }

    // `table`: the lines of a table that opens the item, whose first cell's block Qt makes the item.
    void listItem(const QTextBlock &b, QTextList *list, const QString &quote, bool code = false,
                  const QStringList *table = nullptr)
    {
        const int indent = list->format().indent();
        const bool underLastItem =
            (m_last == Kind::Paragraph || m_last == Kind::Other) && !m_lists.empty() &&
            m_placedInLists == m_lists.size() && m_lists.size() == m_lastItemPath.size() &&
            std::equal(m_lists.begin(), m_lists.end(), m_lastItemPath.begin(),
                       [](const OpenList &open, const OpenList &item) { return open.list == item.list; });
        while (!m_lists.empty() && m_lists.back().list != list && m_lists.back().indent >= indent)
            m_lists.pop_back();
        // After a paragraph or code written in the last item of a list as deep, a list of its own would read
        // as the next items of that one: an empty heading, which shows nothing, ends it. Not where the item
        // takes the format of code from that list, which it is written in for that.
        if (const size_t depth = m_lists.size();
            m_last != Kind::ListItem && m_placedInLists > depth && depth < m_lastItemPath.size() &&
            m_lastItemPath[depth].list != list && (m_lists.empty() || m_lists.back().list != list) &&
            !takesCodeFrom(b, m_lastItemPath[depth].list)) {
            emitBlock(Kind::Other,
                      {prefixIn(depth, m_lists.empty() ? 0 : m_lists.back().quoteLevel) + u"#"_s});
        }
        // An item of a list that goes on, or nests in one, keeps the quotes that list began in.
        const int quotesAround =
            m_lists.empty() ? 0 : std::min(m_lists.front().quoteLevel, int(quote.size() / 2));
        // Nested deeper than the writer keeps, an item is written as one of the deepest list kept.
        if (m_lists.size() >= size_t(MarkdownWriter::kMaxDepth) && m_lists.back().list != list)
            m_flattened = true;
        else if (m_lists.empty() || m_lists.back().list != list)
            m_lists.push_back({list, indent, 0, delimiterOf(list), -1});
        // The quote goes where it opened: a quote inside an item of an unquoted list comes after that
        // list's indentation ("1. one" then "   > - item"), or after the item's own marker when the list
        // began outside it ("- > quoted"); a list inside a quote after the quote's mark. The list began at
        // the fewest quotes any of its items from here on has: the first may be quoted deeper ("> - > e").
        // Nor can a list nested in it have fewer quotes than it: a quoted item holding an unquoted list
        // ("- > t" then "  1. o") is written with the quote inside the item.
        const int level = int(quote.size() / 2);
        if (m_lists.back().quoteLevel < 0) {
            int opened = level;
            for (int i = std::max(0, list->itemNumber(b)); i < list->count() && opened > 0; ++i)
                opened = std::min(opened, quoteLevel(list->item(i).blockFormat()));
            for (QTextBlock next = b.next(); next.isValid() && opened > 0; next = next.next()) {
                QTextList *inner = next.textList();
                if (!inner || (inner != list && inner->format().indent() <= indent))
                    break;
                opened = std::min(opened, quoteLevel(next.blockFormat()));
            }
            // Or where the list it nests in began, its quotes inside each item ("- > c"): then a block
            // between its items outside those quotes can still go in an item.
            const int outer =
                std::min(opened, m_lists.size() > 1 ? m_lists[m_lists.size() - 2].quoteLevel : 0);
            m_quotesChosen = m_quotesChosen || outer != opened;
            m_lists.back().quoteLevel = m_form.quotesInItems ? outer : opened;
        }
        const int own = std::min(m_lists.back().quoteLevel, level);
        QString lead;
        int written = 0;
        for (size_t i = 0; i + 1 < m_lists.size(); ++i) {
            for (; written < std::min(m_lists[i].quoteLevel, own); ++written)
                lead += u"> "_s;
            lead += QString(m_lists[i].width, u' ');
        }
        for (; written < own; ++written)
            lead += u"> "_s;
        // Qt reads a task's box only before any quote ("- [x] > t" is text), and gives an item written with
        // no quote at all the quotes of the item before it in its list: a quoted task after an item quoted
        // as deep is written bare. Right under a quoted line it reads no box either: a blank line parts them.
        // So is an item that a rule holding text follows: after a quote in the item the reader would give
        // the text a block of its own.
        int innerLevel = level - own;
        bool apart = false;
        if (innerLevel > 0 && own == 0) {
            const bool boxed = b.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker;
            const int at = list->itemNumber(b);
            if ((boxed || leadsToRuleWithText(b)) && at > 0 &&
                quoteLevel(list->item(at - 1).blockFormat()) == level) {
                innerLevel = 0;
                apart = boxed && m_last == Kind::ListItem && m_lastItemQuotes > 0;
            }
        }
        // The same goes for any item before a rule holding text: quoted, the quote would end before the rule,
        // and the reader would put the rule's text in a block of its own.
        if (innerLevel > 0 && own == 0 && !apart && leadsToRuleWithText(b)) {
            const int at = list->itemNumber(b);
            if (at > 0 && quoteLevel(list->item(at - 1).blockFormat()) == level)
                innerLevel = 0;
        }
        // A blank line would make the list loose, and a rule in one of its items would lose its text: an
        // empty item, which the reader drops, parts them as well.
        const bool apartByEmptyItem = apart && holdsRuleWithText(list);
        apart = apart && !apartByEmptyItem;
        const QString inner = QString(u"> "_s).repeated(innerLevel);
        // Nor does it read a box after a quote in the item ("- [x] > t" is text): a quoted task goes in a
        // list of its own inside the quote.
        const bool task = b.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker;
        const bool quoteFirst = innerLevel > 0 && task;
        // But a quote under an item's text is read as the next item of its list, with that item's box: a
        // quoted task right after an item with the same box goes under it, in the list it belongs to.
        // So is one after rules written in that item.
        QTextBlock above = b.previous();
        while (m_ruleLast && above.isValid() && !above.textList() && isRule(above.blockFormat()))
            above = above.previous();
        if (quoteFirst && own == 0 && m_last == Kind::ListItem && m_lastItemPath.size() == m_lists.size() &&
            m_lastItemPath.back().list == list && list->itemNumber(b) > 0 &&
            above == list->item(list->itemNumber(b) - 1) && !isCode(above.blockFormat()) &&
            above.blockFormat().marker() == b.blockFormat().marker() &&
            quoteLevel(above.blockFormat()) < level) {
            const QString text =
                inlineText(b, InlineWriter::Context::Block, false, m_form.escapeAll, m_form.checked);
            if (!text.isEmpty()) {
                const QString under = lead + QString(m_lists.back().width, u' ') + inner;
                emitBlock(Kind::ListItem, prefixed(text.split(u'\n'), under, under));
                m_quotedTaskLast = true;
                m_quotedTaskLists.insert(list);
                m_handOverAt = -1;
                m_handOverIndent = 0;
                m_lastItemQuotes = int(under.count(u'>'));
                m_lastItemPath = m_lists;
                return;
            }
        }

        const bool numbered = isNumbered(list->format().style());
        QString marker = numbered ? QString::number(list->itemNumber(b) + 1) : QString();
        // A flattened item keeps its own kind of marker: another's would not read as an item at all.
        marker += m_lists.back().list == list ? m_lists.back().delimiter
                  : numbered                  ? QChar(u'.')
                                              : QChar(u'-');
        marker += u' ';
        m_lists.back().width = int(marker.size());
        switch (b.blockFormat().marker()) {
        case QTextBlockFormat::MarkerType::Unchecked:
            marker += u"[ ] "_s;
            break;
        case QTextBlockFormat::MarkerType::Checked:
            marker += u"[x] "_s;
            break;
        case QTextBlockFormat::MarkerType::NoMarker:
            break;
        }
        QStringList codeLines;
        if (code)
            codeLines = codeTextOf(b).split(kLineSeparator);
        const QString text =
            code    ? codeLines.join(u'\n')
            : table ? table->join(u'\n')
                    : inlineText(b, InlineWriter::Context::Block, false, m_form.escapeAll, m_form.checked);
        // An empty item cannot be written: Qt drops it on reading and hands its list to the block before
        // (a paragraph turns into an item), and a lone "-" under a paragraph makes that a heading.
        // An empty item that holds a list goes on its first item's line ("- - c"), as it was read.
        const QString first = quoteFirst ? lead + inner + marker : lead + marker + inner;
        if (text.isEmpty() && !task && !code) {
            m_emptyItem = EmptyItem{m_lists.size(), m_out.size(), quote, first};
            return;
        }
        QString opening = first;
        if (m_emptyItem && m_emptyItem->at == m_out.size() && m_lists.size() > m_emptyItem->depth &&
            m_emptyItem->quote == quote && first.size() > m_emptyItem->prefix.size())
            opening = m_emptyItem->prefix + first.mid(m_emptyItem->prefix.size());
        m_emptyItem.reset();
        // Code under a task's box starts at the item's text, not after the box: further in, its fence would
        // be read as indented code.
        const QString hang = QString(code && task ? m_lists.back().width : int(marker.size()), u' ');
        const QString rest = quoteFirst ? lead + inner + hang : lead + hang + inner;
        // Text that is not code in the code's block format, opening the document, comes from an empty item
        // of code before it: Qt drops that item there and hands its format to the next, when a blank line
        // parts them. Further on it keeps the empty item.
        if (!code && isCode(b.blockFormat()) && !b.previous().isValid()) {
            emitBlock(Kind::ListItem, {opening + QString(3, fenceOf(b.blockFormat())) +
                                           infoString(languageOf(b.blockFormat()), fenceOf(b.blockFormat())),
                                       rest});
            opening = first;
        }
        // Further on, a list of its own takes that format only by the same hand-over: the item is written in
        // the list of code before it (right after its last item, or a paragraph or rule under that item), and
        // an empty item of its own list after it gives it that list.
        const bool borrowed =
            !code && !table && opening == first && (m_last == Kind::ListItem || underLastItem) &&
            m_lastItemPath.size() == m_lists.size() && takesCodeFrom(b, m_lastItemPath.back().list) &&
            m_lastItemPath.back().delimiter != m_lists.back().delimiter &&
            (!listAsDeepRightAfter(b) ||
             (handOverGoesOn(b, indent) && quoteLevel(b.next().blockFormat()) == 0));
        const qsizetype delimiterAt = lead.size() + marker.indexOf(m_lists.back().delimiter);
        if (borrowed)
            opening[delimiterAt] = m_lastItemPath.back().delimiter;
        // Right after that empty item Qt reads a paragraph as the one item of a bulleted list, where an item
        // written as one would nest under a list that shows nothing. That list stays pending after it, so a
        // list nested under the item reads as nested when written after the paragraph.
        QString hung = rest;
        const bool handedOn = m_handOverAt == m_out.size() && !code && !table && !task && !numbered &&
                              inner.isEmpty() && level == 0 && list->count() == 1 && !isCode(b.blockFormat());
        // Under items around both, the paragraph goes under them, as deep as the item given its list.
        const bool besideHanded =
            m_lists.size() == m_lastItemPath.size() && indent == m_lastItemPath.back().indent &&
            std::equal(m_lists.begin(), m_lists.end() - 1, m_lastItemPath.begin(),
                       [](const OpenList &mine, const OpenList &before) { return mine.list == before.list; });
        if (handedOn && besideHanded &&
            !(b.next().isValid() && b.next().textList() &&
              b.next().textList()->format().indent() <= indent)) {
            opening = lead;
            hung = lead;
        }
        // An item alone in a list nested under the item given its list, with nothing but headings (which
        // take no list) after it that shows: written as one it would make that empty item hold a list, and
        // lose the hand-over. Written as that paragraph, an empty item of its own list after it gives it
        // that list, one level down for the list Qt leaves pending. That empty item hands its list on in
        // turn: the items after it that take part in the hand-overs are all written so, each list left open
        // making the next one level deeper.
        m_handOverPastHeadings = false;
        if (handedOn &&
            ((m_lists.size() == 2 && m_lists.front().list == m_lastItemPath.back().list &&
              m_lastItemPath.size() == 1) ||
             (m_handOverIndent > 0 && indent == m_handOverIndent + 1)) &&
            (!showsPastHeadings(b) || handOverGoesOn(b, indent) || handOverPastHeadings(b, indent) ||
             handOverPastHeadings(b, indent, true))) {
            QStringList itemLines = text.split(u'\n');
            itemLines << QString() << QString(m_lists.back().delimiter);
            emitBlock(Kind::ListItem, itemLines);
            m_handOverAt = m_out.size();
            m_handOverIndent = indent;
            m_handOverPastHeadings = showsPastHeadings(b) && !handOverGoesOn(b, indent);
            m_lastItemQuotes = 0;
            m_lastItemPath = m_lists;
            return;
        }
        // The one item of a list as deep as the one such an empty item handed on is that paragraph itself,
        // where no list after it reads deeper for the lists left open, or where the lists after it are all
        // meant to: those the run goes on with, or lists that all nest deeper.
        // A quoted one is written as a quote, where no list follows it.
        if (m_handOverAt == m_out.size() && m_handOverIndent > 0 && indent == m_handOverIndent && !code &&
            !table && !task && !numbered && level > 0 && list->count() == 1 && !isCode(b.blockFormat()) &&
            (!listOrRuleAfter(b) || onlyEmptyRuleAfter(b))) {
            const QString quoted = QString(u"> "_s).repeated(level);
            emitBlock(Kind::ListItem, prefixed(text.split(u'\n'), quoted, quoted));
            m_handOverAt = -1;
            m_handOverIndent = 0;
            m_lastItemQuotes = level;
            m_lastItemPath = m_lists;
            return;
        }
        const bool listAfter = handedOn && listOrRuleAfter(b) && !onlyEmptyRuleAfter(b);
        const bool runGoesOn = listAfter && handOverGoesOn(b, indent, true);
        const bool nestedAfter = listAfter && !runGoesOn && onlyDeeperListsAfter(b, indent);
        if (handedOn && m_handOverIndent > 0 && indent == m_handOverIndent &&
            (!listAfter || runGoesOn || nestedAfter)) {
            // A paragraph after it that hands on one level deeper goes on with the run, a blank line
            // between, or it would join this one.
            QStringList paragraph = text.split(u'\n');
            if (listAfter)
                paragraph << QString();
            emitBlock(Kind::ListItem, paragraph);
            m_handOverAt = runGoesOn ? m_out.size() : -1;
            m_handOverIndent = runGoesOn ? indent : 0;
            // The lists Qt leaves open nest every list after it under this one: those are written where
            // they begin, each read one level deeper than written.
            if (nestedAfter)
                for (OpenList &open : m_lists)
                    open.width = 0;
            m_lastItemQuotes = 0;
            m_lastItemPath = m_lists;
            return;
        }
        QStringList lines;
        if (code) {
            const QChar fenceMark = fenceOf(b.blockFormat());
            int longest = 0;
            for (const QString &line : std::as_const(codeLines))
                longest = std::max(longest, longestRun(line, fenceMark));
            const QString fence(std::max(3, longest + 1), fenceMark);
            // The reader takes no fence after a task's box on its line: the fence goes on the next.
            if (task)
                lines << QString();
            lines << fence + infoString(languageOf(b.blockFormat()), fenceOf(b.blockFormat())) << codeLines
                  << fence;
        } else {
            lines = text.split(u'\n');
            // The reader drops every blank after a task's box, a form feed too, but not one that opens
            // the next line.
            if (task && (text.startsWith(u'\f') || text.startsWith(u'\v')))
                lines.prepend(QString());
        }
        // Code that takes such a list is written as code after that empty item.
        if (code && m_handOverAt == m_out.size() && m_handOverIndent > 0 && indent == m_handOverIndent &&
            !task && !numbered && level == 0 && list->count() == 1 &&
            (!listOrRuleAfter(b) || onlyEmptyRuleAfter(b))) {
            emitBlock(Kind::ListItem, lines, true);
            m_handOverAt = -1;
            m_handOverIndent = 0;
            m_lastItemQuotes = 0;
            m_lastItemPath = m_lists;
            return;
        }
        m_keepQuotes = quotesAround;
        // An item that opens a list nested in an item of a list of code has the code's format only from
        // the same hand-over one level up: it is written as the next item of the list of code, and an empty
        // item of its own list under it (a blank line between, as an empty item cannot break into text)
        // gives it that list. The reader leaves that list pending for the next block it makes (headings
        // take none), so this is kept to an item that nothing but headings follow, or what takes part in
        // that hand-over.
        const size_t n = m_lists.size();
        if (!code && !table && !task && !borrowed && !numbered && level == 0 && inner.isEmpty() &&
            opening == first && n >= 2 && m_lists[n - 1].list == list && list->count() == 1 &&
            isCode(b.blockFormat()) && m_last == Kind::ListItem && m_lastItemPath.size() == n - 1 &&
            m_lastItemPath.back().list == m_lists[n - 2].list &&
            lastItemBefore(m_lists[n - 2].list, b).isValid() &&
            isCode(lastItemBefore(m_lists[n - 2].list, b).blockFormat()) &&
            (!showsPastHeadings(b) || handOverGoesOn(b, indent))) {
            const OpenList &parent = m_lists[n - 2];
            const QString parentLead = lead.left(lead.size() - parent.width);
            QString parentMarker = isNumbered(parent.list->format().style()) ? u"1"_s : QString();
            parentMarker += parent.delimiter + u' ';
            const QString under = parentLead + QString(parentMarker.size(), u' ');
            QStringList itemLines = prefixed(lines, parentLead + parentMarker, under);
            itemLines << QString() << under + m_lists.back().delimiter;
            emitBlock(Kind::ListItem, itemLines);
            // The list that empty item leaves pending is taken by the next block, as by the hand-over
            // further on.
            const bool goesOn = showsPastHeadings(b);
            m_handOverAt = goesOn ? m_out.size() : -1;
            m_handOverIndent = goesOn ? indent : 0;
            m_lastItemQuotes = 0;
            m_lastItemPath = m_lists;
            return;
        }
        QStringList itemLines = prefixed(lines, opening, hung);
        if (borrowed)
            itemLines << first.left(delimiterAt + 1);
        if (apartByEmptyItem)
            itemLines.prepend(first.left(delimiterAt + 1));
        emitBlock(Kind::ListItem, itemLines, code, apart);
        m_handOverAt = borrowed ? m_out.size() : -1;
        m_handOverIndent = 0;
        m_lastItemQuotes = int(opening.count(u'>'));
        m_lastItemPath = m_lists;
    }

    // The bullet Qt reads as the list's style ("-" a disc, "*" a circle, "+" a square), and for numbers
    // "."; a list that directly follows another at the same depth takes another delimiter, or the two
    // would read as one.
    QChar delimiterOf(QTextList *list) const
    {
        const QTextListFormat::Style style = list->format().style();
        QChar wanted = isNumbered(style)                      ? QChar(u'.')
                       : style == QTextListFormat::ListCircle ? QChar(u'*')
                       : style == QTextListFormat::ListSquare ? QChar(u'+')
                                                              : QChar(u'-');
        const size_t depth = m_lists.size(); // the new list is not in yet
        if (m_last == Kind::ListItem && !m_ruleLast && depth < m_lastItemPath.size() &&
            m_lastItemPath[depth].list != list && m_lastItemPath[depth].delimiter == wanted) {
            if (isNumbered(style))
                wanted = wanted == u'.' ? QChar(u')') : QChar(u'.');
            else
                wanted = wanted == u'-' ? QChar(u'*') : wanted == u'*' ? QChar(u'+') : QChar(u'-');
        }
        return wanted;
    }

    void table(QTextTable *t)
    {
        flushCode();
        if (t->rows() == 0 || t->columns() == 0) {
            m_lists.clear();
            return;
        }
        QStringList lines;
        auto rowLine = [&](int row) -> QString {
            const auto context =
                row == 0 ? InlineWriter::Context::TableHeader : InlineWriter::Context::TableCell;
            QStringList cells;
            std::vector<bool> own; // a cell that begins here, not the rest of one spanning columns
            for (int col = 0; col < t->columns(); ++col) {
                const QTextTableCell cell = t->cellAt(row, col);
                QStringList parts;
                own.push_back(cell.row() == row && cell.column() == col);
                if (own.back()) {
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (it.currentBlock().isValid()) {
                            const QString part = inlineText(it.currentBlock(), context, false,
                                                            m_form.escapeAll, m_form.checked);
                            if (!part.isEmpty())
                                parts << part;
                        }
                    }
                }
                cells << parts.join(u' ');
            }
            // Qt's reader merges two or more empty body cells into the cell with text before them, which is
            // how a cell spanning columns is written; empty cells of their own (a user cleared them) would
            // vanish into it. Each that would is written as a blank's character reference: text to the
            // reader, so the cell stays apart, though it reads back empty.
            if (row > 0) {
                bool afterText = false; // a cell with text, or one kept apart, before the run
                int run = 0;            // empty cells since then
                for (int col = 0; col < t->columns(); ++col) {
                    if (!cells[col].isEmpty()) {
                        afterText = true;
                        run = 0;
                        continue;
                    }
                    const bool nextEmpty = col + 1 < t->columns() && cells[col + 1].isEmpty();
                    if (own[col] && afterText && (run > 0 || nextEmpty)) {
                        cells[col] = u"&#32;"_s;
                        run = 0;
                        continue;
                    }
                    ++run;
                }
            }
            return u"| "_s + cells.join(u" | "_s) + u" |"_s;
        };
        lines << rowLine(0);
        QStringList delimiters;
        for (int col = 0; col < t->columns(); ++col) {
            // Qt reads "---" and ":--" alike, as left: the plain form is the one written.
            const Qt::Alignment a = markdown::columnAlignment(*t, col);
            if (a & Qt::AlignHCenter)
                delimiters << u":-:"_s;
            else if (a & Qt::AlignRight)
                delimiters << u"--:"_s;
            else
                delimiters << u"---"_s;
        }
        lines << u"| "_s + delimiters.join(u" | "_s) + u" |"_s;
        for (int row = 1; row < t->rows(); ++row)
            lines << rowLine(row);
        // A table right after an item's marker is that item ("- | A |"): Qt makes a block of its first cell
        // the item.
        const QTextTableCell corner = t->cellAt(0, 0);
        for (auto it = corner.begin(); !it.atEnd(); ++it) {
            const QTextBlock b = it.currentBlock();
            if (QTextList *list = b.isValid() ? b.textList() : nullptr) {
                listItem(b, list, QString(u"> "_s).repeated(quoteLevel(b.blockFormat())), false, &lines);
                return;
            }
        }
        const QTextBlock first = markdown::firstBlock(corner, *t);
        // Between items of one list, a table goes in the item before it, as a paragraph does.
        const Placement place = placement(first);
        m_placedDeep = false; // a line after a table could read as its row: the blank line stays
        if (!place.inItem)
            m_lists.clear();
        m_keepQuotes = place.quotesAround;
        // Right after a rule holding text, a blank line would make the list loose and the rule lose its
        // text. In an item of its own nested there, tight, the reader still makes it a table outside every
        // list, and the paragraph after it ends that item. So too right after an empty rule in an item, or
        // an item's text, in a list where a rule holds text.
        const QTextBlock before = first.previous();
        const bool afterRule = m_ruleLast && !m_textApart && before.isValid() && isRule(before.blockFormat());
        const bool afterItemText = !m_ruleLast && m_last == Kind::ListItem && before.isValid() &&
                                   before.textList() && !isRule(before.blockFormat());
        // Or a heading or paragraph that followed tightly there: a table cannot break into a paragraph, but
        // an item can.
        const bool afterTightText = !m_ruleLast && m_last == Kind::ListItem && before.isValid() &&
                                    !before.textList() && !isRule(before.blockFormat()) &&
                                    !isCode(before.blockFormat()) && quoteLevel(before.blockFormat()) == 0;
        const auto ruleWithTextAround = [&] {
            return std::any_of(m_lists.begin(), m_lists.begin() + qsizetype(place.lists),
                               [](const OpenList &open) { return holdsRuleWithText(open.list); });
        };
        if (place.inItem &&
            ((afterRule && holdsText(before)) ||
             ((afterRule || afterItemText || afterTightText) && ruleWithTextAround())) &&
            tightAfterTable(t)) {
            const QString hang = place.prefix + u"  "_s;
            emitBlock(Kind::ListItem, prefixed(lines, place.prefix + u"- "_s, hang));
            m_tableInRuleItem = true;
            return;
        }
        emitBlock(Kind::Other, prefixed(lines, place.prefix, place.prefix));
    }

    // Whether what follows the table `t` can follow it tightly: a plain paragraph, an item of a list open
    // around it, or nothing.
    bool tightAfterTable(QTextTable *t) const
    {
        QTextBlock next = t->document()->findBlock(t->lastPosition() + 1);
        while (next.isValid() && !next.textList() && !holdsText(next) && !isRule(next.blockFormat()) &&
               !isCode(next.blockFormat()))
            next = next.next();
        if (!next.isValid() || t->document()->frameAt(next.position()) != t->document()->rootFrame())
            return !next.isValid();
        const QTextBlockFormat f = next.blockFormat();
        if (isRule(f) || isCode(f) || f.headingLevel() > 0)
            return false;
        // An item opens its own quote.
        if (QTextList *list = next.textList())
            return std::any_of(m_lists.begin(), m_lists.end(),
                               [list](const OpenList &open) { return open.list == list; });
        if (quoteLevel(f) > 0 || f.intProperty(QTextFormat::BlockQuoteLevel) > 0)
            return false;
        return holdsText(next);
    }

    static QChar fenceOf(const QTextBlockFormat &f)
    {
        // A backtick fence takes no info string holding a backtick: it would read as text.
        const QString fence = f.stringProperty(QTextFormat::BlockCodeFence);
        return fence.startsWith(u'~') || languageOf(f).contains(u'`') ? QChar(u'~') : QChar(u'`');
    }
    // Qt reads a fence's info string byte by byte as Latin-1: written as those bytes again, as UTF-8, it
    // reads back the same, where written as it stands it would grow with every save ("é" → "Ã©"). One that
    // opens with the fence's mark ("~~~ ~x") is set apart from the fence, or it would lengthen it.
    static QString infoString(const QString &language, QChar fence)
    {
        // Only ASCII blanks end the reader's info string: a no-break space (0xA0) can be a byte of a
        // character of it.
        const auto blank = [](QChar c) { return QStringView(u" \t\n\r\v\f").contains(c); };
        qsizetype begin = 0;
        qsizetype end = language.size();
        while (begin < end && blank(language.at(begin)))
            ++begin;
        while (end > begin && blank(language.at(end - 1)))
            --end;
        QString simple = language.sliced(begin, end - begin);
        const bool bytes =
            std::all_of(simple.begin(), simple.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (bytes) {
            const QString decoded = QString::fromUtf8(simple.toLatin1());
            if (decoded.toUtf8() == simple.toLatin1())
                simple = decoded;
        }
        // The reader takes backslash escapes out of it: each backslash is written escaped.
        simple.replace(u"\\"_s, u"\\\\"_s);
        return simple.startsWith(fence) ? u' ' + simple : simple;
    }
    static QString languageOf(const QTextBlockFormat &f)
    {
        return f.stringProperty(QTextFormat::BlockCodeLanguage);
    }

    void flushCode()
    {
        if (m_code.lines.isEmpty())
            return;
        if (m_code.lists == 0)
            m_lists.clear();
        int longest = 0;
        for (const QString &line : std::as_const(m_code.lines))
            longest = std::max(longest, longestRun(line, m_code.fence));
        const QString fence(std::max(3, longest + 1), m_code.fence);
        QStringList lines{fence + infoString(m_code.language, m_code.fence)};
        lines += m_code.lines;
        lines << fence;
        const QString quote = m_code.quote;
        const size_t lists = m_code.lists;
        m_keepQuotes = m_code.quotesAround;
        m_code = {};
        emitBlock(Kind::Code, prefixed(lines, quote, quote));
        m_placedInLists = lists;
    }

    static QStringList prefixed(const QStringList &lines, const QString &first, const QString &rest)
    {
        QStringList out;
        for (qsizetype i = 0; i < lines.size(); ++i)
            out << (i == 0 ? first : rest) + lines.at(i);
        return out;
    }

    // A rule in an item follows it tightly, as an item would, but parts the lists around it.
    // `textApart`: the reader puts the text after it in a block of its own.
    void emitRuleInItem(const QStringList &lines, bool textApart = false)
    {
        emitBlock(Kind::ListItem, lines);
        m_ruleLast = true;
        m_textApart = textApart;
    }

    // `verbatim`: lines of code, whose blanks at the end are text. `apart`: a blank line even between items.
    void emitBlock(Kind kind, const QStringList &lines, bool verbatim = false, bool apart = false)
    {
        m_ruleLast = false;
        m_quotedTaskLast = false;
        m_tableInRuleItem = false;
        m_placedInLists = 0;
        // A blank line between blocks in a list begun in a quote keeps the quote open, or the list ends.
        const bool tight =
            kind == Kind::ListItem && !apart && (m_last == Kind::ListItem || m_itemFollowsTight);
        if (!m_out.isEmpty())
            m_out += tight ? u"\n"_s : u"\n"_s + QString(u"> "_s).repeated(m_keepQuotes).trimmed() + u'\n';
        m_itemFollowsTight = std::exchange(m_placedDeep, false);
        m_keepQuotes = 0;
        QStringList trimmed;
        for (const QString &line : lines) {
            qsizetype end = line.size();
            if (kind != Kind::Code && !verbatim)
                while (end > 0 && line.at(end - 1) == u' ')
                    --end;
            trimmed << line.left(end);
        }
        m_out += trimmed.join(u'\n');
        m_last = kind;
    }

    struct OpenList {
        QTextList *list;
        int indent;
        int width;
        QChar delimiter;
        int quoteLevel; // where it began
    };
    struct CodeRun {
        QString quote;
        QChar fence = u'`';
        QString language;
        QStringList lines;
        size_t lists = 0; // the open lists it goes in
        int quotesAround = 0;
    };

    Form m_form;
    mutable QTextBlock m_nextItem;
    mutable int m_nextItemFrom = -1; // where the search for `m_nextItem` began
    mutable std::unordered_map<QTextList *, bool> m_holdsCode;
    mutable std::unordered_map<QTextList *, int> m_ruleWithTextAfter;
    mutable bool m_rulesWithTextFound = false;
    bool m_tableInRuleItem =
        false; // a table was just written in an item of its own after a rule holding text
    mutable bool m_placedDeep = false; // the block being written goes under the deepest item for the next one
    bool m_itemFollowsTight = false;   // so the next item follows the block written last with no blank line
    bool m_ruleLast = false;           // the block written last is a rule in an item
    bool m_quotedTaskLast = false;     // or a quoted task written under the item before it
    bool m_textApart = false;          // and the reader puts the text after it in a block of its own
    // Lists holding a quoted task written under an item: it reads as one only while the list stays tight.
    std::unordered_set<const QTextList *> m_quotedTaskLists;
    // The block written last is a paragraph, rule or code in items of this many lists.
    size_t m_placedInLists = 0;
    // The rule after the block placed deep goes in the first lists open, this many (0: where it stands).
    mutable size_t m_ruleGoesUpTo = 0;
    int m_rulesWrittenTo = -1; // where the last rule written with one before it stands
    bool m_flattened = false;
    mutable bool m_heldNested = false;
    bool m_quotesChosen = false;
    QString m_out;
    int m_keepQuotes = 0; // for the next block
    Kind m_last = Kind::None;
    std::vector<OpenList> m_lists;
    std::vector<OpenList> m_lastItemPath; // the lists around the item written last
    int m_lastItemQuotes = 0;             // the quotes its line opens with
    struct EmptyItem {
        size_t depth;
        qsizetype at; // the length of the text when it was met: it counts only for the very next block
        QString quote;
        QString prefix;
    };
    std::optional<EmptyItem> m_emptyItem;
    qsizetype m_handOverAt = -1; // the length of the text after an item given its list by an empty item
    int m_handOverIndent = 0;    // the depth, in Qt's indents, of the list the last such empty item handed on
    bool m_handOverPastHeadings = false; // that list goes on past the headings after it
    CodeRun m_code;
};

// `text` read as the editor would read it, to be compared and thrown away: with no undo history, which
// Qt would otherwise record for every piece of text it adds.
std::unique_ptr<QTextDocument> readBack(const QString &text)
{
    auto read = std::make_unique<QTextDocument>();
    read->setUndoRedoEnabled(false);
    readMarkdown(*read, text);
    return read;
}

// How far Qt indents each block's list, which the description leaves out: a list read back less indented
// shows, though it nests alike.
std::vector<int> listIndents(const QTextDocument &document)
{
    std::vector<int> out;
    out.reserve(size_t(document.blockCount()));
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextList *list = b.textList();
        out.push_back(list ? list->format().indent() : 0);
    }
    return out;
}

// The first form of `document` that reads back into what it shows (`shown`), with its lists as far
// indented if any form keeps them so, read into `back`; the plain form when none reads back. Each block's
// text is already the first of its forms that reads back alone, but where the blocks stand to each other
// can still be read otherwise. `same`: whether `back` shows what `document` does, as told when it was read.
QString written(const QTextDocument &document, const QString &shown, std::unique_ptr<QTextDocument> &back,
                bool &same)
{
    // Each way to place blocks, and then each again with every punctuation character escaped.
    static constexpr DocumentWriter::Form forms[] = {{true, false, false}, {false, false, false},
                                                     {true, true, false},  {true, false, true},
                                                     {false, false, true}, {true, true, true}};
    const std::vector<int> indents = listIndents(document);
    struct Tried {
        QString text;
        std::unique_ptr<QTextDocument> read;
        bool same;
    };
    std::vector<Tried> tried;
    bool held = false;
    bool quotes = false;
    for (const DocumentWriter::Form &form : forms) {
        // Escapes change no block: they are worth trying only when no form reads back. A form whose choice
        // came up nowhere would write the same text again.
        if ((form.escapeAll &&
             std::any_of(tried.begin(), tried.end(), [](const Tried &t) { return t.same; })) ||
            (!form.holdNested && !held) || (form.quotesInItems && !quotes))
            continue;
        DocumentWriter writer(form);
        QString text = writer.write(document);
        held = held || writer.heldNested();
        quotes = quotes || writer.quotesChosen();
        if (std::any_of(tried.begin(), tried.end(), [&](const Tried &t) { return t.text == text; }))
            continue;
        auto read = readBack(text);
        const bool shows = markdown::describe(*read) == shown;
        if (shows && listIndents(*read) == indents) {
            back = std::move(read);
            same = true;
            return text;
        }
        tried.push_back({std::move(text), std::move(read), shows});
    }
    auto chosen = std::find_if(tried.begin(), tried.end(), [](const Tried &t) { return t.same; });
    if (chosen == tried.end())
        chosen = tried.begin();
    back = std::move(chosen->read);
    same = chosen->same;
    return std::move(chosen->text);
}

} // namespace

// The writer follows details of the document that the reader settles its own way (how far a list is
// indented, which list a block falls in): its text may read back the same and still be written otherwise
// from what it reads into, so that a section saved twice would change. The text kept is one that writes
// itself again from its own reading, as long as that still reads back the same.
//
// Most text reads back as written: it is written once in the plain form, read back once and kept when it
// shows the same and writes itself again. Only otherwise is every block checked alone and every form
// tried, each read back in turn.
QString MarkdownWriter::write(const QTextDocument &document, bool *readsBack)
{
    // Whether the text's reading shows as the document does, every block as deep; told only when asked.
    const auto tell = [&](const QTextDocument *read) {
        if (readsBack)
            *readsBack = read && markdown::describeDepths(*read) == markdown::describeDepths(document);
    };
    DocumentWriter::Form plain;
    plain.checked = false;
    DocumentWriter first(plain);
    QString text = first.write(document);
    // Nesting that was flattened cannot read back the same, whatever the form: no form is tried.
    if (first.flattened()) {
        tell(nullptr);
        return text;
    }
    const QString shown = markdown::describe(document);
    {
        const auto read = readBack(text);
        if (markdown::describe(*read) == shown && listIndents(*read) == listIndents(document) &&
            DocumentWriter(plain).write(*read) == text) {
            tell(read.get());
            return text;
        }
    }
    // Each text is described once, when it is read back: `same` tells what that showed.
    std::unique_ptr<QTextDocument> back;
    bool same = false;
    text = written(document, shown, back, same);
    if (!same) {
        tell(nullptr);
        return text;
    }
    for (int round = 0; round < 4; ++round) {
        std::unique_ptr<QTextDocument> next;
        QString again = written(*back, shown, next, same);
        if (again == text || !same)
            break;
        text = std::move(again);
        back = std::move(next);
    }
    tell(back.get());
    return text;
}

QString MarkdownWriter::readAsSaved(QTextDocument &document, const QString &markdown)
{
    QString text = markdown;
    // The written text's own reading can stand otherwise again once written: a few rounds settle it.
    for (int round = 0;; ++round) {
        readMarkdown(document, text);
        bool readsBack = false;
        QString written = write(document, &readsBack);
        if (readsBack || written == text || round == 3)
            return text;
        text = std::move(written);
    }
}

bool MarkdownWriter::isCodeFormat(const QTextCharFormat &format)
{
    // Asked of every fragment several times over: the families' list is built only where a format has one.
    return format.fontFixedPitch() || (format.hasProperty(QTextFormat::FontFamilies) &&
                                       format.fontFamilies().toStringList().contains(u"monospace"_s));
}

} // namespace vesparo
