/*
 * Holds the followed exports in order of creation and answers the list view's questions about
 * them, role by role. setDownloads sorts what it is given and then either announces changed data
 * or resets the model, while data reads the shared entries at the moment of the call.
 */
#include "presentation/report_download/report_download_list_model.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

ReportDownloadListModel::ReportDownloadListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

ReportDownloadListModel::~ReportDownloadListModel() = default;

void ReportDownloadListModel::setDownloads(QList<std::shared_ptr<ReportDownloadEntity>> downloads)
{
    // The sort is stable, so entries created at the same time keep their incoming order. The
    // entries must not be null, since the comparison reads them.
    std::stable_sort(downloads.begin(), downloads.end(),
                     [](const auto &a, const auto &b) { return a->createdTime < b->createdTime; });
    // Shared pointers compare by address, so equal lists hold the same objects. Avoiding the reset
    // then lets the view keep its selection and scroll position.
    if (downloads == m_rows) {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(downloads);
    endResetModel();
}

int ReportDownloadListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ReportDownloadListModel::data(const QModelIndex &index, int role) const
{
    // A row out of range, such as the -1 of an invalid index, gives a null pointer here and an
    // empty answer.
    const auto entry = m_rows.value(index.row());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return QString(u'(' + entry->downloadType + u") "_s + entry->name);
    case ReadyRole:
        return entry->isReady();
    case ProgressRole:
        return entry->progress();
    case PercentRole:
        return QString(QString::number(static_cast<int>(entry->progress() * 100)) + u'%');
    case DownloadUrlRole:
        return entry->downloadUrl;
    default:
        return {};
    }
}

} // namespace vesparo
