#pragma once

#include "domain/enums/feature_type.h"

#include <QWidget>

#include <memory>

namespace vesparo {

class AccessShield;
class CaseListBloc;

// An `AccessShield` for one feature of the case selected in the case list: the selected case's own grant
// decides, and every new state of the list applies at once. Nothing shows before the list has loaded or
// while no case is selected; a reload keeps showing what the selected case allows. Without a read-only
// version the normal control serves for read access, inert.
class CaseActionAccessShield final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseActionAccessShield)
public:
    CaseActionAccessShield(std::shared_ptr<CaseListBloc> caseList, FeatureType featureType, QWidget *child,
                           QWidget *readOnlyChild = nullptr, QWidget *parent = nullptr);
    ~CaseActionAccessShield() override;

    FeatureType featureType() const { return m_featureType; }
    AccessShield *shield() const { return m_shield; }

protected:
    bool event(QEvent *event) override;

private:
    void refresh();

    std::shared_ptr<CaseListBloc> m_caseList;
    FeatureType m_featureType;
    AccessShield *m_shield;
};

} // namespace vesparo
