/*
 * Filters reports by name without copying them: m_shown holds positions in m_all, and reportAt()
 * maps a row through both. A new list or search text runs refilter() inside a model reset, since
 * the old positions may no longer fit. Two free functions turn a status into text and test whether
 * a report can be opened.
 */
#include "presentation/home/content_area/reports/report_list/report_list_model.h"

using namespace Qt::StringLiterals;

namespace vesparo {

ReportListModel::ReportListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

ReportListModel::~ReportListModel() = default;

void ReportListModel::setReports(QList<ReportEntity> reports)
{
    // An equal list causes no reset, so the view keeps its scroll position and selection.
    if (reports == m_all)
        return;
    beginResetModel();
    m_all = std::move(reports);
    refilter();
    endResetModel();
}

void ReportListModel::setSearchText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_searchText)
        return;
    beginResetModel();
    m_searchText = trimmed;
    refilter();
    endResetModel();
}

void ReportListModel::refilter()
{
    m_shown.clear();
    const QString needle = m_searchText.toLower();
    for (int i = 0; i < m_all.size(); ++i) {
        // Names Alpha, Beta, Alphabet with the search "ALPHA" give 0 and 2, so row 1 is m_all[2].
        if (needle.isEmpty() || m_all[i].name.toLower().contains(needle))
            m_shown.push_back(i);
    }
}

int ReportListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant ReportListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const auto &report = reportAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return report.name;
    case Qt::ToolTipRole:
        return reportStatusText(report.status);
    default:
        return {};
    }
}

QString reportStatusText(const QString &status)
{
    if (status == u"ready")
        return u"Ready"_s;
    if (status == u"queue")
        return u"In Progress"_s;
    if (status == u"refund")
        return u"Refunded"_s;
    return u"Unknown"_s;
}

bool isOpenable(const ReportEntity &report)
{
    // The 3 has to match kRebuildLimit: with enableRebuild false, version 2 stays closed and
    // version 3 opens.
    return report.status == u"ready" && (report.enableRebuild || report.version >= 3);
}

} // namespace vesparo
