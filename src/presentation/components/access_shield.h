#pragma once

#include "domain/enums/access_type.h"

#include <QPointer>
#include <QWidget>

namespace vesparo {

// Shows one of two versions of a control, or nothing, for one access level: `write` the normal child,
// `read` the read-only child made inert under the hint "Read Access Only", `none` nothing at all (the
// shield hides itself, so its neighbours close up). Inert means deaf to the pointer and to the keyboard:
// its widgets leave the focus chain and drop key presses and shortcuts, so Tab then Space fires nothing.
// The two children may be the same widget; the shield takes both.
class AccessShield final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessShield)
public:
    static inline const QString kReadOnlyHint = QStringLiteral("Read Access Only");

    AccessShield(AccessType accessType, QWidget *child, QWidget *readOnlyChild, QWidget *parent = nullptr);
    ~AccessShield() override;

    AccessType accessType() const { return m_accessType; }
    void setAccessType(AccessType accessType);

    QWidget *child() const { return m_child; }
    QWidget *readOnlyChild() const { return m_readOnlyChild; }
    // The widget shown now; none under `none`.
    QWidget *current() const;
    bool isInert() const { return m_inert != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void apply();
    void syncVisibility();
    void makeInert(QWidget *widget);
    void makeLive();
    void guard(QWidget *widget);

    AccessType m_accessType;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_readOnlyChild;
    QPointer<QWidget> m_inert;
};

} // namespace vesparo
