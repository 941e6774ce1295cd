#pragma once

#include "store/service_data.h"

#include <QJsonObject>

namespace vesparo::local::wire {

QJsonObject folder(const FolderRecord &folder, const QString &permission);
// A plain folder entry of the user's tree: the user's own folder and the cases folder.
QJsonObject treeFolder(const QString &id, const QString &name, const QString &ownerId,
                       const QString &parentId, const QString &permission);
QJsonObject file(const FileRecord &file, const QString &permission, const QString &rootUrl);

} // namespace vesparo::local::wire
