#pragma once

#include "domain/entities/usage/usage_history_entity.h"

#include <QAbstractTableModel>
#include <QList>

namespace vesparo {

// The usage history as table rows: date, user, case, report type, report name and credits.
class UsageTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageTableModel)
public:
    explicit UsageTableModel(QObject *parent = nullptr);
    ~UsageTableModel() override;

    static constexpr int kColumns = 6;
    // The share of the width each column takes.
    static int widthShare(int column) { return column == kColumns - 1 ? 1 : 2; }

    void setHistory(const QList<UsageHistoryEntity> &history);
    // The credits caption as a small money icon instead of its word.
    void setCompactCredits(bool compact);
    const QList<UsageHistoryEntity> &history() const { return m_history; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<UsageHistoryEntity> m_history;
    bool m_compactCredits = false;
};

} // namespace vesparo
