#pragma once

#include "presentation/home/subscription/shared/subscription_context.h"

#include <QFrame>

#include <optional>

namespace vesparo {

class OverlayRoute;
class PlansContent;

// The plan dialog: a close icon over `PlansContent`. A tap outside does not close it.
class PlansPopup final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlansPopup)
public:
    PlansPopup(SubscriptionContext context, QString routePath, std::optional<QString> activeSubscriptionId,
               QString organizationId, QWidget *parent = nullptr);
    ~PlansPopup() override;

    // Opens the dialog over `context`'s window; the route ends when the dialog closes.
    static OverlayRoute *show(QWidget *context, SubscriptionContext subscription, QString routePath,
                              std::optional<QString> activeSubscriptionId, QString organizationId);

    PlansContent *content() const { return m_content; }
    QWidget *closeButton() const { return m_closeButton; }
    // Reloads the organization's billing with the default frame and the case list, then closes.
    void closeDialog();

    QSize sizeHint() const override;

private:
    SubscriptionContext m_context;
    QString m_organizationId;
    bool m_newSubscription;
    PlansContent *m_content = nullptr;
    QWidget *m_closeButton = nullptr;
};

} // namespace vesparo
