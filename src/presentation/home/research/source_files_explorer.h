#pragma once

#include "bloc/global_directory/global_directory_state.h"
#include "domain/entities/documents/document_entity.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;

namespace vesparo {

class FlowLayout;
class GlobalDirectoryBloc;
class MyLoadingFadingLine;
struct ResearchContext;

namespace research {

// Folders, and files whose status is "ready", can be picked; the rest take no input.
bool isDocumentSelectable(const DocumentEntity &entry);
// The icon of a row: a folder, a pending file ("queue", red), a locked one ("protected", red) or a
// document.
QString documentIconName(const DocumentEntity &entry);

// The open folder's entries with their ticks.
class FileListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SelectableRole = Qt::UserRole + 1, SelectedRole, IsFolderRole, IconRole, StatusRole };
    using QAbstractListModel::QAbstractListModel;
    void setState(const QList<DocumentEntity> &documents, const QSet<QString> &selectedIds);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const DocumentEntity &entry(int row) const { return m_documents.at(row); }

private:
    QList<DocumentEntity> m_documents;
    QSet<QString> m_selected;
};

// One row: a 50 px slot with the tick box of a ready file, the icon and the name.
class FileListItem final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 40;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// "Root" and the folders down to the open one, each a link back.
class FilePathArea final : public QWidget {
    Q_OBJECT
public:
    FilePathArea(std::shared_ptr<GlobalDirectoryBloc> directory, QWidget *parent = nullptr);
    void setPath(const QList<std::optional<DocumentEntity>> &path);
    QList<QPushButton *> parts() const;

private:
    std::shared_ptr<GlobalDirectoryBloc> m_directory;
    FlowLayout *m_flow;
};

// "Select All" / "Unselect All" and the search box that widens over the header.
class FileListTitleArea final : public QWidget {
    Q_OBJECT
public:
    FileListTitleArea(const ResearchContext &context, QWidget *parent = nullptr);
    ~FileListTitleArea() override;
    void setAllSelected(bool all);
    bool isSearchOn() const { return m_searchOn; }
    QCheckBox *selectAllBox() const { return m_box; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QToolButton *searchButton() const { return m_searchButton; }
    QLineEdit *searchField() const { return m_field; }
    QToolButton *closeButton() const { return m_close; }
    int searchBoxWidth() const { return m_boxWidth; }
    void toggleSearchMode();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void toggleAll();

    std::shared_ptr<GlobalDirectoryBloc> m_directory;
    std::function<void()> m_trackSearch;
    bool m_all = false;
    bool m_searchOn = false;
    int m_boxWidth = 36;
    QCheckBox *m_box;
    QPushButton *m_selectAll;
    QWidget *m_searchBox;
    QToolButton *m_searchButton;
    QLineEdit *m_field;
    QToolButton *m_close;
    QVariantAnimation *m_animation;
};

// The header over the list of the open folder.
class FileListView final : public QWidget {
    Q_OBJECT
public:
    FileListView(const ResearchContext &context, QWidget *parent = nullptr);
    void setState(const global_directory::DirectoryLoadedState *state);
    QListView *list() const { return m_list; }
    FileListModel *model() const { return m_model; }
    FileListTitleArea *titleArea() const { return m_title; }

private:
    void selectDocument(const QModelIndex &index);

    std::shared_ptr<GlobalDirectoryBloc> m_directory;
    FileListTitleArea *m_title;
    QListView *m_list;
    FileListModel *m_model;
};

// The user's folders, following the page's selection holder.
class SourceFilesExplorer final : public QWidget {
    Q_OBJECT
public:
    SourceFilesExplorer(const ResearchContext &context, QWidget *parent = nullptr);
    FilePathArea *pathArea() const { return m_path; }
    FileListView *listView() const { return m_view; }
    bool isShowingLoading() const;
    bool isVeiled() const;
    // Shown above the folder after a load failed, with "Try Again", until a load succeeds.
    QWidget *failureBar() const { return m_failure; }
    QPushButton *retryButton() const { return m_retry; }

    static inline const QString kLoadFailed = QStringLiteral("Your files could not be loaded.");

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void retry();

    std::shared_ptr<GlobalDirectoryBloc> m_directory;
    // The load to try again; the open folder's again when the failure was not a load.
    std::optional<global_directory::LoadDirectoryEvent> m_failedLoad;
    QWidget *m_failure;
    QPushButton *m_retry;
    QStackedWidget *m_stack;
    MyLoadingFadingLine *m_loading;
    FilePathArea *m_path;
    FileListView *m_view;
    QWidget *m_veil;
};

} // namespace research
} // namespace vesparo
