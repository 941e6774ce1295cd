/*
 * Declares the functions that turn a team and a member into JSON objects.
 */
#pragma once

#include "store/service_data.h"

#include <QJsonObject>

namespace vesparo::local::wire {

QJsonObject team(const QString &id, const QString &name, const QString &role);
QJsonObject member(const MemberRecord &member, const QString &name);

} // namespace vesparo::local::wire
