/*
 * Shows one organization's billing state out of `UsageBloc` and offers the buttons that open the
 * plan dialog. The constructor creates the widgets once; `rebuild()` fills them at construction
 * and again on each state change, and `placeBanner()` arranges the banner for the window's width.
 * The selected id, the organizations and the ownership are set at construction and not updated
 * here, so another selection needs a new widget.
 */
#include "presentation/home/subscription/shared/subscription_details.h"

#include "bloc/usage/usage_bloc.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/subscription/shared/billing_link.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The fixed size keeps the layout still when `rebuild()` switches the text between "Loading...",
// "UPGRADE" and "SUBSCRIBE".
QPushButton *actionButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(160, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The keys are the raw status values with underscores, so callers must pass the status itself and
// not the text shown in the label, where "past_due" has become "past due".
QString SubscriptionDetails::statusTooltip(const QString &status)
{
    static const QHash<QString, QString> texts{
        {u"incomplete"_s,
         u"The customer must make a successful payment within 23 hours to activate the subscription."_s},
        {u"incomplete_expired"_s,
         u"The initial payment on the subscription failed and the customer didn't make a successful payment "
         "within 23 hours of subscription creation."_s},
        {u"past_due"_s, u"Payment on the latest finalized invoice either failed or wasn't attempted."_s},
        {u"canceled"_s, u"The subscription was canceled."_s},
        {u"unpaid"_s, u"The latest invoice hasn't been paid but the subscription remains in place."_s},
    };
    return texts.value(status);
}

// `m_owner` is computed from the members, as the parameters have already been moved from. This
// relies on the declaration order in the class: `m_selectedId` and `m_organizations` before
// `m_owner`, and `m_banner` before its text and button.
SubscriptionDetails::SubscriptionDetails(std::shared_ptr<UsageBloc> usage, std::optional<QString> selectedId,
                                         QList<Organization> organizations, std::function<void()> openPlans,
                                         QWidget *parent)
    : QWidget(parent)
    , m_usage(std::move(usage))
    , m_selectedId(std::move(selectedId))
    , m_organizations(std::move(organizations))
    , m_openPlans(std::move(openPlans))
    , m_owner(ownsSelected(m_selectedId, m_organizations))
    , m_banner(new QFrame(this))
    , m_bannerText(
          new QLabel(u"Your free plan comes with limited usage and features. Subscribe now to unlock "
                     "full access and increase your usage limits."_s,
                     m_banner))
    , m_bannerButton(actionButton(u"SUBSCRIBE"_s, m_banner))
    , m_planButton(nullptr)
    , m_plan(new QLabel(this))
    , m_period(new QLabel(this))
    , m_status(new QLabel(this))
    , m_statusIcon(new QLabel(this))
    , m_credits(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    m_banner->setObjectName(u"FreePlanBanner"_s);
    // Selecting by object name keeps the background and the rounded corners off the label and the
    // button inside the banner.
    m_banner->setStyleSheet(u"QFrame#FreePlanBanner { background: %1; border-radius: 8px; }"_s.arg(
        cssColour(kThemeColours.infoSurface)));
    m_bannerText->setWordWrap(true);
    // Someone who is not an owner still sees the banner's text, but no button.
    m_bannerButton->setVisible(m_owner);
    connect(m_bannerButton, &QPushButton::clicked, this, [this] {
        if (m_openPlans)
            m_openPlans();
    });
    layout->addWidget(m_banner);
    placeBanner();

    auto *card = new QFrame(this);
    card->setObjectName(u"SubscriptionCard"_s);
    card->setStyleSheet(u"QFrame#SubscriptionCard { background: white; border: 1px solid %1;"
                        " border-radius: 8px; }"_s.arg(cssColour(kMyLightTheme.lightGrey)));
    auto *grid = new QVBoxLayout(card);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setSpacing(18);

    // The button wraps below the plan when the card is too narrow for both: a plain row would widen the
    // card past a narrow window and hide the button off to the side.
    auto *planRow = new FlowLayout(nullptr, 16);
    auto *planLine = new QWidget(card);
    auto *planLineLayout = new QHBoxLayout(planLine);
    planLineLayout->setContentsMargins(0, 0, 0, 0);
    planLineLayout->setSpacing(8);
    planLineLayout->addWidget(caption(u"Current Subscription:"_s, planLine));
    m_plan->setParent(planLine);
    planLineLayout->addWidget(m_plan);
    planRow->addWidget(planLine);
    // For anyone but an owner `m_planButton` stays null, so `rebuild()` and users of
    // `planButton()` have to check it.
    if (m_owner) {
        m_planButton = actionButton(u"SUBSCRIBE"_s, card);
        connect(m_planButton, &QPushButton::clicked, this, [this] {
            // The button stays enabled while it reads "Loading...", so the click itself is ignored
            // until `rebuild()` clears `m_loading`.
            if (!m_loading && m_openPlans)
                m_openPlans();
        });
        planRow->addWidget(m_planButton);
    }
    grid->addLayout(planRow);

    const auto row = [&](const QString &text, QLabel *value, QLabel *trailing = nullptr) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(caption(text, card));
        // The value labels were created as children of this widget in the initialiser list and
        // move into the card here.
        value->setParent(card);
        line->addWidget(value);
        if (trailing) {
            trailing->setParent(card);
            line->addWidget(trailing);
        }
        line->addStretch(1);
        grid->addLayout(line);
    };
    row(u"Current Period:"_s, m_period);
    row(u"Subscription Status:"_s, m_status, m_statusIcon);
    row(u"Current Available Credits:"_s, m_credits);
    layout->addWidget(card);
    layout->addStretch(1);

    // The signal covers later changes only, so the first fill is a direct call. `m_usage` shares
    // ownership of the bloc, which keeps the sender alive as long as this widget.
    connect(m_usage.get(), &UsageBloc::stateChanged, this, &SubscriptionDetails::rebuild);
    rebuild();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { placeBanner(); });
}

SubscriptionDetails::~SubscriptionDetails() = default;

// Safe to call repeatedly: the layout is replaced only when its direction has to change. Going
// from 700 to 650 wide does nothing, while going from 601 to 600 switches from a row to a column.
void SubscriptionDetails::placeBanner()
{
    // At 600 and below the text stands above the button, otherwise beside it.
    const bool narrow = window() && window()->width() <= 600;
    auto *current = qobject_cast<QBoxLayout *>(m_banner->layout());
    const auto direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (current && current->direction() == direction)
        return;
    // A widget accepts a new layout only once the old one is gone. Deleting a layout leaves its
    // widgets alive as children of the banner, so the same text and button are added again. On the
    // first call `current` is null and the delete does nothing.
    delete current;
    auto *layout = new QBoxLayout(direction, m_banner);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(16);
    layout->addWidget(m_bannerText, 1);
    layout->addWidget(m_bannerButton, 0, narrow ? Qt::AlignLeft : Qt::AlignVCenter);
}

// Writes every value label on each call, in both branches, so nothing from an earlier state stays
// visible. `subscription` is null when the state is not a loaded one, when no organization is
// selected, or when none is found for it.
void SubscriptionDetails::rebuild()
{
    const auto *loaded = std::get_if<UsageLoadedState>(&m_usage->state());
    const Subscription *subscription =
        loaded && m_selectedId ? loaded->subscriptionOf(*m_selectedId) : nullptr;
    // Any state other than `UsageLoadedState` counts as loading, and so does a loaded state that
    // is being refreshed. In the latter case the known subscription stays on display while the
    // button reads "Loading...".
    m_loading = !loaded || loaded->loading;

    // This condition is the exact opposite of the plan button's below, so an owner is offered
    // either the banner's button or the card's, not both.
    m_banner->setVisible(!subscription && !m_loading);
    m_plan->setText(subscription ? subscription->getSubscriptionPlanString() : u"N / A"_s);
    if (m_planButton) {
        m_planButton->setVisible(subscription || m_loading);
        if (m_loading)
            m_planButton->setText(u"Loading..."_s);
        else
            m_planButton->setText(subscription && subscription->status == u"active"_s ? u"UPGRADE"_s
                                                                                      : u"SUBSCRIBE"_s);
    }
    // A fixed locale keeps the dates independent of the system's settings: 5 March 2024 reads
    // "2024/03/05".
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    if (subscription) {
        m_period->setText(us.toString(subscription->currentPeriodStart, u"yyyy/MM/dd"_s) + u" ~ "_s +
                          us.toString(subscription->currentPeriodEnd, u"yyyy/MM/dd"_s));
        // `replace()` changes the string in place, so it works on a copy; the comparison and the
        // tooltip lookup below need the raw status.
        QString status = subscription->status;
        m_status->setText(status.replace(u'_', u' '));
        const bool active = subscription->status == u"active"_s;
        m_statusIcon->setVisible(true);
        m_statusIcon->setPixmap(
            icon(active ? u"check_circle" : u"error",
                 kMyLightTheme.color(active ? kThemeColours.successBright : kMyLightTheme.error))
                .pixmap(20, 20));
        // A pixmap does not tell which icon it was drawn from, so the choice is also kept as a
        // property, emptied when the icon is hidden.
        m_statusIcon->setProperty("statusIcon", active ? u"check"_s : u"error"_s);
        m_statusIcon->setToolTip(active ? QString() : statusTooltip(subscription->status));
    } else {
        m_period->setText(u"--"_s);
        m_status->setText(u"--"_s);
        m_statusIcon->setVisible(false);
        m_statusIcon->setProperty("statusIcon", QString());
        m_statusIcon->setToolTip(QString());
    }
    // Looked up separately from the subscription, so credits can show without one. A balance of 0
    // reads "0"; "--" stands for no value at all.
    const auto credits = loaded && m_selectedId ? loaded->creditsOf(*m_selectedId) : std::nullopt;
    m_credits->setText(credits ? QString::number(*credits) : u"--"_s);
}

} // namespace vesparo
