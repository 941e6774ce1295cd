#pragma once

#include <QString>

namespace vesparo {

// Who owns a listed case: the signed-in user (`self`) or anybody else.
enum class CaseSource { self, others };

// "CaseSource.self"
QString toString(CaseSource source);

} // namespace vesparo
