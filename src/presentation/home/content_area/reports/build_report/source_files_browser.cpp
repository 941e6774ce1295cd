/*
 * Draws a case's folders for picking source files from the state of one shared `DirectoryBloc`. A
 * press on a path entry or a tile only adds a `LoadDirectoryEvent`; the bloc's answer comes back
 * as `stateChanged`, which runs `SourceFilesBrowser::render`. That chooses the page and calls
 * `update` on the path bar and on either the tiles or the list. The path bar and the tiles do not
 * listen to the bloc themselves, so a new state reaches them through `render`.
 */
#include "presentation/home/content_area/reports/build_report/source_files_browser.h"

#include "bloc/directory/directory_bloc.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/content_area/reports/build_report/source_file_list.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

namespace {

// Null in any state but the loaded one, so callers must test it. The pointer reaches into the
// bloc's own state, so it is asked for at each use and not kept across state changes.
const directory::DirectoryLoadedState *loadedOf(const DirectoryBloc &directory)
{
    return std::get_if<directory::DirectoryLoadedState>(&directory.state());
}

// White at 70 %, taking the clicks meant for what it covers.
class Veil final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 179));
    }
    // A plain QWidget ignores mouse events, which hands them on to its parent; accepting ends them
    // here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

// Path bar

FilePathArea::FilePathArea(std::shared_ptr<DirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_flow(new FlowLayout(this, 2))
{
    setObjectName(u"sourceFilePathArea"_s);
    m_flow->setContentsMargins(0, 0, 0, 0);
}

FilePathArea::~FilePathArea() = default;

// A path entry without a folder stands for the root, so a path of none, A, B reads "Documents",
// "A", "B". An empty path still gives "Documents", while a state that is not loaded gives no names
// at all. Positions match `fullPath`, which `press` relies on.
QStringList FilePathArea::entries() const
{
    QStringList names;
    const auto *state = loadedOf(*m_directory);
    if (!state)
        return names;
    for (const auto &folder : state->fullPath)
        names << (folder ? folder->name() : u"Documents"_s);
    if (names.isEmpty())
        names << u"Documents"_s;
    return names;
}

void FilePathArea::press(int index)
{
    const auto *state = loadedOf(*m_directory);
    if (!state)
        return;
    // Index 0, an index outside the path and an entry without a folder all lead to the root. The
    // folder is copied, so it does not depend on the state that the event below may replace.
    const std::optional<DocumentEntity> folder =
        index > 0 && index < state->fullPath.size() ? state->fullPath[index] : std::nullopt;
    if (!folder)
        m_directory->add(directory::LoadDirectoryEvent{std::nullopt, std::nullopt, true, true});
    else
        m_directory->add(directory::LoadDirectoryEvent{std::nullopt, folder, false, true});
}

void FilePathArea::update()
{
    // `takeAt` hands over the layout item but not its widget, so both are disposed of here.
    // `deleteLater` keeps a pressed entry alive should this rebuild run inside its own click.
    while (auto *item = m_flow->takeAt(0)) {
        if (auto *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QStringList names = entries();
    const QFont font = textFont(text_styles::kBodyBold);
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0) {
            auto *chevron = new QLabel(this);
            chevron->setPixmap(
                icon(u"chevron_right", kMyLightTheme.color(kMyLightTheme.secondaryText)).pixmap(20, 20));
            m_flow->addWidget(chevron);
            chevron->show();
        }
        auto *entry = new QPushButton(names[i], this);
        entry->setFlat(true);
        entry->setFont(font);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(
            u"QPushButton { border: none; background: transparent; padding: 2px 4px; color: %1; }"_s.arg(
                kMyLightTheme.color(kMyLightTheme.text).name()));
        // The index is captured by value, as `i` has moved on by the time of a click.
        connect(entry, &QPushButton::clicked, this, [this, i] { press(i); });
        m_flow->addWidget(entry);
        // Shown at once, so that the bar has its height in this very layout pass.
        entry->show();
    }
    m_flow->invalidate();
    updateGeometry();
}

// Tiles

FoldersView::FoldersView(std::shared_ptr<DirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_tiles(new QWidget)
    , m_flow(new FlowLayout(m_tiles, 12))
    , m_empty(new QLabel(u"No Files Found"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The scroll area takes `m_tiles` over and places it inside its viewport; `update` counts on
    // that nesting.
    scroll->setWidget(m_tiles);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    m_tiles->setStyleSheet(u"background: transparent;"_s);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_empty, 1, Qt::AlignCenter);
    setForeground(m_empty, kMyLightTheme.color(kMyLightTheme.secondaryText));
}

FoldersView::~FoldersView() = default;

int FoldersView::tileWidth(int windowWidth)
{
    if (windowWidth < 480)
        return 80;
    return windowWidth < 870 ? 120 : 150;
}

QList<QToolButton *> FoldersView::tiles() const { return m_tiles->findChildren<QToolButton *>(); }

void FoldersView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Tiles are rebuilt only when the window crosses into another width step. `m_tileWidth` starts
    // at 0, which no step returns, so it differs until `update` has first run with a loaded state.
    if (tileWidth(windowWidthOf(this)) != m_tileWidth)
        update();
}

void FoldersView::update()
{
    while (auto *item = m_flow->takeAt(0)) {
        if (auto *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const auto *state = loadedOf(*m_directory);
    // Judged over all documents, files included, although only folders become tiles below.
    const bool empty = !state || state->documents.isEmpty();
    m_empty->setVisible(empty);
    // Two parents up from the tiles, past the viewport, is the scroll area itself, so it and the
    // label take turns in the same layout.
    m_tiles->parentWidget()->parentWidget()->setVisible(!empty);
    if (!state)
        return;
    m_tileWidth = tileWidth(windowWidthOf(this));
    // The icon stays 30 px narrower than its tile: 50 in a tile of 80, 120 in one of 150.
    const int iconSize = m_tileWidth - 30;
    for (const auto &entry : state->documents) {
        if (!entry.isFolder())
            continue;
        auto *tile = new QToolButton(m_tiles);
        tile->setIcon(icon(u"folder", kMyLightTheme.color(kMyLightTheme.primary)));
        tile->setIconSize({iconSize, iconSize});
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setAutoRaise(true);
        tile->setFixedWidth(m_tileWidth);
        tile->setCursor(Qt::PointingHandCursor);
        const QFontMetrics metrics(tile->font());
        tile->setText(metrics.elidedText(entry.name(), Qt::ElideRight, m_tileWidth - 8));
        tile->setToolTip(entry.name());
        // The click handler holds the bloc weakly, so a connection does not prolong its life, and
        // holds its own copy of the entry, as the loop's reference does not outlast this call.
        std::weak_ptr<DirectoryBloc> weak = m_directory;
        connect(tile, &QToolButton::clicked, this, [weak, entry] {
            if (auto directory = weak.lock())
                directory->add(directory::LoadDirectoryEvent{std::nullopt, entry, false, false});
        });
        m_flow->addWidget(tile);
        tile->show();
    }
    m_flow->invalidate();
}

// Browser

SourceFilesBrowser::SourceFilesBrowser(std::shared_ptr<DirectoryBloc> directory, Loading loading,
                                       bool listOnly, QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_listOnly(listOnly)
    , m_stack(new QStackedWidget(this))
    , m_loading(nullptr)
    , m_nothing(new QWidget(this))
    , m_loaded(new QWidget(this))
    , m_path(new FilePathArea(m_directory, m_loaded))
    , m_body(new QStackedWidget(m_loaded))
    , m_folders(new FoldersView(m_directory, m_body))
    , m_list(new FileListView(m_directory, m_body))
    , m_veil(new Veil(m_loaded))
{
    // The loading view depends on `loading`, so `m_loading` starts null; both branches set it
    // before it joins the stack below.
    if (loading == Loading::circle) {
        auto *holder = new QWidget(this);
        auto *centre = new QVBoxLayout(holder);
        centre->addWidget(new MyCircleLoading(holder), 0, Qt::AlignCenter);
        m_loading = holder;
    } else {
        auto *holder = new QWidget(this);
        auto *top = new QVBoxLayout(holder);
        top->setContentsMargins(0, 0, 0, 0);
        top->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), holder));
        top->addStretch();
        m_loading = holder;
    }
    auto *loadedLayout = new QVBoxLayout(m_loaded);
    loadedLayout->setContentsMargins(0, 0, 0, 0);
    loadedLayout->setSpacing(8);
    loadedLayout->addWidget(m_path);
    m_body->addWidget(m_folders);
    m_body->addWidget(m_list);
    loadedLayout->addWidget(m_body, 1);
    // The veil lies over the path bar and the body and is in no layout, so `render` and
    // `resizeEvent` have to size it by hand.
    m_veil->hide();

    m_stack->addWidget(m_nothing);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_loaded);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    // Connected first, then rendered once by hand, so that the state the bloc already has shows
    // without waiting for a change.
    connect(m_directory.get(), &BlocBase::stateChanged, this, &SourceFilesBrowser::render);
    render();
}

SourceFilesBrowser::~SourceFilesBrowser() = default;

bool SourceFilesBrowser::showsLoading() const { return m_stack->currentWidget() == m_loading; }
// Both stacks are asked, because `m_body` keeps its last page while the outer stack shows loading
// or nothing.
bool SourceFilesBrowser::showsTiles() const
{
    return m_stack->currentWidget() == m_loaded && m_body->currentWidget() == m_folders;
}
bool SourceFilesBrowser::showsList() const
{
    return m_stack->currentWidget() == m_loaded && m_body->currentWidget() == m_list;
}

void SourceFilesBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_veil->setGeometry(m_loaded->rect());
    // The list's header has a wide and a narrow form chosen by window width, so a resize must
    // refresh it even though the state is unchanged.
    if (const auto *state = loadedOf(*m_directory))
        m_list->titleArea()->update(*state);
}

void SourceFilesBrowser::render()
{
    const auto &state = m_directory->state();
    // This state replaces the whole view. A loaded state whose `loading` flag is set is another
    // case: its path and contents stay in sight under the veil.
    if (std::holds_alternative<directory::DirectoryLoadingState>(state)) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    const auto *loaded = std::get_if<directory::DirectoryLoadedState>(&state);
    if (!loaded) {
        m_stack->setCurrentWidget(m_nothing);
        return;
    }
    m_stack->setCurrentWidget(m_loaded);
    m_path->update();
    // `m_listOnly` wins over the browsing type held in the state. Only the view about to show is
    // updated, so the other may hold an older folder until it is chosen again.
    const bool tiles = !m_listOnly && loaded->browsingType == DocumentBrowsingType::grid;
    if (tiles) {
        m_folders->update();
        m_body->setCurrentWidget(m_folders);
    } else {
        m_list->update(*loaded);
        m_body->setCurrentWidget(m_list);
    }
    m_veil->setGeometry(m_loaded->rect());
    m_veil->setVisible(loaded->loading);
    if (loaded->loading)
        m_veil->raise();
}

} // namespace vesparo::build_report
