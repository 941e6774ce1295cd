/*
 * Tells the user that a URL did not open and offers the address for copying. A non-empty answer
 * from mailRecipient marks the mail case, which changes the title, the default message and the
 * text in the field. Otherwise the field and its copy button appear if isWebUrl accepts the
 * address. showAddressNotOpened puts the dialog on an overlay host and returns a task that ends
 * with the route's result.
 */
#include "presentation/components/address_not_opened_dialog.h"

#include "core/external_url.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QString kTitle = u"Could Not Open the Page"_s;
const QString kMailTitle = u"Could Not Open the Mail Program"_s;

// Takes the task by value so that the coroutine frame owns it while waiting, and drops the
// QVariant it yields.
QCoro::Task<> awaitClosed(QCoro::Task<QVariant> result) { co_await std::move(result); }
QCoro::Task<> nothing() { co_return; }

} // namespace

QString mailRecipient(const QUrl &address)
{
    if (!address.isValid() || address.scheme().toLower() != u"mailto"_s)
        return {};
    return address.path(QUrl::FullyDecoded).trimmed();
}

QString addressNotOpenedMessage(const QUrl &address)
{
    if (!mailRecipient(address).isEmpty())
        return u"No mail program opened a new message. Write to this address from the mail program you "
               "use."_s;
    return u"The page could not be opened in a browser. Copy its address into a browser to open it."_s;
}

AddressNotOpenedDialog::AddressNotOpenedDialog(const QString &message, const QUrl &address, QWidget *parent)
    : AlertDialogFrame(parent)
    , m_message(message)
{
    setObjectName(u"AddressNotOpenedDialog"_s);
    const auto &t = kMyLightTheme;
    const QString recipient = mailRecipient(address);
    setTitle(wrappingLabel(recipient.isEmpty() ? kTitle : kMailTitle, 400, t.dialogTitle(),
                           t.color(t.strongText), this));
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(wrappingLabel(message, 400, t.bodyMedium(), t.color(t.strongText), content));
    // Only an address a browser could open is worth copying; it is shown whole, never as a link to click.
    // A mail address shows its recipient alone: what a mail program's "To" takes.
    if (isWebUrl(address) || !recipient.isEmpty()) {
        m_address =
            new QLineEdit(recipient.isEmpty() ? address.toString(QUrl::FullyEncoded) : recipient, content);
        m_address->setReadOnly(true);
        // The cursor would otherwise stand at the end, and a long address would show its tail
        // instead of its beginning.
        m_address->setCursorPosition(0);
        m_address->setMinimumWidth(320);
        column->addWidget(m_address);
    }
    setContent(content);
    // The copy button exists only together with the field, so its handler can use m_address
    // without a check.
    if (m_address) {
        m_copy = addButton(u"Copy Address"_s);
        connect(m_copy, &QPushButton::clicked, this, [this] {
            if (auto *clipboard = QGuiApplication::clipboard())
                clipboard->setText(m_address->text());
            m_copy->setText(u"Copied"_s);
        });
    }
    m_ok = addButton(u"OK"_s);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Looked up at the click, because the dialog is built before it has a route.
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
}

AddressNotOpenedDialog::~AddressNotOpenedDialog() = default;

// A plain function, not a coroutine: the dialog is built before it returns, so the references need
// not outlive the call.
QCoro::Task<> showAddressNotOpened(QWidget *context, const QString &message, const QUrl &address)
{
    auto *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        host = OverlayHost::primary();
    // Without a host no dialog appears and the task is already finished, so a waiting caller goes
    // straight on.
    if (!host)
        return nothing();
    return awaitClosed(host->showDialog(new AddressNotOpenedDialog(message, address))->result());
}

} // namespace vesparo
