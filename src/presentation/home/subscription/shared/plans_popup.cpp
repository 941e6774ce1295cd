/*
 * Frames the plan content as an overlay dialog with a close button and sizes it to the window
 * around it. `show()` finds an overlay host, builds the popup and hands it over. The close button
 * and the close callback given to the content both end in `closeDialog()`, which queues the
 * reloads and then pops the route. Popup and content each hold a copy of the context, so they
 * share the same blocs.
 */
#include "presentation/home/subscription/shared/plans_popup.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/usage/usage_bloc.h"
#include "core/clock.h"
#include "presentation/home/subscription/shared/plans_content.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

// `m_newSubscription` is taken from `activeSubscriptionId` before the body moves that optional
// into the content; `sizeHint()` relies on it afterwards.
PlansPopup::PlansPopup(SubscriptionContext context, QString routePath,
                       std::optional<QString> activeSubscriptionId, QString organizationId, QWidget *parent)
    : QFrame(parent)
    , m_context(std::move(context))
    , m_organizationId(std::move(organizationId))
    , m_newSubscription(!activeSubscriptionId)
{
    setProperty("variant", u"dialog"_s);
    setObjectName(u"PlansPopup"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    auto *header = new QHBoxLayout;
    header->addStretch(1);
    auto *close = new QToolButton(this);
    close->setIcon(icon(u"close", kMyLightTheme.color(kMyLightTheme.text)));
    close->setIconSize({22, 22});
    close->setAutoRaise(true);
    close->setToolTip(u"Close"_s);
    close->setAccessibleName(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &PlansPopup::closeDialog);
    m_closeButton = close;
    header->addWidget(close);
    header->addSpacing(8);
    layout->addLayout(header);
    // The context and the organization id are copied rather than moved, because `closeDialog()`
    // still reads both members.
    m_content = new PlansContent(
        m_context, std::move(activeSubscriptionId), m_organizationId, [this] { closeDialog(); },
        std::move(routePath), this);
    layout->addWidget(m_content, 1);
}

PlansPopup::~PlansPopup() = default;

// Leaves a margin on both sides and caps the result, with 200 as the floor of each dimension. A
// new subscription in a 1280 x 800 window gets 600 x 400; in a 500 x 700 window it is narrow and
// gets 500 - 2 * 24 = 452 by 500.
QSize PlansPopup::sizeHint() const
{
    // A popup not yet placed in a window is its own `window()`, which says nothing about the room
    // available, so the parent is tried next and then a fixed size.
    const QWidget *w = window() && window() != this ? window() : parentWidget();
    const QSize room = w ? w->size() : QSize(1280, 800);
    const bool narrow = room.width() <= 600;
    const int margin = narrow ? 24 : 48;
    const int width = narrow ? room.width() - 2 * margin : std::min(600, room.width() - 2 * margin);
    const int most = m_newSubscription ? (narrow ? 500 : 400) : (narrow ? 400 : 320);
    return {std::max(width, 200), std::min(most, std::max(200, room.height() - 2 * margin))};
}

// The pop comes last, so no member is read once the route has been told to end. `caseList` may be
// null and is then skipped, while `usage` and `clock` must be set.
void PlansPopup::closeDialog()
{
    const auto frame = UsageBloc::defaultTimeFrame(m_context.clock->now());
    m_context.usage->add(ReloadAllUsageEvent{m_organizationId, frame.first, frame.second});
    if (m_context.caseList)
        m_context.caseList->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

OverlayRoute *PlansPopup::show(QWidget *context, SubscriptionContext subscription, QString routePath,
                               std::optional<QString> activeSubscriptionId, QString organizationId)
{
    // A null `context`, or one without a host, falls back to the primary host.
    auto *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        host = OverlayHost::primary();
    if (!host)
        return nullptr;
    // Created only once a host is known: the popup has no parent here, so nothing would own it on
    // the early return.
    auto *popup = new PlansPopup(std::move(subscription), std::move(routePath),
                                 std::move(activeSubscriptionId), std::move(organizationId));
    return host->showDialog(popup, OverlayOptions{.dismissible = false});
}

} // namespace vesparo
