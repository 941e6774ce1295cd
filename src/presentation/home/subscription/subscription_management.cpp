/*
 * Chooses an organization, asks for its usage and shows either a loading page or one of two
 * layouts chosen by width. Settings states, a switch of organization and a resize all end in
 * rebuild, which creates a view only when m_view is null. Whoever needs a different view therefore
 * calls dropView first. What the current view was built from is remembered, so that a settings
 * state without news leaves it alone.
 */
#include "presentation/home/subscription/subscription_management.h"

#include "bloc/usage/usage_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/clock.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/subscription/desktop/subscription_desktop_view.h"
#include "presentation/home/subscription/mobile/subscription_mobile_view.h"

#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kNarrowWidth = 600; // the narrow layout at this width and below
}

SubscriptionManagement::SubscriptionManagement(SubscriptionContext context,
                                               std::optional<QString> routeOrganizationId, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_routeOrganizationId(std::move(routeOrganizationId))
    , m_selectedId(m_routeOrganizationId)
    , m_stack(new QStackedLayout(this))
    , m_loading(new MyCircleLoading(this))
{
    auto *loadingPage = new QWidget(this);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    m_stack->addWidget(loadingPage);
    // Connected before the event is added, so that no resulting state can be missed.
    connect(m_context.userSettings.get(), &UserSettingsBloc::stateChanged, this,
            &SubscriptionManagement::onSettings);
    m_context.userSettings->add(LoadUserOrganizationsEvent{});
    rebuild();
}

SubscriptionManagement::~SubscriptionManagement() = default;

// The loading page is added first and never removed, so it keeps index 0.
bool SubscriptionManagement::isLoadingShown() const { return m_stack->currentIndex() == 0; }

void SubscriptionManagement::onSettings()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_context.userSettings->state());
    if (!settings || settings->loadingOrganizationScreen)
        return;
    m_organizations = settings->organizations;
    m_arrived = true;
    // Applies only without a route id, since m_selectedId starts out as the route's.
    if (!m_organizations.isEmpty() && !m_selectedId)
        m_selectedId = m_organizations.first().id;
    if (m_routeOrganizationId) {
        for (const auto &o : std::as_const(m_organizations)) {
            if (o.id == *m_routeOrganizationId) {
                m_selectedId = m_routeOrganizationId;
                break;
            }
        }
    }
    if (m_selectedId) {
        // Each settled settings state asks for the usage again with the default frame, even if the
        // view stays.
        const auto frame = UsageBloc::defaultTimeFrame(m_context.clock->now());
        reload(*m_selectedId, frame.first, frame.second);
    }
    // The view shows the selection and the list: a settings state that changes neither (a reload after
    // an invitation was accepted, say) leaves it as it is, on the tab the user is reading.
    if (m_view && (m_shownSelectedId != m_selectedId || m_shownOrganizations != m_organizations))
        dropView();
    rebuild();
}

// Needs a view to be present. Deletion is deferred because the call can come from the view's own
// callback, through onOrganizationChanged, and that code must be able to return. Clearing m_view
// is what makes rebuild create a new one.
void SubscriptionManagement::dropView()
{
    m_keptTab = m_view->tabs()->currentIndex();
    m_stack->removeWidget(m_view);
    m_view->deleteLater();
    m_view = nullptr;
}

void SubscriptionManagement::onOrganizationChanged(const QString &organizationId)
{
    if (m_selectedId && *m_selectedId == organizationId)
        return;
    m_selectedId = organizationId;
    // Switching keeps the frame that the usage history shows.
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    const auto frame = loaded ? std::pair(loaded->startDate, loaded->endDate)
                              : UsageBloc::defaultTimeFrame(m_context.clock->now());
    reload(organizationId, frame.first, frame.second);
    if (m_view)
        dropView();
    rebuild();
}

void SubscriptionManagement::reload(const QString &organizationId, const QDateTime &start,
                                    const QDateTime &end)
{
    m_context.usage->add(ReloadAllUsageEvent{organizationId, start, end});
}

void SubscriptionManagement::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Acts only when the limit is crossed: 600 is narrow, 601 is not.
    if (m_view && (width() <= kNarrowWidth) != m_mobile) {
        dropView();
        // The other layout starts on its first tab.
        m_keptTab = 0;
        rebuild();
    }
}

void SubscriptionManagement::rebuild()
{
    // The loading page stays until settings have arrived and an organization is selected; a route
    // id alone is not enough.
    if (!m_arrived || !m_selectedId) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (!m_view) {
        m_mobile = width() <= kNarrowWidth;
        auto changed = [this](const QString &id) { onOrganizationChanged(id); };
        if (m_mobile)
            m_view = new SubscriptionMobileView(m_context, m_selectedId, m_organizations, changed, this);
        else
            m_view = new SubscriptionDesktopView(m_context, m_selectedId, m_organizations, changed, this);
        // onSettings compares against these copies to decide whether the view is out of date.
        m_shownSelectedId = m_selectedId;
        m_shownOrganizations = m_organizations;
        // A new selection or list within the same layout keeps the tab that was open.
        m_view->tabs()->setCurrentIndex(m_keptTab);
        m_stack->addWidget(m_view);
    }
    m_stack->setCurrentWidget(m_view);
}

} // namespace vesparo
