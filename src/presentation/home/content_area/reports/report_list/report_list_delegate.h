#pragma once

#include <QStyledItemDelegate>

namespace vesparo {

class ReportListModel;

// Paints one report row: the desktop columns (date, name, status chip, actions) or the narrow tile
// (name above its status). A narrow row of a status outside the known ones is empty.
class ReportListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportListDelegate)
public:
    static constexpr int kDateWidth = 150;
    static constexpr int kNameIndent = 35;
    static constexpr int kActionsWidth = 200;

    explicit ReportListDelegate(const ReportListModel *model, QObject *parent = nullptr);
    ~ReportListDelegate() override;

    void setNarrow(bool narrow) { m_narrow = narrow; }
    void setWindowWidth(int width) { m_windowWidth = width; }
    // 160 from 870 px of window width, else 120.
    int statusWidth() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const ReportListModel *m_model;
    bool m_narrow = false;
    int m_windowWidth = 1280;
};

} // namespace vesparo
