#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vesparo::local {

struct FolderRecord {
    QString id;
    QString name;
    QString ownerId;
    QString parentId; // a folder id, a case id at a case's root, the owner's id at the user's own root
    QString caseId;   // empty in a user's own tree
    QDateTime created;
    QDateTime updated;
    // In a user's own tree, "read" or "none" narrows the owner's access to this folder and all below it.
    QString permission;
};

struct FileRecord {
    QString id;
    QString name;
    QString ownerId;
    QString parentId;
    QString caseId;
    QStringList labels;
    qint64 size = 0;
    QString status = QStringLiteral("ready");
    qint64 pages = 1;
    qint64 tokens = 0;
    QString rawText;
    QDateTime created;
    QDateTime updated;
    // An uploaded file's bytes, its parts in order (shared with the upload, not copied); empty for files
    // that came with a seed.
    QList<QByteArray> content;
};

// One part as the object storage keeps it.
struct StoredPart {
    QByteArray bytes;
    QString etag; // the hex MD5 of the bytes, unquoted
};

// A multipart upload between its start and its completion into a file.
struct UploadRecord {
    QString id;
    QString userId;
    QString filename;
    QString path;
    QMap<qint64, StoredPart> parts; // by part number; a part put again replaces the earlier one
};

// The documents' share of the service's data: both trees (the cases' and each user's own) and the uploads.
struct DocumentData {
    QList<FolderRecord> folders;
    QList<FileRecord> files;
    QList<UploadRecord> uploads;
    // Batch download tokens: the names of the files each one packs.
    QHash<QString, QStringList> batchDownloads;
};

} // namespace vesparo::local
