/*
 * Shows an open file as a painted list of page numbers beside a page viewer and keeps the two on
 * the same page. The tree's state drives both: syncFromState() hands file, page and loading flag
 * to the viewer, and moves the highlight when the file and page pair has changed. A click in the
 * list goes the other way, as an event sent to the tree. Scrolling the viewer leaves the state
 * alone and only calls setHighlighted(), which marks the row, scrolls the list to it and emits
 * pageInViewChanged().
 */
#include "presentation/home/content_area/documents/file_view.h"

#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace vesparo {

// One row per page, "PAGE n"; the highlighted row has a light grey background.
class FilePageListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setPageCount(int count)
    {
        // A reset makes the view drop its layout and current item, so the unchanged count that
        // comes with an ordinary state change stops here.
        if (count == m_count)
            return;
        beginResetModel();
        m_count = count;
        endResetModel();
    }
    // Pages count from 1 and rows from 0: going from page 3 to 5 repaints rows 2 and 4 only. A
    // page outside the rows is stored but signals nothing.
    void setHighlighted(int page)
    {
        const int old = m_highlighted;
        m_highlighted = page;
        for (int row : {old - 1, page - 1})
            if (row >= 0 && row < m_count)
                Q_EMIT dataChanged(index(row), index(row));
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return QString(u"PAGE "_s + QString::number(index.row() + 1));
        if (role == Qt::BackgroundRole && index.row() + 1 == m_highlighted)
            return QColor::fromRgba(kMyLightTheme.lightGrey);
        return {};
    }

private:
    int m_count = 0;
    int m_highlighted = 1;
};

namespace {

class PageRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so the row shows no hover, focus or selection look, just the
    // background the model gives and the centred text.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid())
            painter->fillRect(option.rect, background.value<QColor>());
        QFont font = option.font;
        font.setPixelSize(11);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(QColor::fromRgba(kMyLightTheme.text));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
    }
    // Measures with the same 11 px bold font that paint() uses; the two have to change together.
    // The 12 px are split above and below the text by the centred drawing.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        QFont font = option.font;
        font.setPixelSize(11);
        font.setBold(true);
        return QSize(FileView::kPageListWidth, QFontMetrics(font).height() + 12);
    }
};

} // namespace

FileView::FileView(DocumentsTree *tree, QWidget *parent, PageImageCache *cache)
    : QWidget(parent)
    , m_tree(tree)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_model = new FilePageListModel(this);
    m_pages = new QListView(this);
    m_pages->setModel(m_model);
    m_pages->setItemDelegate(new PageRowDelegate(m_pages));
    m_pages->setUniformItemSizes(true);
    m_pages->setFrameShape(QFrame::NoFrame);
    m_pages->setFixedWidth(kPageListWidth);
    m_pages->setSelectionMode(QAbstractItemView::NoSelection);
    m_pages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->viewport()->setCursor(Qt::PointingHandCursor);
    m_pages->setAutoFillBackground(true);
    m_pages->setStyleSheet(u"QListView { background: %1; }"_s.arg(cssColour(kThemeColours.pageWell)));
    layout->addWidget(m_pages);
    layout->addSpacing(2);

    m_viewer = new SourceFileViewer(this, cache);
    layout->addWidget(m_viewer, 1);
    layout->addSpacing(2);

    connect(m_pages, &QListView::clicked, this,
            [this](const QModelIndex &index) { choosePage(index.row() + 1); });
    m_viewer->setOnPageChanged([this](int page) { setHighlighted(page); });
    if (m_tree)
        connect(m_tree, &DocumentsTree::stateChanged, this, &FileView::syncFromState);
    // The tree may already hold an open file whose stateChanged has gone by, so the state is read
    // once here, after the list, model and viewer exist.
    syncFromState();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateLayout(); });
}

FileView::~FileView() = default;

void FileView::choosePage(int page)
{
    if (!m_tree)
        return;
    setHighlighted(page);
    // The page the state already holds does not move the viewer by itself: after scrolling away from it,
    // the list, the path bar and the viewer would name different pages. Bring the viewer back to it.
    const DocumentsTreeFields *state = m_tree->loaded();
    if (state && state->selectedPage == page) {
        // The page passes through empty, so the second call hands over a changed value and not the
        // one already held.
        m_viewer->setInitialPage(std::nullopt);
        m_viewer->setInitialPage(page);
    }
    m_tree->send(documents::SelectFilePageEvent{page});
}

// Both choosing and scrolling end here, so row, list position and signal stay in step. For a page
// outside the rows index() is invalid and the list does not scroll.
void FileView::setHighlighted(int page)
{
    m_highlighted = page;
    m_model->setHighlighted(page);
    m_pages->scrollTo(m_model->index(page - 1));
    Q_EMIT pageInViewChanged(page);
}

void FileView::syncFromState()
{
    const DocumentsTreeFields *state = m_tree ? m_tree->loaded() : nullptr;
    const bool shown = state && state->selectedSourceFile && state->selectedPage;
    if (!shown) {
        m_pages->setVisible(false);
        m_viewer->setVisible(false);
        return;
    }
    m_viewer->setVisible(true);
    // The count is clamped while still 64 bits wide, so the cast to int cannot overflow and a
    // negative count gives an empty list. It is set before the highlight, which needs the row to
    // exist for scrolling.
    m_model->setPageCount(int(std::clamp<qint64>(state->selectedSourceFile->numOfPages, 0, 1'000'000)));
    m_viewer->setFile(state->selectedSourceFile);
    m_viewer->setInitialPage(state->selectedPage);
    m_viewer->setLoading(state->loading);
    // A newly chosen file or page is where the viewer goes: the highlight goes with it, also when the
    // swap of files moved the pages on the way.
    const std::pair<QString, int> choice{state->selectedSourceFile->id, *state->selectedPage};
    // Scrolling does not alter this pair. With page 3 open and the view scrolled to 8, a change of
    // the loading flag alone leaves the highlight on 8.
    if (m_choice != choice) {
        m_choice = choice;
        setHighlighted(std::max(1, *state->selectedPage));
    }
    updateLayout();
}

int FileView::pageHeightFor(int viewerWidth) { return SourceFileViewer::pageHeightForWidth(viewerWidth); }

void FileView::updateLayout()
{
    const DocumentsTreeFields *state = m_tree ? m_tree->loaded() : nullptr;
    const bool shown = state && state->selectedSourceFile && state->selectedPage;
    const int windowWidth = window() ? window()->width() : width();
    const bool narrow = windowWidth < kNarrowWidth;
    m_pages->setVisible(shown && !narrow);
    // The 4 px are the two 2 px spacers in the layout. A width of 904 leaves the viewer 800 beside
    // the list; in a narrow window a width of 404 leaves it 400.
    const int viewerWidth = width() - 4 - (narrow ? 0 : kPageListWidth);
    m_viewer->setPageHeight(pageHeightFor(viewerWidth));
}

} // namespace vesparo
