#pragma once

#include "domain/entities/organization/organization.h"
#include "presentation/home/subscription/shared/subscription_context.h"

#include <QWidget>

#include <optional>

class QStackedLayout;

namespace vesparo {

class MyCircleLoading;
class SubscriptionDesktopView;

// The page at /home/subscription: picks the organization (the route's, else the first listed), loads its
// billing, and shows the desktop or the narrow layout.
class SubscriptionManagement final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubscriptionManagement)
public:
    SubscriptionManagement(SubscriptionContext context, std::optional<QString> routeOrganizationId,
                           QWidget *parent = nullptr);
    ~SubscriptionManagement() override;

    const std::optional<QString> &selectedOrganizationId() const { return m_selectedId; }
    bool isLoadingShown() const;
    // The layout shown now (the narrow one derives from the desktop one), or none while loading.
    SubscriptionDesktopView *view() const { return m_view; }
    bool isMobile() const { return m_mobile; }

    void onOrganizationChanged(const QString &organizationId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSettings();
    void rebuild();
    // Takes the view away, remembering its open tab.
    void dropView();
    void reload(const QString &organizationId, const QDateTime &start, const QDateTime &end);

    SubscriptionContext m_context;
    std::optional<QString> m_routeOrganizationId;
    std::optional<QString> m_selectedId;
    QList<Organization> m_organizations;
    bool m_arrived = false;
    bool m_mobile = false;
    QStackedLayout *m_stack;
    MyCircleLoading *m_loading;
    SubscriptionDesktopView *m_view = nullptr;
    // What the view was built for, and the tab to open in a view built anew for the same layout.
    std::optional<QString> m_shownSelectedId;
    QList<Organization> m_shownOrganizations;
    int m_keptTab = 0;
};

} // namespace vesparo
