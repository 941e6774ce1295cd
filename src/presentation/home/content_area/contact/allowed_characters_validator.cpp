/*
 * Filters text down to the digits 0 to 9 plus a set of extra characters given by the caller, with
 * one shared test behind both the in-place edit and the cleaned copy.
 */
#include "presentation/home/content_area/contact/allowed_characters_validator.h"

namespace vesparo {

AllowedCharactersValidator::AllowedCharactersValidator(QString extra, QObject *parent)
    : QValidator(parent)
    , m_extra(std::move(extra))
{}

bool AllowedCharactersValidator::allows(QChar c) const
{
    return (c >= u'0' && c <= u'9') || m_extra.contains(c);
}

QString AllowedCharactersValidator::strip(const QString &text) const
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (allows(c))
            kept.append(c);
    }
    return kept;
}

QValidator::State AllowedCharactersValidator::validate(QString &input, int &pos) const
{
    int removedBeforeCursor = 0;
    QString kept;
    kept.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (allows(input.at(i)))
            kept.append(input.at(i));
        else if (i < pos)
            ++removedBeforeCursor;
    }
    input = kept;
    // With "1a2" and the cursor at 2, the dropped letter lay before the cursor, so the text
    // becomes "12" and the cursor moves to 1, still ahead of the 2.
    pos = std::max(0, pos - removedBeforeCursor);
    return Acceptable;
}

} // namespace vesparo
