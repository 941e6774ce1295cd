#pragma once

#include <QStyledItemDelegate>

namespace vesparo {

// A template row of a template list: the radio mark, then in one line that wraps the "Custom" badge
// (for custom templates), the name and the credits, and the description below.
class ReportTemplateItem final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportTemplateItem)
public:
    // The row's parts, beside its plain text (title and description on two lines).
    enum Role {
        TitleRole = Qt::UserRole + 20, // name and credits
        DescriptionRole,
        CustomBadgeRole, // bool
        SelectedRole,    // bool: the row of the selected template
    };
    static constexpr int kBadgeFontPx = 10;

    explicit ReportTemplateItem(QObject *parent = nullptr);
    ~ReportTemplateItem() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The badge's box for a row whose text starts at `origin`.
    static QRect badgeRect(const QPoint &origin);
};

} // namespace vesparo
