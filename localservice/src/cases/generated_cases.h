#pragma once

#include <QJsonObject>

namespace vesparo::local {

// Cases made up for the demo user, added to a seed in the seed file's shape (see seed_loader.h): in turn
// one the user owns, one another user shared with the user personally and one the user holds through
// the group "Medical Reviewers", the shared ones cycling through every access level of every feature.
// Names, creation and update dates vary; the same count always gives the same cases.
void addGeneratedCases(QJsonObject &seed, int count);

} // namespace vesparo::local
