#pragma once

#include <QAbstractButton>

namespace vesparo {

// An on/off switch: a rounded track with a knob that sits right when on.
class TeamSwitch final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamSwitch)
public:
    explicit TeamSwitch(QWidget *parent = nullptr);
    ~TeamSwitch() override;

    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vesparo
