#pragma once

#include "domain/entities/documents/file_entity.h"
#include "presentation/components/source_file_viewer/page_zoom_view.h"
#include "presentation/components/source_file_viewer/source_page_list.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class MyLoadingFadingLine;
class PageImageCache;

// The pages of one source file, each under its page number, with the file's name and the caller's
// close, pop-out and dock-back actions above them when a close action is given. It jumps to a page
// when its caller gives it another one and reports the page at the top while the user scrolls.
class SourceFileViewer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SourceFileViewer)
public:
    explicit SourceFileViewer(QWidget *parent = nullptr, PageImageCache *cache = nullptr);
    ~SourceFileViewer() override;

    // The page for a scroll offset: the whole number nearest to offset / extent, halves away from zero,
    // plus one, kept within the file. None for a file without pages or an extent not yet known.
    static std::optional<int> pageForOffset(double offset, double itemExtent, qint64 numOfPages);
    // The list's index for a page the caller gives: page - 1, or 0 when absent or below 1.
    static int startIndex(std::optional<int> page);
    // The page height for a viewer `width` wide: a letter-sized page across the width inside the side
    // padding, and room under it. Every viewer that follows its width sizes its pages by this.
    static int pageHeightForWidth(int width);

    void setFile(std::optional<FileEntity> file);
    void setInitialPage(std::optional<int> page);
    void setPageHeight(int height);
    void setLoading(bool loading);
    void setOnClose(std::function<void()> action);
    void setOnPopOut(std::function<void()> action);
    void setOnDockBack(std::function<void()> action);
    void setOnPageChanged(std::function<void(int)> action) { m_onPageChanged = std::move(action); }

    const std::optional<FileEntity> &file() const { return m_file; }
    // 1 before the viewer is first shown.
    int currentPage() const { return m_currentPage; }
    // 0 until the viewer is first shown with a page height.
    int itemExtent() const;
    bool hasHeader() const;
    bool isShowingLoading() const;
    // A file whose page images do not exist yet (no proxy address) shows "--" in place of the pages.
    bool isShowingNoSource() const;
    // The file's whole name; the header shows it cut short with an ellipsis when it does not fit.
    QString headerTitle() const;
    QLabel *titleLabel() const { return m_title; }
    SourcePageList *pageList() const { return m_list; }
    PageZoomView *zoomView() const { return m_zoom; }
    // Opens page `page` in the full-window zoom view.
    void openZoom(int page);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildHeader();
    void elideTitle();
    void updateBody();
    void fixItemExtent();
    void onScrollChanged();
    void jumpToIndex(int index);

    PageImageCache *m_cache;
    std::optional<FileEntity> m_file;
    std::optional<int> m_initialPage;
    int m_pageHeight = 0;
    bool m_loading = false;
    int m_currentPage = 1;
    std::function<void()> m_onClose, m_onPopOut, m_onDockBack;
    std::function<void(int)> m_onPageChanged;

    QWidget *m_header;
    QLabel *m_title;
    QString m_titleText;
    QToolButton *m_dockBack;
    QToolButton *m_popOut;
    QToolButton *m_close;
    QStackedWidget *m_body;
    MyLoadingFadingLine *m_loadingLine;
    QLabel *m_noSource;
    SourcePageList *m_list;
    QPointer<PageZoomView> m_zoom;
};

} // namespace vesparo
