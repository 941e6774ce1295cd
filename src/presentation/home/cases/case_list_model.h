#pragma once

#include "bloc/case_list/case_rows.h"
#include "domain/entities/case_list/case_list_element_entity.h"
#include "presentation/home/cases/case_list_item.h"

#include <QAbstractListModel>
#include <QList>

namespace vesparo {

// The visible list of the case list's state as a list model: one row per case, in the state's order.
// It holds the state's rows (positions into the loaded cases, shared, not copied) and resets only when
// the rows differ, so a state that changes something else (a flag, the selection) keeps the view's scroll
// position.
class CaseListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseListModel)
public:
    enum Role {
        CaseIdRole = Qt::UserRole + 1,
        DateTextRole,     // the last update as the row shows it
        OwnershipRole,    // the badge's text
        PermissionIdRole, // the user's own grant, which "Disconnect" removes
    };

    explicit CaseListModel(QObject *parent = nullptr);
    ~CaseListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Answers whether the rows changed.
    bool setCases(const CaseRows &cases);
    const CaseRows &cases() const { return m_cases; }
    const CaseListElementEntity &caseAt(int row) const { return m_cases.at(row); }
    CaseListItem itemAt(int row) const { return CaseListItem::fromCase(m_cases.at(row)); }

private:
    CaseRows m_cases;
};

} // namespace vesparo
