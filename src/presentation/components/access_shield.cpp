/*
 * Holds one or two widgets and switches between live, inert and hidden by access level. Each
 * change of level runs apply, which first undoes an earlier inert state, then picks the visible
 * child, makes it inert for `read`, and last shows or hides the shield itself. Inertness combines
 * mouse transparency on the child, a NoFocus policy on it and its descendants, and an event filter
 * that swallows input. The former focus policies are kept as properties on the widgets, where they
 * also mark what is already guarded.
 */
#include "presentation/components/access_shield.h"

#include <QApplication>
#include <QChildEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Where a guarded widget keeps the focus policy it had before it was made inert.
constexpr const char *kSavedFocusPolicy = "vesparoShieldFocusPolicy";

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

AccessShield::AccessShield(AccessType accessType, QWidget *child, QWidget *readOnlyChild, QWidget *parent)
    : QWidget(parent)
    , m_accessType(accessType)
    , m_child(child)
    , m_readOnlyChild(readOnlyChild ? readOnlyChild : child)
{
    setObjectName(u"AccessShield"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // When one widget plays both parts, the second pass finds it already parented here and does
    // not add it to the layout twice.
    for (QWidget *w : {m_child.data(), m_readOnlyChild.data()}) {
        if (w && w->parentWidget() != this) {
            w->setParent(this);
            layout->addWidget(w);
        }
    }
    // Called directly because setAccessType returns early for a level equal to the stored one.
    apply();
}

AccessShield::~AccessShield() = default;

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

void AccessShield::setAccessType(AccessType accessType)
{
    if (accessType == m_accessType)
        return;
    m_accessType = accessType;
    apply();
}

void AccessShield::apply()
{
    // Has to come first: one widget may serve both levels, and going from `read` to `write` must
    // give it back its focus policies.
    makeLive();
    QWidget *shown = current();
    if (m_child)
        m_child->setVisible(shown == m_child);
    if (m_readOnlyChild && m_readOnlyChild != m_child)
        m_readOnlyChild->setVisible(shown == m_readOnlyChild);
    if (m_accessType == AccessType::read && m_readOnlyChild)
        makeInert(m_readOnlyChild);
    setToolTip(m_accessType == AccessType::read ? kReadOnlyHint : QString());
    syncVisibility();
}

void AccessShield::syncVisibility()
{
    // Hidden, not merely empty: a layout leaves no spacing around a hidden widget. A shield without a
    // parent is not shown here (it would become a window of its own); it shows once it has one.
    if (m_accessType == AccessType::none)
        hide();
    else if (parentWidget())
        show();
}

bool AccessShield::event(QEvent *event)
{
    // A shield built without a parent was left unshown by apply; gaining one is the moment to show
    // it.
    if (event->type() == QEvent::ParentChange)
        syncVisibility();
    return QWidget::event(event);
}

void AccessShield::makeInert(QWidget *widget)
{
    // Set before the filters go in, since eventFilter swallows nothing while this is null.
    m_inert = widget;
    // The pointer passes through to the shield, which shows the hint.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    guard(widget);
    const auto inside = [widget](QWidget *w) { return w && (w == widget || widget->isAncestorOf(w)); };
    // A NoFocus policy does not take away focus already held, so it is cleared by hand.
    if (inside(QApplication::focusWidget()))
        QApplication::focusWidget()->clearFocus();
}

void AccessShield::guard(QWidget *widget)
{
    // Saves once only: a second visit would store NoFocus over the real policy, and makeLive could
    // not bring it back.
    if (!widget->property(kSavedFocusPolicy).isValid()) {
        widget->setProperty(kSavedFocusPolicy, int(widget->focusPolicy()));
        widget->setFocusPolicy(Qt::NoFocus);
        widget->installEventFilter(this);
    }
    // Goes down even from a widget guarded earlier, so children it has gained since are reached.
    for (auto *w : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        guard(w);
}

void AccessShield::makeLive()
{
    if (!m_inert)
        return;
    QWidget *widget = m_inert;
    // Cleared before the loop, so filters not yet removed let events pass.
    m_inert = nullptr;
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QList<QWidget *> all = widget->findChildren<QWidget *>();
    all.prepend(widget);
    for (auto *w : std::as_const(all)) {
        const QVariant saved = w->property(kSavedFocusPolicy);
        if (!saved.isValid())
            continue;
        w->removeEventFilter(this);
        w->setFocusPolicy(Qt::FocusPolicy(saved.toInt()));
        // An invalid QVariant removes the property, so the next guard saves the policy afresh.
        w->setProperty(kSavedFocusPolicy, QVariant());
    }
}

bool AccessShield::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_inert || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded) {
        // Widgets added later are held back as well.
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            guard(w);
        // Not swallowed: the parent still has to handle the arrival of its child.
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // Focus that reaches an inert widget (set by code) moves on at once.
        static_cast<QWidget *>(watched)->clearFocus();
        return true;
    }
    if (isInput(event->type())) {
        // Qt offers an ignored key or wheel event to the parent next, so it is accepted as well as
        // filtered. Accepting ShortcutOverride also keeps the key from firing a shortcut.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
