#pragma once

#include <QStyledItemDelegate>

namespace vesparo {

// Paints the rows of `ShareItemModel`: the grantee's icon, title with "(Pending)", the address below,
// and the two buttons "Access Control" (a cog) and "Remove Access" (a bin), which it reports.
class ShareItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareItemDelegate)
public:
    static inline const QString kAccessControlHint = QStringLiteral("Access Control");
    static inline const QString kRemoveHint = QStringLiteral("Remove Access");

    explicit ShareItemDelegate(QObject *parent = nullptr);
    ~ShareItemDelegate() override;

    // The two buttons of a row of `row`.
    static QRect accessButton(const QRect &row);
    static QRect removeButton(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void accessControlRequested(int row);
    void removeRequested(int row);
};

} // namespace vesparo
