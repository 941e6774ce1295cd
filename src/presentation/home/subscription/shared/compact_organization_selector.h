#pragma once

#include "domain/entities/organization/organization.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class QComboBox;

namespace vesparo {

// The organization drop-down above the subscription details; picking another organization calls back.
class CompactOrganizationSelector final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompactOrganizationSelector)
public:
    CompactOrganizationSelector(std::optional<QString> selectedId, QList<Organization> organizations,
                                std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    ~CompactOrganizationSelector() override;

    QComboBox *comboBox() const { return m_combo; }
    // The chosen organization's name as the box shows it: whole, or cut with "…" to the room it has.
    QString shownName() const;

private:
    QComboBox *m_combo;
    std::optional<QString> m_selectedId;
    std::function<void(const QString &)> m_onChanged;
};

} // namespace vesparo
