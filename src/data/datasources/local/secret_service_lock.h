#pragma once

#include <qcoro/qcorotask.h>

namespace vesparo {

// Whether the Secret Service (D-Bus) holds its default collection, where the keychain files our entries,
// locked. The keychain cannot tell: through it, a locked collection whose unlock prompt is declined reads
// as "not found" and deletes as done. False when there is no Secret Service or it does not answer; asking
// never prompts.
QCoro::Task<bool> isSecretServiceLocked();

} // namespace vesparo
