/*
 * Shows one of three views in a stack: an empty one, the "No Access" notice or the guarded page.
 * `setState` stores readiness and access, and `current` picks the view from them. A shield made by
 * `forCasePage` feeds `setState` from the case list's state, once at creation and again at each
 * change; one made directly relies on its owner to call it.
 */
#include "presentation/components/page_access_shield.h"

#include "bloc/case_list/case_list_bloc.h"
#include "utils/my_light_theme.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The notice: one centred line, deaf to the pointer, under the hint "No Access".
QWidget *makeNotice(QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setObjectName(u"NoAccessNotice"_s);
    area->setToolTip(PageAccessShield::kNoticeHint);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(32, 32, 32, 32);
    auto *text = new QLabel(PageAccessShield::kNoticeText, area);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(kMyLightTheme.bodyMedium());
    setForeground(text, kMyLightTheme.color(kMyLightTheme.secondaryText));
    // The label lets the pointer through to the area behind it, which carries the tooltip.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Across the page, centred by its own alignment: a label placed at its own size hint takes a width
    // of Qt's choosing and broke the line in two in a page wide enough for it.
    layout->addStretch(1);
    layout->addWidget(text);
    layout->addStretch(1);
    return area;
}

} // namespace

PageAccessShield::PageAccessShield(bool isReady, AccessType accessType, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_ready(isReady)
    , m_accessType(accessType)
    , m_child(child)
    , m_empty(new QWidget(this))
    , m_notice(makeNotice(this))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(u"PageAccessShield"_s);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_notice);
    // Without a page the stack holds two views, and `current` falls back to the empty one.
    if (m_child)
        m_stack->addWidget(m_child);
    setState(isReady, accessType);
}

PageAccessShield::~PageAccessShield() = default;

// `caseList` must not be null, as its state is read at once. The shield keeps a share of it, so it
// lives at least as long as the shield.
PageAccessShield *PageAccessShield::forCasePage(std::shared_ptr<CaseListBloc> caseList, FeatureType feature,
                                                QWidget *child, QWidget *parent)
{
    // Starts as not ready; the `follow` call below sets the real state before the shield is
    // returned.
    auto *shield = new PageAccessShield(false, AccessType::none, child, parent);
    shield->m_caseList = std::move(caseList);
    const auto follow = [shield, feature] {
        const auto &state = shield->m_caseList->state();
        const auto *loaded = std::get_if<case_list::CaseListLoadedState>(&state);
        // A reload or a list with no selected case counts as not ready, which gives the empty view
        // whatever the access is.
        const bool ready = loaded && !loaded->loading && loaded->selectedCase;
        shield->setState(ready, case_list::selectedCaseAccess(state, feature));
    };
    // The shield is the connection's context, so the link ends with it and the pointer held by
    // `follow` is not used after that.
    connect(shield->m_caseList.get(), &BlocBase::stateChanged, shield, follow);
    follow();
    return shield;
}

void PageAccessShield::setState(bool isReady, AccessType accessType)
{
    m_ready = isReady;
    m_accessType = accessType;
    m_stack->setCurrentWidget(current());
}

QWidget *PageAccessShield::current() const
{
    // Readiness is tested before access, so the notice does not flash up while the access is still
    // unknown.
    if (!m_ready)
        return m_empty;
    if (m_accessType == AccessType::none)
        return m_notice;
    // `m_child` turns null by itself if the page is destroyed elsewhere; the empty view then
    // stands in.
    return m_child ? m_child.data() : m_empty;
}

} // namespace vesparo
