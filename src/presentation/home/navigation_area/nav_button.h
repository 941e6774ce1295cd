#pragma once

#include <QAbstractButton>

namespace vesparo {

// One entry of the navigation: an icon and, when expanded, its label, aligned left across the full
// width. A selected entry is drawn bold in the brand colour on grey.
class NavButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavButton)
public:
    NavButton(const QString &label, const QString &iconName, QWidget *parent = nullptr);

    QString label() const { return text(); }
    QString iconName() const { return m_iconName; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 44;
    // Where icons start, so that the rail's footer lines up with the entries.
    static constexpr int kIconLeft = 10;
    static constexpr int kIconSize = 22;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_iconName;
    bool m_selected = false;
    bool m_expanded = true;
    bool m_hovered = false;
};

} // namespace vesparo
