/*
 * Holds one content widget in a margin-free layout made on first use, and swaps it when setContent
 * gets a different one.
 */
#include "route/route_shell.h"

#include <QVBoxLayout>

namespace vesparo {

RouteShell::RouteShell(QWidget *parent)
    : QWidget(parent)
{}

QVBoxLayout *RouteShell::contentLayout()
{
    if (!m_layout) {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
    return m_layout;
}

void RouteShell::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_content->hide();
        // Deletion waits for the event loop, so content may be replaced from within its own
        // handlers.
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        contentLayout()->addWidget(content, 1);
        content->show();
    }
}

} // namespace vesparo
