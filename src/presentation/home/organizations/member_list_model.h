#pragma once

#include "presentation/components/member_item.h"

#include <QAbstractListModel>
#include <QList>

namespace vesparo {

// Member rows for `MemberItemDelegate`, each optionally ticked (`Qt::CheckStateRole`) where the rows
// are offered for a choice.
class MemberListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberListModel)
public:
    explicit MemberListModel(QObject *parent = nullptr);
    ~MemberListModel() override;

    void setItems(QList<MemberItem> items, QList<bool> ticked = {});
    const QList<MemberItem> &items() const { return m_items; }
    bool isTicked(int row) const { return row >= 0 && row < m_ticked.size() && m_ticked.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<MemberItem> m_items;
    QList<bool> m_ticked;
};

} // namespace vesparo
