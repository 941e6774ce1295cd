/*
 * Feeds the selected case's access for one feature into an `AccessShield` and hides the whole
 * widget while that access is `none`. Construction, a new state of the list and a change of parent
 * all go through `refresh()`.
 */
#include "presentation/components/case_action_access_shield.h"

#include "bloc/case_list/case_list_bloc.h"
#include "presentation/components/access_shield.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

CaseActionAccessShield::CaseActionAccessShield(std::shared_ptr<CaseListBloc> caseList,
                                               FeatureType featureType, QWidget *child,
                                               QWidget *readOnlyChild, QWidget *parent)
    : QWidget(parent)
    , m_caseList(std::move(caseList))
    , m_featureType(featureType)
    , m_shield(new AccessShield(AccessType::none, child, readOnlyChild, this))
{
    setObjectName(u"CaseActionAccessShield"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shield);
    connect(m_caseList.get(), &BlocBase::stateChanged, this, &CaseActionAccessShield::refresh);
    refresh();
}

CaseActionAccessShield::~CaseActionAccessShield() = default;

void CaseActionAccessShield::refresh()
{
    // Not loaded and nothing selected both read as no access: nothing to show.
    m_shield->setAccessType(case_list::selectedCaseAccess(m_caseList->state(), m_featureType));
    // Without a parent, `show()` would open this widget as a window of its own, so it waits until
    // there is one.
    if (m_shield->accessType() == AccessType::none)
        hide();
    else if (parentWidget())
        show();
}

bool CaseActionAccessShield::event(QEvent *event)
{
    // Qt hides a widget when it is reparented; refreshing here shows it again if access allows.
    if (event->type() == QEvent::ParentChange)
        refresh();
    return QWidget::event(event);
}

} // namespace vesparo
