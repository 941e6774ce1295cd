#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QListView;

namespace vesparo {

class DocumentsTree;
class FilePageListModel;
class PageImageCache;
class SourceFileViewer;

// The body of a documents screen while a file is open: the column of page numbers at the left and the
// file's pages beside it. Choosing a page in the column stores it as the open page; scrolling the pages
// only moves the highlight.
class FileView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileView)
public:
    static constexpr int kNarrowWidth = 480;
    static constexpr int kPageListWidth = 100;

    explicit FileView(DocumentsTree *tree, QWidget *parent = nullptr, PageImageCache *cache = nullptr);
    ~FileView() override;

    // The viewer's page height for the width it gets.
    static int pageHeightFor(int viewerWidth);

    int highlightedPage() const { return m_highlighted; }
    QListView *pageList() const { return m_pages; }
    SourceFileViewer *viewer() const { return m_viewer; }
    // Clicks row `page` (1-based) of the page list.
    void choosePage(int page);

Q_SIGNALS:
    // The highlighted page moved: a row was chosen or the pages were scrolled.
    void pageInViewChanged(int page);

private:
    void syncFromState();
    void updateLayout();
    void setHighlighted(int page);

    QPointer<DocumentsTree> m_tree;
    QListView *m_pages;
    FilePageListModel *m_model;
    SourceFileViewer *m_viewer;
    int m_highlighted = 1;
    // The open file and page of the state last shown.
    std::optional<std::pair<QString, int>> m_choice;
};

} // namespace vesparo
