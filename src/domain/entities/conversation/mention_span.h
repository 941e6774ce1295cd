#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace vesparo {

// The blue of a mention in the chat input.
inline constexpr QRgb kMentionColor = 0xFF2196F3;

// A painted mention over the input text: [start, end) in UTF-16 units, `text` being "@" and the label.
// Spans do not move with edits: one whose text no longer stands at its offsets is dropped.
struct MentionSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    QColor color = QColor::fromRgba(kMentionColor);

    bool operator==(const MentionSpan &other) const
    {
        return start == other.start && end == other.end && text == other.text;
    }
    QString toString() const
    {
        return QStringLiteral("MentionSpan{start: %1, end: %2, text: %3, color: %4}")
            .arg(start)
            .arg(end)
            .arg(text, color.name(QColor::HexArgb));
    }
};

inline size_t qHash(const MentionSpan &span, size_t seed = 0)
{
    return qHashMulti(seed, span.start, span.end, span.text);
}

// A mention placed in the chat input, with the data it carries to the service.
struct MentionData {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    QJsonObject data;
    QColor color = QColor::fromRgba(kMentionColor);

    bool operator==(const MentionData &) const = default;
};

} // namespace vesparo
