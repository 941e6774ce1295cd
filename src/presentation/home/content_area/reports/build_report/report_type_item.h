#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>
#include <QStringList>

namespace vesparo {

// A report type's tile: its icon above its name (up to two lines), a dark blue outline when it is the
// selected type. A type without templates is shown but takes no click.
class ReportTypeItem final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportTypeItem)
public:
    ReportTypeItem(QString reportType, bool hasTemplates, QWidget *parent = nullptr);
    ~ReportTypeItem() override;

    static constexpr int kNarrowWidth = 125;
    static constexpr int kHeight = 110;

    const QString &reportType() const { return m_type; }
    bool hasTemplates() const { return m_hasTemplates; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return {kNarrowWidth, kHeight}; }
    // The name as drawn at the tile's width: one or two lines, the second ending in "…" when cut.
    QStringList displayedLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont nameFont() const;
    QRect nameArea() const;

    QString m_type;
    bool m_hasTemplates;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace vesparo
