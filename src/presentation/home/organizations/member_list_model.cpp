/*
 * Holds member rows and their ticks in two parallel lists that setItems replaces together, so a
 * row number is valid in both. Views read them through data, and other code through items and
 * isTicked.
 */
#include "presentation/home/organizations/member_list_model.h"

namespace vesparo {

MemberListModel::MemberListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

MemberListModel::~MemberListModel() = default;

void MemberListModel::setItems(QList<MemberItem> items, QList<bool> ticked)
{
    // Keeps one tick for each item, which data relies on when it indexes the list: three items
    // with the single tick true become true, false, false, and surplus ticks are dropped.
    ticked.resize(items.size(), false);
    if (items == m_items && ticked == m_ticked)
        return;
    if (items.size() == m_items.size() && !items.isEmpty()) {
        // The same rows with new contents: no reset, so the scroll position and hover stay.
        m_items = std::move(items);
        m_ticked = std::move(ticked);
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1));
        return;
    }
    beginResetModel();
    m_items = std::move(items);
    m_ticked = std::move(ticked);
    endResetModel();
}

int MemberListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MemberListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const auto &item = m_items.at(index.row());
    switch (role) {
    case MemberItem::Role:
        return QVariant::fromValue(item);
    case Qt::DisplayRole:
        return item.name.isEmpty() ? item.email : item.name;
    case Qt::CheckStateRole:
        return m_ticked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

} // namespace vesparo
