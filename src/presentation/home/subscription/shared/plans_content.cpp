/*
 * Lets the user pick a price and quantity, then either starts a checkout or changes the existing
 * subscription, all through events to the usage bloc. Answers come back as states: onState handles
 * errors, react deals with a checkout link or a success, and rebuild redraws every changing widget
 * from the members and the bloc's state. A checkout switches to a waiting page and, once its link
 * has been opened, a timer asks for the payment status until success closes the panel or the
 * session is gone. Methods that change a member therefore end in rebuild.
 */
#include "presentation/home/subscription/shared/plans_content.h"

#include "bloc/usage/usage_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/clock.h"
#include "core/message_error.h"
#include "presentation/components/address_not_opened_dialog.h"
#include "presentation/components/drop_down_arrow.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/subscription/shared/checkout_address.h"
#include "presentation/home/subscription/shared/quantity_area.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The pause between two questions about the payment, so about twelve a minute.
constexpr auto kPollInterval = std::chrono::seconds(5);

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

PlansContent::PlansContent(SubscriptionContext context, std::optional<QString> activeSubscriptionId,
                           QString organizationId, std::function<void()> close, QString routePath,
                           QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_activeSubscriptionId(std::move(activeSubscriptionId))
    , m_organizationId(std::move(organizationId))
    , m_close(std::move(close))
    , m_routePath(std::move(routePath))
    , m_stack(new QStackedWidget(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);

    // The plans.
    auto *normal = new QWidget(m_stack);
    auto *layout = new QVBoxLayout(normal);
    layout->setContentsMargins(24, 0, 24, 20);
    layout->setSpacing(14);
    auto *title = boldLabel(u"Select a new plan"_s, normal);
    title->setFont(kMyLightTheme.titleMedium());
    layout->addWidget(title);

    auto *choice = new QHBoxLayout;
    m_priceBox = new QComboBox(normal);
    m_priceBox->setProperty("variant", u"field"_s);
    addDropDownArrow(m_priceBox);
    m_priceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_priceBox->setMinimumContentsLength(12);
    choice->addWidget(m_priceBox, 1);
    // The area reports the new quantity through the callback; rebuild then brings the total in the
    // plan line up to date.
    m_quantityArea = new QuantityArea(
        1,
        [this](qint64 q) {
            m_quantity = q;
            rebuild();
        },
        normal);
    choice->addWidget(m_quantityArea);
    layout->addLayout(choice);

    m_planLine = new QLabel(normal);
    m_planLine->setProperty("variant", u"secondary"_s);
    m_planLine->setWordWrap(true);
    layout->addWidget(m_planLine);

    m_promotionRow = new QWidget(normal);
    auto *promotion = new QVBoxLayout(m_promotionRow);
    promotion->setContentsMargins(0, 0, 0, 0);
    promotion->setSpacing(6);
    auto *promotionTitle = new QHBoxLayout;
    promotionTitle->addWidget(new QLabel(u"Promotion Code (Optional)"_s, m_promotionRow));
    auto *info = new QLabel(m_promotionRow);
    info->setPixmap(icon(u"info", kMyLightTheme.color(kMyLightTheme.secondaryText)).pixmap(16, 16));
    info->setToolTip(u"Referred by someone? Enter your code here."_s);
    promotionTitle->addWidget(info);
    promotionTitle->addStretch(1);
    promotion->addLayout(promotionTitle);
    m_promotionField = new QLineEdit(m_promotionRow);
    m_promotionField->setPlaceholderText(u"Enter Code"_s);
    promotion->addWidget(m_promotionField);
    layout->addWidget(m_promotionRow);

    auto *hintRow = new QHBoxLayout;
    hintRow->addStretch(1);
    hintRow->addWidget(
        new InfoTooltip(u"What are credits for?"_s,
                        u"Credits are tied to your organization. They’re used each time someone "
                        "builds a report in a case under your organization."_s,
                        normal));
    layout->addLayout(hintRow);
    layout->addStretch(1);

    m_action = new QPushButton(normal);
    m_action->setFixedHeight(40);
    m_action->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_action);
    // Added first, so this is page 0 and the waiting page below is page 1. The last part of
    // rebuild relies on that order.
    m_stack->addWidget(normal);

    // Waiting for the payment.
    auto *waiting = new QWidget(m_stack);
    auto *waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->setContentsMargins(24, 12, 24, 24);
    waitingLayout->addStretch(1);
    waitingLayout->addWidget(boldLabel(u"Waiting for the payment..."_s, waiting), 0, Qt::AlignHCenter);
    waitingLayout->addStretch(1);
    waitingLayout->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), waiting), 0,
                             Qt::AlignHCenter);
    waitingLayout->addStretch(1);
    m_waitingHint = new QLabel(u"Please do not close this window"_s, waiting);
    waitingLayout->addWidget(m_waitingHint, 0, Qt::AlignHCenter);
    m_refresh = new QPushButton(u"Click to refresh"_s, waiting);
    m_refresh->setProperty("variant", u"text"_s);
    m_refresh->setCursor(Qt::PointingHandCursor);
    waitingLayout->addWidget(m_refresh, 0, Qt::AlignHCenter);
    waitingLayout->addStretch(1);
    m_stack->addWidget(waiting);

    // Only the user's picks arrive this way; the index that rebuild sets in code doesn't emit
    // activated.
    connect(m_priceBox, &QComboBox::activated, this, &PlansContent::choosePrice);
    connect(m_action, &QPushButton::clicked, this, &PlansContent::pressAction);
    // The button shows only when the checkout session has expired, and pressing it closes the
    // panel.
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    connect(m_context.usage.get(), &UsageBloc::stateChanged, this, &PlansContent::onState);
    rebuild();
}

PlansContent::~PlansContent() = default;

bool PlansContent::isPolling() const { return m_timer && m_timer->isActive(); }

// Empty unless the bloc is in the loaded state, so callers need no state check of their own.
QList<Price> PlansContent::prices() const
{
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    return loaded ? loaded->pricesOf(m_organizationId) : QList<Price>{};
}

void PlansContent::choosePrice(int index)
{
    // The prices are read afresh and may have changed since the drop-down was filled, hence the
    // range check.
    const auto list = prices();
    if (index < 0 || index >= list.size())
        return;
    m_selected = list.at(index);
    // A price that allows several starts at 1. For others the quantity is empty, which hides the
    // quantity area and counts as 1 in the totals.
    m_quantity = m_selected->allowMultipleQuantity ? std::optional<qint64>(1) : std::nullopt;
    rebuild();
}

void PlansContent::pressAction()
{
    if (!m_selected)
        return;
    if (isNewSubscription()) {
        // Set before the event is added, so a state that arrives meanwhile already finds the panel
        // waiting.
        m_waiting = true;
        // Blanks around the code are dropped, and a code of blanks alone is sent as no code.
        const QString code = m_promotionField->text().trimmed();
        m_context.usage->add(CreateCheckoutSessionEvent{m_organizationId, m_selected->priceId, m_quantity,
                                                        code.isEmpty() ? std::nullopt : std::optional(code)});
    } else {
        // One change at a time: a press while the last one is out ("Processing...") would send it again.
        const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
        if (m_updating || !loaded || loaded->loading)
            return;
        // Stays set until an error state clears it. After a success the panel closes, so the
        // button doesn't become ready again in between.
        m_updating = true;
        m_context.usage->add(UpdateSubscriptionEvent{m_organizationId, m_selected->priceId,
                                                     *m_activeSubscriptionId, m_quantity});
    }
    rebuild();
}

void PlansContent::onState()
{
    const auto &state = m_context.usage->state();
    if (std::holds_alternative<UsageErrorState>(state)) {
        // The change was refused: it may be asked again.
        if (m_updating) {
            m_updating = false;
            rebuild();
        }
        // A checkout that could not be created leaves no page to wait for: back to the plans. Once a link
        // has arrived the poll goes on, and a failed poll is tried again at the next tick.
        if (m_waiting && !m_timer) {
            m_waiting = false;
            rebuild();
        }
        return;
    }
    // react comes first because it may clear m_waiting, and rebuild must then show the plans page
    // again.
    react();
    rebuild();
}

void PlansContent::react()
{
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    if (!loaded)
        return;
    if (loaded->checkoutLink) {
        const QUrl url(*loaded->checkoutLink, QUrl::StrictMode);
        // The link comes from the bloc's state and is checked before it goes to the browser. A
        // refused one ends the wait and is reported through the error handler, if there is one.
        if (!isAllowedCheckoutAddress(url)) {
            m_waiting = false;
            if (m_context.handleError)
                m_context.handleError(
                    std::make_exception_ptr(MessageError(u"The payment page could not be opened safely."_s)));
            return;
        }
        // Without a browser there is no page to wait for: the user is told where it is, and is back at
        // the plans.
        if (!m_context.openUrl || !m_context.openUrl(url)) {
            m_waiting = false;
            showAddressNotOpened(this,
                                 u"The payment page could not be opened in a browser. Copy its address "
                                 "into a browser to pay."_s,
                                 url);
            return;
        }
        // Reached only when the opener reported success, so polling never starts without a payment
        // page.
        startTimer();
    }
    // Further states can carry the same result while the notice is open; m_succeeded keeps the
    // purchase from being logged and announced twice.
    if ((loaded->sessionStatus == SessionStatus::complete || loaded->subscriptionUpdated) && !m_succeeded) {
        m_succeeded = true;
        // The task is not awaited. It runs at once up to its first co_await, so the purchase is
        // recorded before this call returns and only the notice and the closing come later.
        succeed(m_selected, m_quantity.value_or(1));
    }
}

void PlansContent::startTimer()
{
    // The timer is made and connected once. Another link restarts the same one, so tick is never
    // connected twice.
    if (!m_timer) {
        m_timer = m_context.clock->createTimer();
        connect(m_timer.get(), &ClockTimer::timeout, this, &PlansContent::tick);
    }
    m_timer->start(kPollInterval, false);
}

void PlansContent::tick()
{
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    // Without a loaded state or a session id there is nothing to ask about, and polling stops.
    // Otherwise the answer to the question below comes back through onState.
    if (!loaded || !loaded->sessionId) {
        m_timer->stop();
        rebuild();
        return;
    }
    m_context.usage->add(GetSessionStatusEvent{m_organizationId, *loaded->sessionId});
}

QCoro::Task<> PlansContent::succeed(std::optional<Price> price, qint64 quantity)
{
    // The panel may be deleted while the notice is open. The QPointer then reads null, and m_close
    // isn't touched after the wait.
    QPointer<PlansContent> self(this);
    // Without a chosen price there is no amount to record, but the user still gets the notice and
    // the panel still closes.
    if (price) {
        const double value = price->totalFor(quantity);
        const QString valueText = wholeAmountText(value);
        if (m_context.logPurchase)
            m_context.logPurchase(u"purchase value: "_s + valueText + u", currency: "_s + price->currency);
        if (m_context.userEvents) {
            m_context.userEvents->add(
                TrackGeneralEvent{m_routePath, user_event_names::kSubscriptionPurchased.toString(),
                                  JsonMap{{u"value"_s, valueText}, {u"currency"_s, price->currency}}});
        }
    }
    co_await showNotice(this, u"Success"_s, u"Your subscription has been updated."_s);
    if (self && self->m_close)
        self->m_close();
}

// Safe to call at any time after construction has made the widgets: it reads the members and the
// bloc's state and sets each widget to match, without relying on what was shown before.
void PlansContent::rebuild()
{
    const auto *loaded = std::get_if<UsageLoadedState>(&m_context.usage->state());
    const auto list = prices();

    // The drop-down follows the organization's prices.
    QStringList texts;
    for (const auto &p : list)
        texts << p.getPriceString();
    QStringList shown;
    for (int i = 0; i < m_priceBox->count(); ++i)
        shown << m_priceBox->itemText(i);
    // The list is refilled only when its texts differ, so ordinary state changes don't clear the
    // box. Signals are blocked because clearing and filling also move the current index.
    if (texts != shown) {
        const QSignalBlocker block(m_priceBox);
        m_priceBox->clear();
        m_priceBox->addItems(texts);
    }
    // The chosen price is looked up by its id, since its place in the list may have moved. If it
    // is gone, the index stays -1, the box shows no choice and the plan line is hidden.
    int selectedIndex = -1;
    const Price *current = nullptr;
    for (int i = 0; m_selected && i < list.size(); ++i) {
        if (list.at(i).priceId == m_selected->priceId) {
            selectedIndex = i;
            // Points into the local list, so it is valid only until this method returns.
            current = &list.at(i);
            break;
        }
    }
    {
        const QSignalBlocker block(m_priceBox);
        m_priceBox->setCurrentIndex(selectedIndex);
        for (int i = 0; i < m_priceBox->count(); ++i) {
            QFont font = m_priceBox->font();
            // Only the chosen entry is bold, so the others must be set back each time.
            font.setBold(i == selectedIndex);
            m_priceBox->setItemData(i, font, Qt::FontRole);
        }
    }
    // The first price is chosen right after the frame that shows the list, without a quantity.
    if (loaded && !m_selected && !list.isEmpty() && !m_preselectQueued) {
        // Several rebuilds can run before the timer fires; the flag keeps them from queuing more
        // than one choice.
        m_preselectQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_preselectQueued = false;
            // The state may have changed since the call was queued, so prices and choice are
            // looked at again. The rebuild that follows queues nothing more, because m_selected is
            // set by then.
            const auto now = prices();
            if (!m_selected && !now.isEmpty()) {
                m_selected = now.first();
                rebuild();
            }
        });
    }

    m_quantityArea->setVisible(m_quantity.has_value());
    if (m_quantity)
        m_quantityArea->setQuantity(*m_quantity);

    m_planLine->setVisible(loaded && current);
    if (loaded && current) {
        m_planLine->setText((isNewSubscription() ? u"To subscribe: "_s : u"Change to: "_s) +
                            current->getPriceString(m_quantity.value_or(1), true));
    }
    m_promotionRow->setVisible(isNewSubscription() && m_selected.has_value());

    // Ready needs a loaded state, a chosen price, no loading and no change under way. Otherwise
    // the button is grey and, for an existing subscription, reads "Processing...".
    const bool ready = loaded && m_selected && !loaded->loading && !m_updating;
    m_action->setText(isNewSubscription() ? u"Proceed to Checkout"_s
                                          : (ready ? u"Update my subscription"_s : u"Processing..."_s));
    m_action->setStyleSheet(
        ready ? QString() : u"QPushButton { background: %1; }"_s.arg(cssColour(kMyLightTheme.disabledGrey)));
    m_action->setProperty("ready", bool(ready));

    m_stack->setCurrentIndex(m_waiting ? 1 : 0);
    // An expired session can't be paid any more, so the request to keep the window open gives way
    // to the refresh button.
    const bool expired = loaded && loaded->sessionStatus == SessionStatus::expired;
    m_refresh->setVisible(expired);
    m_waitingHint->setVisible(!expired);
}

} // namespace vesparo
