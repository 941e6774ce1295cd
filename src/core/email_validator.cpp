#include "core/email_validator.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vesparo {

bool EmailValidator::isValidEmail(QStringView text)
{
    // Local part: dot-separated runs free of specials and whitespace, or a quoted text on one line.
    // Domain: a bracketed four-group numeric literal, or ASCII labels ending in two or more letters.
    // Anchored at both ends of the text: "$" alone would also accept a trailing line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            uR"((([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|("[^\n\r\x{2028}\x{2029}]+"))@)"
            uR"(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})))"_s),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

} // namespace vesparo
