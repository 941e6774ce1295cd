#pragma once

#include "core/json.h"
#include "domain/entities/documents/document_fields.h"

#include <QList>

#include <utility>

namespace vesparo {

struct FileResponse;

// A file of a tree: its labels (held in label order), processing status, page images and download
// address. Immutable once made.
struct FileEntity : DocumentFields {
    // Ascending, case ignored (code units, not the locale): the first label is the one the label sort
    // uses.
    QList<QString> labels;
    // Page n is fetched from `proxy` + "/?page=" + n.
    QString proxy;
    QString rawText;
    qint64 size = 0;
    // Where the uploaded file itself is downloaded from.
    QString sourceFile;
    // "queue", "ready", "failed" or "protected"; compared exactly.
    QString status;
    qint64 tokens = 0;
    qint64 numOfPages = 0;
    QString fileToken;

    // As `FolderEntity::fromResponse`; the labels are copied and put in label order.
    static FileEntity fromResponse(const FileResponse &response);
    // Sorts labels ascending by their lower-cased texts; equal ones keep their order.
    static void sortLabels(QList<QString> &labels);

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const FileEntity &) const = default;
};

// Folder path to its files, in the order the folders were first met (the service's order).
using MentionFiles = QList<std::pair<QString, QList<FileEntity>>>;

} // namespace vesparo
