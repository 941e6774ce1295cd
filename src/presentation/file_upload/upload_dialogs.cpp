/*
 * Builds the two dialogs shown when a pick or drop is refused. Both fill the shared alert frame
 * with a title, a column of wrapped labels and an OK button, and both close by popping the overlay
 * route they sit in. The dialog about size adds a contact link that opens a mail to the support
 * address, or shows that address when it cannot be opened.
 */
#include "presentation/file_upload/upload_dialogs.h"

#include "core/app_config.h"
#include "presentation/components/address_not_opened_dialog.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kMaxWidth = 350;
// Leaves 48 pixels of the dialog's width free beside the text: 350 - 48 = 302.
constexpr int kTextWidth = kMaxWidth - 48;

QPushButton *closingOk(AlertDialogFrame *dialog, QPushButton *ok)
{
    // The route is looked up on the click, not here, because this runs inside the dialog's
    // constructor, before the caller can hand the dialog to an overlay. With the dialog as
    // context, the connection ends when the dialog is destroyed.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] {
        if (auto *route = OverlayRoute::of(dialog))
            route->pop();
    });
    return ok;
}

} // namespace

UnsupportedFileTypeDialog::UnsupportedFileTypeDialog(const QString &kinds, QWidget *parent)
    : AlertDialogFrame(parent)
{
    setObjectName(u"UnsupportedFileTypeDialog"_s);
    setMaximumWidth(kMaxWidth);
    const auto &t = kMyLightTheme;
    setTitle(
        wrappingLabel(u"Unsupported File Type"_s, kTextWidth, t.dialogTitle(), t.color(t.strongText), this));
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(wrappingLabel(u"Please upload files with supported formats:"_s, kTextWidth,
                                    t.bodyMedium(), t.color(t.strongText), content));
    // The kinds are shown as given, so their order and capitals are up to the caller.
    column->addWidget(
        wrappingLabel(kinds, kTextWidth, textFont(text_styles::kBodyBold), t.color(t.strongText), content));
    setContent(content);
    m_ok = closingOk(this, addButton(u"OK"_s));
}

UnsupportedFileTypeDialog::~UnsupportedFileTypeDialog() = default;

FileTooLargeDialog::FileTooLargeDialog(QWidget *parent)
    : AlertDialogFrame(parent)
{
    setObjectName(u"FileTooLargeDialog"_s);
    setMaximumWidth(kMaxWidth);
    const auto &t = kMyLightTheme;
    setTitle(wrappingLabel(u"File Upload Error"_s, kTextWidth, t.dialogTitle(), t.color(t.strongText), this));
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The limit is fixed text here and not derived from FileUploadUtils::kMaxTotalBytes, so a
    // change of that constant needs a change of this sentence too.
    column->addWidget(wrappingLabel(u"The file size should be less than 2 GB."_s, kTextWidth, t.bodyMedium(),
                                    t.color(t.strongText), content));
    m_contact = new QLabel(content);
    m_contact->setObjectName(u"ContactUsLink"_s);
    m_contact->setTextFormat(Qt::RichText);
    m_contact->setFont(t.bodyMedium());
    setForeground(m_contact, t.color(t.strongText));
    m_contact->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Keeps the label from opening the href, which is only a marker; the click arrives at the
    // linkActivated handler below, where the real address is built.
    m_contact->setOpenExternalLinks(false);
    m_contact->setText(u"If you need any support, <a href=\"contact\" style=\"color:%1; "
                       u"text-decoration:none\">Contact Us</a>"_s.arg(cssColour(kThemeColours.link)));
    connect(m_contact, &QLabel::linkActivated, this, [this] {
        // Without a mail program the user still gets the address to write to, now or after the
        // desktop's opener failed on it.
        const QUrl mail(u"mailto:"_s + AppConfig::instance().supportEmail());
        // Built before the attempt because it serves both cases: openExternalUrl receives it along
        // with the address, and the dialog below shows it when that call returns false.
        const QString message = addressNotOpenedMessage(mail);
        if (!openExternalUrl(mail, message))
            showAddressNotOpened(this, message, mail);
    });
    column->addWidget(m_contact);
    setContent(content);
    m_ok = closingOk(this, addButton(u"OK"_s));
}

FileTooLargeDialog::~FileTooLargeDialog() = default;

} // namespace vesparo
