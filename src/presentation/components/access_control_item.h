#pragma once

#include "domain/enums/access_type.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace vesparo {

class PopupMenuAnchor;

// One feature's line of the access window: the label at the left and, in 100 pixels at the right, the
// level as a bold word with a drop-down arrow. A click opens the menu "Read", "Write", "None" with a
// check mark before the current level; choosing one reports it.
class AccessControlItem final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessControlItem)
public:
    AccessControlItem(const QString &label, AccessType accessType, QWidget *parent = nullptr);
    ~AccessControlItem() override;

    static QString levelText(AccessType type); // "Read", "Write", "None"

    QString label() const;
    AccessType accessType() const { return m_accessType; }
    void setAccessType(AccessType type);

    QAbstractButton *levelButton() const { return m_button; }
    void openMenu();
    QWidget *menu() const;

Q_SIGNALS:
    void selected(vesparo::AccessType type);

private:
    AccessType m_accessType;
    QLabel *m_label;
    QAbstractButton *m_button;
    QLabel *m_level;
    PopupMenuAnchor *m_menu;
};

} // namespace vesparo
