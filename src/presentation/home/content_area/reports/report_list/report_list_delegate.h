#pragma once

#include "domain/enums/access_type.h"
#include "presentation/home/content_area/reports/report_list/report_actions.h"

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
    void setAccess(AccessType access) { m_access = access; }
    void setHasSelectedCase(bool has) { m_hasSelectedCase = has; }

    // A row's action slots and where they sit.
    struct PlacedSlot {
        ReportActionSlot slot;
        QRect rect;
    };
    QList<PlacedSlot> placedSlots(const QRect &row, const ReportEntity &report) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const ReportListModel *m_model;
    void paintSlots(QPainter *painter, const QRect &row, const ReportEntity &report, bool hovered) const;

    bool m_narrow = false;
    int m_windowWidth = 1280;
    AccessType m_access = AccessType::write;
    bool m_hasSelectedCase = true;
};

} // namespace vesparo
