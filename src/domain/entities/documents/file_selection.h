#pragma once

#include "core/json.h"

#include <QString>

namespace vesparo {

struct FileEntity;

// A file chosen as a research source, ticked or mentioned in the chat input.
struct FileSelection {
    QString id;
    QString name;
    bool selectedByMention = false;

    static FileSelection fromFileEntity(const FileEntity &file, bool selectedByMention = false);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const FileSelection &) const = default;
};

} // namespace vesparo
