#pragma once

#include "domain/entities/documents/document_entity.h"

#include <QList>
#include <QString>

// What the documents holders tell the user when a write meets a copy on the service that someone else
// changed or deleted since the user's.
namespace vesparo::stale_write_texts {

// What another person changed of `stored` since `base`, as words (empty: nothing the user would miss).
// Only what the user sees counts: the name, the labels and the folder.
QString changesOf(const DocumentEntity &base, const DocumentEntity &stored);

QString fileChanged(const QString &name, const QString &changes);
QString folderChanged(const QList<QString> &added, const QList<QString> &changed);
QString selectionChanged(const QList<QString> &names);

QString fileGone(const QString &name);
QString folderGone();
// `labelsSaved`: the labels of the other files were stored.
QString labelFilesGone(const QList<QString> &names, bool labelsSaved);
// `deleting`: the selection was about to be deleted, else downloaded.
QString selectionGone(const QList<QString> &names, bool deleting);

} // namespace vesparo::stale_write_texts
