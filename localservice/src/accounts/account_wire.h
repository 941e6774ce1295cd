#pragma once

#include "store/service_data.h"

#include <QJsonObject>

namespace vesparo::local::wire {

QJsonObject settings(const UserRecord &user);
QJsonObject profile(const QJsonObject &fields); // the 17 keys of a sign-up profile, unset ones null

} // namespace vesparo::local::wire
