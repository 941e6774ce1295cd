#pragma once

#include "domain/entities/access/access_entity.h"

#include <QFrame>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace vesparo {

class AccessControlItem;

// The dialog that edits the three access levels of one grant: "Documents", "Reports" and "Contact". It
// edits a copy of the grant it was given and knows no state holder; "Update" hands the copy over,
// changed or not.
class AccessControlWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessControlWindow)
public:
    static constexpr int kWidth = 340;

    explicit AccessControlWindow(const AccessEntity &access, QWidget *parent = nullptr);
    ~AccessControlWindow() override;

    // The edited copy.
    const AccessEntity &access() const { return m_accessEntity; }
    AccessControlItem *item(FeatureType feature) const;
    QPushButton *updateButton() const { return m_update; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // "Update" was pressed; the window closes the route that shows it.
    void updated(const vesparo::AccessEntity &access);

private:
    AccessEntity m_accessEntity;
    AccessControlItem *m_items[3] = {};
    QPushButton *m_update;
};

// Shows the window over `context`'s window and completes with the edited access when "Update" is
// pressed, with nothing when it is closed any other way.
QCoro::Task<std::optional<AccessEntity>> showAccessControlWindow(QWidget *context, AccessEntity access);

} // namespace vesparo
