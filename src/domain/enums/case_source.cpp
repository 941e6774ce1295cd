/*
 * Gives the qualified text of a case source, type name included.
 */
#include "domain/enums/case_source.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString toString(CaseSource source)
{
    return source == CaseSource::self ? u"CaseSource.self"_s : u"CaseSource.others"_s;
}

} // namespace vesparo
