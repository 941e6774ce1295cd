/*
 * Declares the view that both layouts share: a public constructor for the wide form and a
 * protected one that takes the layout, which the narrow subclass calls. The child widgets are held
 * as plain pointers that belong to the Qt parent tree, so the view never deletes them itself.
 */
#pragma once

#include "domain/entities/organization/organization.h"
#include "presentation/home/subscription/shared/subscription_context.h"

#include <QWidget>

#include <functional>
#include <optional>

class QTabWidget;

namespace vesparo {

class BillingLink;
class CompactOrganizationSelector;
class SubscriptionDetails;
class UsageContent;

// The subscription page's two tabs: the subscription details and the credit usage. The narrow layout
// (`SubscriptionMobileView`) is the same with shorter tab names and tighter margins.
class SubscriptionDesktopView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubscriptionDesktopView)
public:
    SubscriptionDesktopView(SubscriptionContext context, std::optional<QString> selectedId,
                            QList<Organization> organizations, std::function<void(const QString &)> onChanged,
                            QWidget *parent = nullptr);
    ~SubscriptionDesktopView() override;

    QTabWidget *tabs() const { return m_tabs; }
    // Null when fewer than two organizations were given, so callers must check it.
    CompactOrganizationSelector *selector() const { return m_selector; }
    SubscriptionDetails *details() const { return m_details; }
    BillingLink *billingLink() const { return m_billingLink; }
    UsageContent *usageContent() const { return m_usage; }

    // Opens the plan dialog for the selected organization.
    void openPlans();

protected:
    // Read only during construction, for margins and tab names; it is not stored, so a view can't
    // switch layout later.
    enum class Layout { desktop, mobile };
    SubscriptionDesktopView(Layout layout, SubscriptionContext context, std::optional<QString> selectedId,
                            QList<Organization> organizations, std::function<void(const QString &)> onChanged,
                            QWidget *parent);

private:
    void onState();

    SubscriptionContext m_context;
    // Set once in the constructor; the view has no way to change its selection afterwards.
    std::optional<QString> m_selectedId;
    QList<Organization> m_organizations;
    std::function<void(const QString &)> m_onChanged;
    QTabWidget *m_tabs;
    // The one child that may stay null after construction.
    CompactOrganizationSelector *m_selector = nullptr;
    SubscriptionDetails *m_details = nullptr;
    BillingLink *m_billingLink = nullptr;
    UsageContent *m_usage = nullptr;
};

} // namespace vesparo
