#pragma once

#include <QAbstractButton>

#include <functional>

namespace vesparo {

// One action of the documents control column: an icon over its label (or the icon alone, its label as
// the tooltip). Without an action it is drawn grey and does nothing.
class ControlButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControlButton)
public:
    ControlButton(QString label, QString iconName, std::function<void()> onPressed, bool showLabel,
                  QWidget *parent = nullptr);
    ~ControlButton() override;

    QString label() const { return m_label; }
    bool hasAction() const { return bool(m_onPressed); }
    bool showLabel() const { return m_showLabel; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_label;
    QString m_iconName;
    std::function<void()> m_onPressed;
    bool m_showLabel;
    bool m_hovered = false;
};

} // namespace vesparo
