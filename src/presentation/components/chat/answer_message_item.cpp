/*
 * Lays out, paints and hit-tests one answer whose text appears tick by tick. `step()` only
 * advances the reveal; the markdown changes in `sync()`, so several chunks or ticks can share one
 * layout. Painting and hit testing take the button areas from the same helpers, which build on the
 * markdown's height at the width last given to `heightForWidth()`.
 */
#include "presentation/components/chat/answer_message_item.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kRowGap = 16;
} // namespace

AnswerMessageItem::AnswerMessageItem()
{
    m_markdown.setFont(kMyLightTheme.bodyMedium());
    m_markdown.setColor(kMyLightTheme.color(kMyLightTheme.text));
}

void AnswerMessageItem::setMessage(const QString &message, bool isStreaming)
{
    // A negative width means the item was never measured; until then even an unchanged message is
    // set and synced at once.
    if (message == m_reveal.target() && isStreaming == m_streaming && m_width >= 0)
        return;
    m_streaming = isStreaming;
    m_reveal.setTarget(message, isStreaming);
    m_pendingMs = 0;
    // While it streams, the painted text follows at the list's next frame: chunks may come faster.
    if (isStreaming && m_width >= 0)
        m_syncPending = true;
    else
        sync();
}

void AnswerMessageItem::setOptions(Options options) { m_options = options; }

void AnswerMessageItem::sync()
{
    m_syncPending = false;
    // Kept with the text so that `isRevealStale()` notices when later ticks have moved the reveal
    // past what is painted.
    m_syncedCount = m_reveal.shownCount();
    m_markdown.setText(m_reveal.shownText(), m_streaming);
}

int AnswerMessageItem::actionsHeight() const { return m_options.showActions ? kActionSize + 6 : 0; }

int AnswerMessageItem::heightForWidth(int width)
{
    m_width = width;
    m_markdown.setTextWidth(width);
    // For a text 100.2 high with actions: 101 + 34 + 16 = 151. The buttons then start at 107, 6
    // below the rounded text.
    return int(std::ceil(m_markdown.height())) + actionsHeight() + kRowGap;
}

QRect AnswerMessageItem::copyRect(const QRect &rect) const
{
    return {rect.left(), rect.top() + int(std::ceil(m_markdown.height())) + 6, kActionSize, kActionSize};
}

QRect AnswerMessageItem::addRect(const QRect &rect) const
{
    return copyRect(rect).translated(kActionSize + kActionGap, 0);
}

void AnswerMessageItem::paint(QPainter &painter, const QRect &rect, const QRect &clip)
{
    m_markdown.paint(painter, rect.topLeft(), clip);
    if (!m_options.showActions)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const auto button = [&](const QRect &area, QStringView icon, bool enabled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMyLightTheme.color(kMyLightTheme.lightGrey));
        painter.drawRoundedRect(area, 6, 6);
        paintMaterialIcon(
            painter, QRectF(area).adjusted(6, 6, -6, -6), icon,
            kMyLightTheme.color(enabled ? kMyLightTheme.secondaryText : kMyLightTheme.disabledGrey));
    };
    button(copyRect(rect), u"content_copy", true);
    if (m_options.offerAddToNewSection)
        button(addRect(rect), u"playlist_add", m_options.addToNewSectionEnabled);
}

ChatMessageItem::HitResult AnswerMessageItem::hitAt(const QRect &rect, QPoint position)
{
    if (m_options.showActions) {
        if (copyRect(rect).contains(position))
            return {Hit::Copy, {}, u"Copy Answer"_s};
        // A disabled button still answers with its tooltip but with `Hit::None`, so a click on it
        // does nothing and no link is looked up there.
        if (m_options.offerAddToNewSection && addRect(rect).contains(position))
            return {m_options.addToNewSectionEnabled ? Hit::AddToNewSection : Hit::None,
                    {},
                    m_options.addToNewSectionEnabled ? u"Add To New Section"_s : u"Read Access Only"_s};
    }
    return linkHit(m_markdown.anchorAt(position - rect.topLeft()));
}

bool AnswerMessageItem::step(int elapsedMs)
{
    if (!m_reveal.isRunning())
        return false;
    m_pendingMs += elapsedMs;
    bool changed = false;
    // Whole ticks are used up and the rest is carried over: two and a half ticks of time run two
    // and leave half for the next call.
    while (m_pendingMs >= TypewriterReveal::kTickMs && m_reveal.isRunning()) {
        m_pendingMs -= TypewriterReveal::kTickMs;
        // `tick()` stands first because `||` would skip it once `changed` is true.
        changed = m_reveal.tick() || changed;
    }
    return changed;
}

} // namespace vesparo
