#pragma once

#include "bloc/directory/directory_state.h"

#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QLabel;
class QListView;
class QPushButton;
class QCheckBox;
class QToolButton;

class QHBoxLayout;

namespace vesparo {

class DirectoryBloc;
class DocumentListModel;

// The report wizard's own views of a case's folders: they pick source files on a `DirectoryBloc`, where
// the documents screen's views of the same names organise them. One file per view family keeps the two
// apart.
namespace build_report {

// Width rules, measured on the top-level window.
inline constexpr int kListHeaderWidth = 600;
int windowWidthOf(const QWidget *widget);

// A file may be picked when it is "queue", "ready" or "protected"; anything else is refused.
bool isPickable(const FileEntity &file);

// One row of the list: check column, date, icon and name, labels. Clicks are worked out from the row.
class FileListItem final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListItem)
public:
    static constexpr int kCheckWidth = 50;
    static constexpr int kDateWidth = 110;
    static constexpr int kMinHeight = 40;
    // The check box's square in the first line `line` of a row, centred in the check column.
    static QRectF checkRect(const QRect &line);

    FileListItem(std::shared_ptr<DirectoryBloc> directory, QWidget *view);
    ~FileListItem() override;

    bool isWide() const;
    // What a click on a row does: a folder opens fetched anew, a pickable file toggles, others nothing.
    void press(const DocumentEntity &entry);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    const directory::DirectoryLoadedState *loaded() const;
    std::shared_ptr<DirectoryBloc> m_directory;
    QWidget *m_view;
};

// The list's header: select-all box, sorting headers and the label filter (wide), or "Select All" (narrow).
class FileListTitleArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListTitleArea)
public:
    FileListTitleArea(std::shared_ptr<DirectoryBloc> directory, QWidget *parent = nullptr);
    ~FileListTitleArea() override;
    void update(const directory::DirectoryLoadedState &state);

    QCheckBox *selectAllBox() const { return m_box; }
    // How far the list sets its rows in from its left edge, so that the box stands over the rows' boxes.
    void setRowInset(int inset);
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *dateHeader() const { return m_date; }
    QPushButton *filesHeader() const { return m_files; }
    QPushButton *labelsHeader() const { return m_labels; }
    QToolButton *filterButton() const { return m_filter; }

private:
    void toggleAll();
    void openFilter();

    std::shared_ptr<DirectoryBloc> m_directory;
    bool m_allSelected = false;
    QCheckBox *m_box;
    QHBoxLayout *m_boxLayout = nullptr;
    QPushButton *m_selectAll;
    QPushButton *m_date;
    QPushButton *m_files;
    QPushButton *m_labels;
    QToolButton *m_filter;
    QWidget *m_wide;
};

// The header above a scrolling list of every shown document, folders and files alike.
class FileListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListView)
public:
    FileListView(std::shared_ptr<DirectoryBloc> directory, QWidget *parent = nullptr);
    ~FileListView() override;
    void update(const directory::DirectoryLoadedState &state);

    FileListTitleArea *titleArea() const { return m_title; }
    QListView *listView() const { return m_list; }
    FileListItem *item() const { return m_item; }
    DocumentListModel *model() const { return m_model; }

private:
    void applyWidth();
    FileListTitleArea *m_title;
    QListView *m_list;
    DocumentListModel *m_model;
    FileListItem *m_item;
};

} // namespace build_report
} // namespace vesparo
