#pragma once

#include <QStringView>

namespace vesparo {

// The client's one e-mail address check. The whole text must be the address: surrounding blanks fail.
struct EmailValidator final {
    static bool isValidEmail(QStringView text);
};

inline bool isValidEmail(QStringView text) { return EmailValidator::isValidEmail(text); }

} // namespace vesparo
