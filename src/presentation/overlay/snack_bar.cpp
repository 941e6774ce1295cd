/*
 * Shows a message as a word-wrapped label inside a frame that lets mouse events through, and
 * exposes the style as dynamic properties that style sheet selectors can match. The size is
 * computed only in `place`, so it has to be called again whenever the window or its size changes.
 */
#include "presentation/overlay/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kMinWidth = 344;
constexpr int kMaxWidth = 672;
constexpr int kMargin = 16;
} // namespace

SnackBar::SnackBar(const QString &text, SnackBarStyle style, QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(text, this))
    , m_style(style)
{
    setObjectName(u"SnackBar"_s);
    setProperty("variant", u"snackBar"_s);
    setProperty("error", style == SnackBarStyle::Error);
    setProperty("warning", style == SnackBarStyle::Warning);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_label->setProperty("variant", u"snackBarText"_s);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);
}

QString SnackBar::text() const { return m_label->text(); }

void SnackBar::place(const QSize &windowSize)
{
    const int room = std::max(0, windowSize.width() - 2 * kMargin);
    const int textWidth = m_label->fontMetrics().horizontalAdvance(m_label->text()) + 32 + 2;
    // The room is applied last, so it beats the minimum: a 300 wide window leaves 268 and the bar
    // becomes 268, while a short text in a 1000 wide window gets 344.
    const int w = std::min(room, std::clamp(textWidth, kMinWidth, kMaxWidth));
    const int h = heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height();
    setGeometry((windowSize.width() - w) / 2, windowSize.height() - kMargin - h, w, h);
}

} // namespace vesparo
