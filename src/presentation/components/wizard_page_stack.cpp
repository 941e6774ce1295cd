/*
 * Keeps a single page in a layout without margins and swaps it whole: showLoading and showPage
 * both end in replace, which cuts the old page off from the wizard's senders before the new one
 * goes in.
 */
#include "presentation/components/wizard_page_stack.h"

#include "presentation/components/my_circle_loading.h"

#include <QVBoxLayout>

namespace vesparo {

WizardPageStack::WizardPageStack(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

WizardPageStack::~WizardPageStack() = default;

void WizardPageStack::showLoading()
{
    if (!m_page)
        replace(new MyCircleLoading);
}

void WizardPageStack::showPage(int id, const std::function<QWidget *()> &build)
{
    if (m_shownPage == id)
        return;
    // The id is kept before build runs, so a null result counts as well: the old page stays, and
    // the same id is not built again.
    m_shownPage = id;
    if (QWidget *page = build())
        replace(page);
}

void WizardPageStack::replace(QWidget *page)
{
    if (m_page) {
        // Children can be receivers in their own right, so cutting off the page alone would leave
        // them listening.
        QList<QObject *> parts{m_page.data()};
        for (auto *child : m_page->findChildren<QObject *>())
            parts << child;
        const QList<QObject *> senders = pageSenders();
        for (auto *sender : senders) {
            for (auto *part : std::as_const(parts))
                QObject::disconnect(sender, nullptr, part, nullptr);
        }
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    page->setParent(this);
    layout()->addWidget(page);
    page->show();
}

} // namespace vesparo
