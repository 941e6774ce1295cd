#pragma once

#include "domain/entities/price/price.h"
#include "presentation/home/subscription/shared/subscription_context.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class ClockTimer;
class QuantityArea;

// The plan dialog's content: a price and a quantity, then either a checkout through the payment page
// (a new subscription) or a change of the active subscription. While a payment is waited for it polls
// the checkout session every 5 seconds.
class PlansContent final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlansContent)
public:
    PlansContent(SubscriptionContext context, std::optional<QString> activeSubscriptionId,
                 QString organizationId, std::function<void()> close, QString routePath,
                 QWidget *parent = nullptr);
    ~PlansContent() override;

    bool isNewSubscription() const { return !m_activeSubscriptionId; }
    bool isWaiting() const { return m_waiting; }
    bool isPolling() const;
    const std::optional<Price> &selectedPrice() const { return m_selected; }
    std::optional<qint64> quantity() const { return m_quantity; }

    QComboBox *priceBox() const { return m_priceBox; }
    QuantityArea *quantityArea() const { return m_quantityArea; }
    QLabel *planLine() const { return m_planLine; }
    QWidget *promotionRow() const { return m_promotionRow; }
    QLineEdit *promotionField() const { return m_promotionField; }
    QPushButton *actionButton() const { return m_action; }
    QLabel *waitingHint() const { return m_waitingHint; }
    QPushButton *refreshButton() const { return m_refresh; }

    void pressAction();
    void choosePrice(int index);

private:
    void onState();
    void rebuild();
    void react();
    void startTimer();
    void tick();
    QCoro::Task<> succeed(std::optional<Price> price, qint64 quantity);
    QList<Price> prices() const;

    SubscriptionContext m_context;
    std::optional<QString> m_activeSubscriptionId;
    QString m_organizationId;
    std::function<void()> m_close;
    QString m_routePath;

    std::optional<Price> m_selected;
    std::optional<qint64> m_quantity;
    bool m_waiting = false;
    // A change of the subscription is out and not yet answered.
    bool m_updating = false;
    bool m_succeeded = false;
    bool m_preselectQueued = false;
    std::unique_ptr<ClockTimer> m_timer;

    QStackedWidget *m_stack;
    QComboBox *m_priceBox;
    QuantityArea *m_quantityArea;
    QLabel *m_planLine;
    QWidget *m_promotionRow;
    QLineEdit *m_promotionField;
    QPushButton *m_action;
    QLabel *m_waitingHint;
    QPushButton *m_refresh;
};

} // namespace vesparo
