#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace vesparo {

class DocumentEntity;
class DocumentsTree;
class FolderDropTarget;

// Paints and answers one row of the file list: the check box of multi-select mode, the date, the icon
// and name, the labels, the status control and the delete button; wide from 600 px of window width,
// else one narrow list item. No widget per row: clicks, tooltips and the hand pointer are worked out
// from the row's geometry.
class FileListItem final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListItem)
public:
    FileListItem(DocumentsTree *tree, FolderDropTarget *drop, QWidget *view);
    ~FileListItem() override;

    enum class Part { none, check, name, editLabels, status, remove };
    struct Geometry {
        QRect check, date, name, labels, status, remove;
    };
    // Where each part of a row sits in `rect`.
    Geometry geometry(const QRect &rect, const DocumentEntity &entry) const;
    Part partAt(const QRect &rect, const DocumentEntity &entry, const QPoint &pos) const;

    // A folder always, a file only when "ready" (exactly); never an entry the user may not see.
    bool canClick(const DocumentEntity &entry) const;
    // The status control's tooltip, or empty when the status has none.
    static QString statusTooltip(const QString &status);
    // The date column: the date as held, "yyyy-MM-dd" in en_US, so a UTC time shows its UTC date.
    static QString dateText(const QDateTime &date);
    // What a press on `part` of `entry` does.
    void press(const DocumentEntity &entry, Part part);
    bool isWide() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QPointer<DocumentsTree> m_tree;
    QPointer<FolderDropTarget> m_drop;
    QWidget *m_view;
};

} // namespace vesparo
