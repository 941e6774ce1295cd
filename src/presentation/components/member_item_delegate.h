#pragma once

#include <QStyledItemDelegate>

namespace vesparo {

struct MemberItem;

// Draws `MemberItem` rows (model role `MemberItem::Role`): the account or question-mark icon, the name
// with "(Pending)", the e-mail address, and "Owner" or a remove button at the end.
class MemberItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberItemDelegate)
public:
    explicit MemberItemDelegate(QObject *parent = nullptr);
    ~MemberItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    // The remove button of a removable row was pressed.
    void removeRequested(const QModelIndex &index);
};

} // namespace vesparo
