#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace vesparo::test {

// The name a screen reader reads for `w`.
inline QString accessibleNameOf(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// The shown push and tool buttons under `root` that a screen reader would read without a name, each as
// its class, object name and tooltip, so that a failure says which.
inline QStringList unnamedButtons(QWidget *root)
{
    QStringList out;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || !(qobject_cast<QToolButton *>(b) || qobject_cast<QPushButton *>(b)))
            continue;
        if (accessibleNameOf(b).trimmed().isEmpty())
            out << QString::fromLatin1(b->metaObject()->className()) + u' ' + b->objectName() + u" tip=\"" +
                       b->toolTip() + u'"';
    }
    return out;
}

} // namespace vesparo::test
