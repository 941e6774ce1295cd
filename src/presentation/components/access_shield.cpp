#include "presentation/components/access_shield.h"

#include <QVBoxLayout>

namespace vesparo {

AccessShield::AccessShield(AccessType accessType, QWidget *child, QWidget *readOnlyChild, QWidget *parent)
    : QWidget(parent)
    , m_accessType(accessType)
    , m_child(child)
    , m_readOnlyChild(readOnlyChild)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    if (readOnlyChild && readOnlyChild != child)
        layout->addWidget(readOnlyChild);
    apply();
}

AccessShield::~AccessShield() = default;

void AccessShield::setAccessType(AccessType accessType)
{
    if (accessType == m_accessType)
        return;
    m_accessType = accessType;
    apply();
}

QWidget *AccessShield::current() const
{
    switch (m_accessType) {
    case AccessType::write:
        return m_child;
    case AccessType::read:
        return m_readOnlyChild;
    case AccessType::none:
        break;
    }
    return nullptr;
}

bool AccessShield::isInert() const { return m_accessType == AccessType::read; }

void AccessShield::apply()
{
    QWidget *shown = current();
    for (QWidget *w : {m_child.data(), m_readOnlyChild.data()}) {
        if (w)
            w->setVisible(w == shown);
    }
    if (m_readOnlyChild)
        m_readOnlyChild->setEnabled(m_accessType != AccessType::read);
    if (m_child && m_child != m_readOnlyChild)
        m_child->setEnabled(true);
    setToolTip(m_accessType == AccessType::read ? kReadOnlyHint : QString());
    setVisible(m_accessType != AccessType::none);
}

} // namespace vesparo
