/*
 * Holds the upload rows sorted by creation time and serves them to the view by role. Each new list
 * replaces the stored one as a whole; comparing the upload ids decides whether the view is told of
 * a reset or only of changed data.
 */
#include "presentation/file_upload/file_upload_list_model.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

FileUploadListModel::FileUploadListModel(std::function<QString(const std::exception_ptr &)> errorText,
                                         QObject *parent)
    : QAbstractListModel(parent)
    , m_errorText(std::move(errorText))
{}

FileUploadListModel::~FileUploadListModel() = default;

QString FileUploadListModel::percentText(double progress)
{
    // Rows keep progress within [0, 1]; a stray value must still not reach the integer conversion.
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // The cast cuts off the fraction, so 0.999 still reads 99%.
    return QString::number(int(clamped * 100)) + u'%';
}

void FileUploadListModel::setUploads(QList<FileUploadEntity> uploads)
{
    // The sort is stable, so uploads with equal times keep the order they came in and do not swap
    // places between updates.
    std::stable_sort(
        uploads.begin(), uploads.end(),
        [](const FileUploadEntity &a, const FileUploadEntity &b) { return a.createdTime < b.createdTime; });
    // The sizes are compared first because std::equal reads as many items from m_rows as uploads
    // holds. Going from A, B to A, B with new progress counts as the same rows; adding C, or
    // removing A, leads to a reset.
    const bool sameRows = uploads.size() == m_rows.size() &&
                          std::equal(uploads.cbegin(), uploads.cend(), m_rows.cbegin(),
                                     [](const auto &a, const auto &b) { return a.uploadId == b.uploadId; });
    if (!sameRows) {
        beginResetModel();
        m_rows = std::move(uploads);
        endResetModel();
        return;
    }
    m_rows = std::move(uploads);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int FileUploadListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FileUploadListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const FileUploadEntity &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.filename;
    case StatusRole:
        return int(row.status);
    case ProgressRole:
        return row.progress;
    // Depends on the stored error, not on the status. Without a translating function only the
    // fixed lead is shown.
    case ErrorTextRole:
        return row.error ? u"Upload Failed - "_s + (m_errorText ? m_errorText(row.error) : QString())
                         : QString();
    case DelayTextRole:
        return row.delayedSec != 0
                   ? u"Your files will show up in "_s + QString::number(row.delayedSec) + u" seconds."_s
                   : QString();
    default:
        return {};
    }
}

} // namespace vesparo
