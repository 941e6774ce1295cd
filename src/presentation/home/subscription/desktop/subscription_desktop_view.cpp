/*
 * Builds the details tab and the usage tab from one context, one selected id and one list of
 * organizations, for both the wide and the narrow layout. The usage bloc then drives the view:
 * each state change either goes to the error handler or decides whether the billing link shows.
 * The details panel's callback leads to the plan dialog, which is opened with what the bloc knows
 * at that moment.
 */
#include "presentation/home/subscription/desktop/subscription_desktop_view.h"

#include "bloc/usage/usage_bloc.h"
#include "presentation/home/subscription/shared/billing_link.h"
#include "presentation/home/subscription/shared/compact_organization_selector.h"
#include "presentation/home/subscription/shared/plans_popup.h"
#include "presentation/home/subscription/shared/subscription_details.h"
#include "presentation/home/subscription/shared/usage_content.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

SubscriptionDesktopView::SubscriptionDesktopView(SubscriptionContext context,
                                                 std::optional<QString> selectedId,
                                                 QList<Organization> organizations,
                                                 std::function<void(const QString &)> onChanged,
                                                 QWidget *parent)
    : SubscriptionDesktopView(Layout::desktop, std::move(context), std::move(selectedId),
                              std::move(organizations), std::move(onChanged), parent)
{}

// The arguments are moved into the members here, so the body must read the members; the parameters
// are spent by then.
SubscriptionDesktopView::SubscriptionDesktopView(Layout layout, SubscriptionContext context,
                                                 std::optional<QString> selectedId,
                                                 QList<Organization> organizations,
                                                 std::function<void(const QString &)> onChanged,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_selectedId(std::move(selectedId))
    , m_organizations(std::move(organizations))
    , m_onChanged(std::move(onChanged))
    , m_tabs(new QTabWidget(this))
{
    const bool mobile = layout == Layout::mobile;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setProperty("variant", u"caseTabs"_s);
    m_tabs->tabBar()->setExpanding(false);
    outer->addWidget(m_tabs);

    // The details.
    auto *detailsTab = new QWidget(m_tabs);
    auto *detailsLayout = new QVBoxLayout(detailsTab);
    const int side = mobile ? 16 : 48;
    detailsLayout->setContentsMargins(side, mobile ? 16 : 32, side, 16);
    detailsLayout->setSpacing(16);
    // With fewer than two organizations there is nothing to choose, and m_selector stays null.
    if (m_organizations.size() >= 2) {
        m_selector = new CompactOrganizationSelector(m_selectedId, m_organizations, m_onChanged, detailsTab);
        auto *selectorRow = new QHBoxLayout;
        selectorRow->addWidget(m_selector);
        selectorRow->addStretch(1);
        detailsLayout->addLayout(selectorRow);
    }
    auto *scroll = new QScrollArea(detailsTab);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because the scroll area takes ownership in setWidget. The callback
    // captures this, which is sound as long as the panel remains a descendant of the view.
    m_details =
        new SubscriptionDetails(m_context.usage, m_selectedId, m_organizations, [this] { openPlans(); });
    scroll->setWidget(m_details);
    detailsLayout->addWidget(scroll, 1);
    m_billingLink = new BillingLink(m_selectedId, m_organizations, m_context.billingPortalUrl,
                                    m_context.openUrl, detailsTab);
    detailsLayout->addWidget(m_billingLink, 0, Qt::AlignRight);
    m_tabs->addTab(detailsTab, mobile ? u"Details"_s : u"Subscription Details"_s);

    // The usage.
    auto *usageTab = new QWidget(m_tabs);
    auto *usageLayout = new QVBoxLayout(usageTab);
    if (mobile)
        usageLayout->setContentsMargins(24, 24, 24, 24);
    else
        usageLayout->setContentsMargins(48, 32, 48, 32);
    m_usage = new UsageContent(m_context, m_selectedId.value_or(QString()), usageTab);
    usageLayout->addWidget(m_usage);
    m_tabs->addTab(usageTab, mobile ? u"Usage"_s : u"Credit Usage"_s);

    // Connected only now because onState uses m_billingLink, which must exist by then.
    connect(m_context.usage.get(), &UsageBloc::stateChanged, this, &SubscriptionDesktopView::onState);
    // Applies the state the bloc already has. If that is an error, the handler is called while the
    // view is still being constructed.
    onState();
}

SubscriptionDesktopView::~SubscriptionDesktopView() = default;

// An error is reported and leaves the billing link as it was. In other states the link shows only
// for a loaded state that holds a subscription for the selected organization and is not loading
// again.
void SubscriptionDesktopView::onState()
{
    const auto &state = m_context.usage->state();
    if (const auto *error = std::get_if<UsageErrorState>(&state)) {
        if (m_context.handleError)
            m_context.handleError(error->error);
        return;
    }
    const auto *loaded = std::get_if<UsageLoadedState>(&state);
    const bool hasSubscription = loaded && m_selectedId && loaded->subscriptionOf(*m_selectedId);
    // hasSubscription is true only when loaded is non-null, so the short circuit protects the
    // dereference after it.
    m_billingLink->setVisible(hasSubscription && !loaded->loading);
}

// Does nothing without a selected organization. The state is read at the time of the call, so the
// dialog gets the subscription as it is now, not as it was when the view was built.
void SubscriptionDesktopView::openPlans()
{
    if (!m_selectedId)
        return;
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    const Subscription *subscription = loaded ? loaded->subscriptionOf(*m_selectedId) : nullptr;
    // Only a subscription whose status is exactly "active" passes on its id. With another status,
    // no subscription or no loaded state, this stays empty while the dialog still opens.
    std::optional<QString> activeId;
    if (subscription && subscription->status == u"active"_s)
        activeId = subscription->id;
    const QString path = m_context.currentPath ? m_context.currentPath() : QString();
    PlansPopup::show(this, m_context, path, activeId, *m_selectedId);
}

} // namespace vesparo
