/*
 * Both checks use the trimmed text, so spaces alone count as blank and " Intro " clashes with
 * "Intro", while "intro" does not.
 */
#include "presentation/home/content_area/report_detail/new_section_header.h"

using namespace Qt::StringLiterals;

namespace vesparo {

std::optional<QString> validateNewSectionHeader(const QString &text, const QList<QString> &existingHeaders)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return u"Required"_s;
    if (existingHeaders.contains(trimmed))
        return u"Header exists, please try a different header."_s;
    return std::nullopt;
}

} // namespace vesparo
