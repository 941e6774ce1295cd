/*
 * Builds the support dialog: a title and three lines of text, each ending in a link. The local
 * helper `line` makes the labels alike and sends their link clicks to openLink(), which hands
 * addresses to the URL launcher. The labels are children of the dialog; m_lines only keeps
 * pointers to them, in display order.
 */
#include "presentation/home/navigation_area/support_dialog.h"

#include "presentation/home/navigation_area/navigation_dialog_service.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Building the link through QUrl percent-encodes characters that have a meaning in a URL: a "?" in
// the address becomes "%3F" instead of starting the mail's header fields.
QString mailtoOf(const QString &address)
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(address);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

SupportDialog::SupportDialog(const QString &supportEmail, const QUrl &communityUrl, QWidget *parent)
    : QFrame(parent)
{
    const auto &t = kMyLightTheme;
    setObjectName(u"SupportDialog"_s);
    setProperty("variant", u"dialog"_s);
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto *title = new QLabel(NavigationDialogService::kSupportTitle, this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(t.dialogTitle());
    setForeground(title, t.color(t.primary));
    column->addWidget(title);
    column->addSpacing(4);

    // The link colour is written into the HTML because a rich-text link does not take the label's
    // foreground colour.
    const QString blue = cssColour(kThemeColours.accentBlue);
    // Captures the constructor's locals by reference, so it must not be kept beyond the
    // constructor. `text` needs its own trailing space, as the link follows it directly.
    const auto line = [&](const QString &text, const QString &href, const QString &linkText) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setFont(t.bodyMedium());
        setForeground(label, t.color(t.text));
        // The address and link texts come from settings: escaped, they stay text.
        label->setText(text.toHtmlEscaped() + u"<a href=\""_s + href.toHtmlEscaped() +
                       u"\" style=\"color:"_s + blue + u"; text-decoration:none;\">"_s +
                       linkText.toHtmlEscaped() + u"</a>"_s);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With this set to true, QLabel would open links itself and not emit linkActivated, so
        // openLink() would not be reached.
        label->setOpenExternalLinks(false);
        connect(label, &QLabel::linkActivated, this, &SupportDialog::openLink);
        column->addWidget(label);
        m_lines << label;
    };
    line(u"To get live support, you can "_s, kLiveSupportHref, u"click here"_s);
    line(u"You can also email us at "_s, mailtoOf(supportEmail), supportEmail);
    // Fully encoded, the address survives the strict parsing that openLink() applies when it turns
    // the href back into a QUrl.
    line(u"For community support, please join our "_s, communityUrl.toString(QUrl::FullyEncoded),
         u"discord community"_s);
}

SupportDialog::~SupportDialog() = default;

void SupportDialog::openLink(const QString &href)
{
    if (href == kLiveSupportHref)
        return;
    // A failure to hand it on has no visible effect.
    openExternalUrl(QUrl(href, QUrl::StrictMode));
}

} // namespace vesparo
