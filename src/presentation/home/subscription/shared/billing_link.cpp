/*
 * Shows a line of text with a link for the owner of the selected organization and stays an empty
 * widget for others. Clicking the link hands the portal address to the opener function given at
 * construction; if that is missing or reports failure, a dialog shows the address instead.
 */
#include "presentation/home/subscription/shared/billing_link.h"

#include "presentation/components/address_not_opened_dialog.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vesparo {

bool ownsSelected(const std::optional<QString> &selectedId, const QList<Organization> &organizations)
{
    if (!selectedId)
        return false;
    // The first organization with the selected id decides.
    for (const auto &o : organizations) {
        if (o.id == *selectedId)
            return o.isOwner;
    }
    return false;
}

BillingLink::BillingLink(std::optional<QString> selectedId, const QList<Organization> &organizations,
                         QString portalUrl, std::function<bool(const QUrl &)> openUrl, QWidget *parent)
    : QWidget(parent)
    , m_portalUrl(std::move(portalUrl))
    , m_openUrl(std::move(openUrl))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // For a user who isn't the owner m_label stays null, so callers of label() must expect that.
    if (!ownsSelected(selectedId, organizations))
        return;
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::RichText);
    // The href is only a marker that makes the words clickable. The real address comes from
    // m_portalUrl when the link is activated.
    m_label->setText(u"To change your credit card info, go to your "
                     "<a href=\"#portal\" style=\"color:%1; text-decoration:none\">billing portal</a>"_s.arg(
                         cssColour(kThemeColours.link)));
    m_label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external links on, QLabel would open the href itself instead of emitting linkActivated.
    m_label->setOpenExternalLinks(false);
    connect(m_label, &QLabel::linkActivated, this, &BillingLink::openPortal);
    layout->addWidget(m_label);
}

BillingLink::~BillingLink() = default;

void BillingLink::openPortal()
{
    const QUrl url(m_portalUrl, QUrl::StrictMode);
    // The portal is the only way to change the card: without a browser the user is told where it is.
    if (!m_openUrl || !m_openUrl(url)) {
        showAddressNotOpened(this,
                             u"The billing portal could not be opened in a browser. Copy its address into "
                             "a browser to change your credit card info."_s,
                             url);
    }
}

} // namespace vesparo
