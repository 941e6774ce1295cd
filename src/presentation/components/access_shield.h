#pragma once

#include "domain/enums/access_type.h"

#include <QPointer>
#include <QWidget>

namespace vesparo {

// Shows one of two versions of a control, or nothing, for one access level: `write` the normal child,
// `read` the read-only child made inert (deaf to pointer and keyboard) under the hint "Read Access Only",
// `none` nothing at all.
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
    QWidget *current() const;
    bool isInert() const;

private:
    void apply();

    AccessType m_accessType;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_readOnlyChild;
};

} // namespace vesparo
