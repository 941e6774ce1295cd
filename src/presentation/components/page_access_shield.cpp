#include "presentation/components/page_access_shield.h"

#include "bloc/case_list/case_list_bloc.h"

#include <QLabel>
#include <QStackedLayout>

namespace vesparo {

PageAccessShield::PageAccessShield(bool isReady, AccessType accessType, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_ready(!isReady)
    , m_accessType(accessType)
    , m_child(child)
    , m_empty(new QWidget(this))
    , m_stack(new QStackedLayout(this))
{
    auto *notice = new QLabel(kNoticeText, this);
    notice->setAlignment(Qt::AlignCenter);
    notice->setToolTip(kNoticeHint);
    m_notice = notice;
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_notice);
    m_stack->addWidget(child);
    setState(isReady, accessType);
}

PageAccessShield::~PageAccessShield() = default;

PageAccessShield *PageAccessShield::forCasePage(std::shared_ptr<CaseListBloc> caseList, FeatureType feature,
                                                QWidget *child, QWidget *parent)
{
    auto *shield = new PageAccessShield(false, AccessType::none, child, parent);
    shield->m_caseList = std::move(caseList);
    const auto refresh = [shield, feature] {
        const auto &state = shield->m_caseList->state();
        const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&state);
        const bool ready = loaded && !loaded->loading && loaded->selectedCase.has_value();
        shield->setState(ready, case_list::selectedCaseAccess(state, feature));
    };
    connect(shield->m_caseList.get(), &BlocBase::stateChanged, shield, refresh);
    refresh();
    return shield;
}

void PageAccessShield::setState(bool isReady, AccessType accessType)
{
    m_ready = isReady;
    m_accessType = accessType;
    if (!m_ready)
        m_stack->setCurrentWidget(m_empty);
    else if (m_accessType == AccessType::none)
        m_stack->setCurrentWidget(m_notice);
    else if (m_child)
        m_stack->setCurrentWidget(m_child);
}

QWidget *PageAccessShield::current() const { return m_stack->currentWidget(); }

} // namespace vesparo
