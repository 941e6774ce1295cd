/*
 * Serves a list of cases to a view, one flat row per case, and replaces it as a whole through a
 * model reset. The date and ownership texts are made on request by `CaseListItem`, so they match
 * what the painted rows say.
 */
#include "presentation/home/cases/case_list_model.h"

namespace vesparo {

CaseListModel::CaseListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

CaseListModel::~CaseListModel() = default;

int CaseListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children here.
    return parent.isValid() ? 0 : int(m_cases.size());
}

QVariant CaseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cases.size())
        return {};
    const auto &entry = m_cases.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case CaseIdRole:
        return entry.id;
    case DateTextRole:
        return CaseListItem::formatDate(entry.dateUpdated);
    case OwnershipRole:
        return CaseListItem::fromCase(entry).ownershipLabel();
    case PermissionIdRole:
        return entry.permission.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> CaseListModel::roleNames() const
{
    // Starts from the base names so that the standard roles keep theirs.
    auto names = QAbstractListModel::roleNames();
    names.insert(CaseIdRole, "caseId");
    names.insert(DateTextRole, "dateText");
    names.insert(OwnershipRole, "ownership");
    names.insert(PermissionIdRole, "permissionId");
    return names;
}

bool CaseListModel::setCases(const CaseRows &cases)
{
    // Same list object or same rows: nothing to redraw, and the view stays where it was scrolled.
    if (cases == m_cases)
        return false;
    // The rows may change only between these two calls, since views drop their indexes on the
    // reset.
    beginResetModel();
    m_cases = cases;
    endResetModel();
    return true;
}

} // namespace vesparo
