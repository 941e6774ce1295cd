#include "presentation/components/wrapping_label.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr QChar kBreak(0x200B); // zero width space: a place to break the line, drawn as nothing
} // namespace

WrappingLabel::WrappingLabel(const QString &text, int breakWiderThan, QWidget *parent)
    : QLabel(parent)
    , m_breakWiderThan(breakWiderThan)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setPlainText(text);
}

WrappingLabel::~WrappingLabel() = default;

void WrappingLabel::setPlainText(const QString &text)
{
    m_text = text;
    layOut();
}

void WrappingLabel::layOut()
{
    const QFontMetrics fm(font());
    QString shown;
    std::vector<bool> added;
    shown.reserve(m_text.size());
    auto addWord = [&](QStringView word) {
        if (word.isEmpty())
            return;
        if (fm.horizontalAdvance(word.toString()) <= m_breakWiderThan) {
            shown += word;
            added.insert(added.end(), word.size(), false);
            return;
        }
        // Between characters as a reader sees them, never inside one (a surrogate pair, an accent).
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word.data(), int(word.size()));
        qsizetype from = 0;
        for (qsizetype to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
            if (from > 0) {
                shown += kBreak;
                added.push_back(true);
            }
            shown += word.mid(from, to - from);
            added.insert(added.end(), to - from, false);
            from = to;
        }
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i <= m_text.size(); ++i) {
        if (i < m_text.size() && !m_text.at(i).isSpace())
            continue;
        addWord(QStringView(m_text).mid(start, i - start));
        if (i < m_text.size()) {
            shown += m_text.at(i);
            added.push_back(false);
        }
        start = i + 1;
    }
    m_added = std::move(added);
    m_laying = true;
    setText(shown);
    m_laying = false;
}

QString WrappingLabel::selectedPlainText() const
{
    // Positions in a plain text's document are positions in the text.
    const QString shown = text();
    const qsizetype from = selectionStart();
    if (from < 0)
        return {};
    const qsizetype to = std::min<qsizetype>(shown.size(), from + selectedText().size());
    QString plain;
    for (qsizetype i = from; i < to; ++i) {
        if (!m_added[size_t(i)])
            plain += shown.at(i);
    }
    return plain;
}

void WrappingLabel::copySelection() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedPlainText());
}

void WrappingLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Where a word must break depends on the font it is drawn in.
    if (event->type() == QEvent::FontChange && !m_laying)
        layOut();
}

void WrappingLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (std::find(m_added.begin(), m_added.end(), true) == m_added.end()) {
        QLabel::contextMenuEvent(event);
        return;
    }
    // QLabel's own menu would copy the breaks along with the text.
    QMenu menu(this);
    menu.addAction(tr("&Copy"), this, &WrappingLabel::copySelection)->setEnabled(hasSelectedText());
    menu.addAction(tr("Select All"), this, [this] { setSelection(0, int(text().size())); });
    menu.exec(event->globalPos());
}

void WrappingLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // The selection goes to the system's selection clipboard (X11) as it is made: without the breaks.
    auto *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && hasSelectedText() &&
        std::find(m_added.begin(), m_added.end(), true) != m_added.end())
        clipboard->setText(selectedPlainText(), QClipboard::Selection);
}

} // namespace vesparo
