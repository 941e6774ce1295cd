#pragma once

#include "domain/entities/organization/organization.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace vesparo {

class UsageBloc;

// The selected organization's plan, period, status and credits, with the free-plan banner and, for
// owners, the button that opens the plan dialog.
class SubscriptionDetails final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubscriptionDetails)
public:
    SubscriptionDetails(std::shared_ptr<UsageBloc> usage, std::optional<QString> selectedId,
                        QList<Organization> organizations, std::function<void()> openPlans,
                        QWidget *parent = nullptr);
    ~SubscriptionDetails() override;

    QWidget *banner() const { return m_banner; }
    QPushButton *bannerButton() const { return m_bannerButton; }
    QPushButton *planButton() const { return m_planButton; }
    QLabel *planLabel() const { return m_plan; }
    QLabel *periodLabel() const { return m_period; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *statusIcon() const { return m_statusIcon; }
    QLabel *creditsLabel() const { return m_credits; }

    // The tooltip of a status that is not "active"; empty for one the payment processor does not list.
    static QString statusTooltip(const QString &status);

private:
    void rebuild();
    void placeBanner();

    std::shared_ptr<UsageBloc> m_usage;
    std::optional<QString> m_selectedId;
    QList<Organization> m_organizations;
    std::function<void()> m_openPlans;
    bool m_owner = false;
    QWidget *m_banner;
    QLabel *m_bannerText;
    QPushButton *m_bannerButton;
    QPushButton *m_planButton;
    QLabel *m_plan;
    QLabel *m_period;
    QLabel *m_status;
    QLabel *m_statusIcon;
    QLabel *m_credits;
    bool m_loading = false;
};

} // namespace vesparo
