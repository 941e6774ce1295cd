/*
 * Shows folders as a grid of tiles or, when there are none, centred content chosen by place and
 * access: an upload placeholder, a button for a new folder, a bare region with a tooltip, or
 * nothing. setDocuments() fills the model and picks the stack page, and rebuildEmpty() makes the
 * empty content anew, also on state and access changes. Tile size follows the window's width in
 * three steps. A drop target reports drags, which turn the placeholder to its dragging look or
 * light the tile under the pointer; the tile delegate reads that highlight back from the view as
 * it paints.
 */
#include "presentation/home/content_area/documents/folders_view.h"

#include "bloc/user_event/user_event_names.h"
#include "presentation/home/content_area/documents/create_folder_window.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/document_upload.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/folder_drop_target.h"
#include "utils/breakpoints.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Belongs to the grid cell and not to the tile, which is painted at the top of its cell, so the
// gap falls below it.
constexpr int kRowGap = 24;
constexpr int kLookChangeMs = 200;

// Mixes each channel, alpha included: t of 0 gives `from`, 1 gives `to`. Nothing clamps t; callers
// pass animation progress, which the InOutQuad curve keeps within 0 to 1.
QColor blend(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

double between(double from, double to, double t) { return from + (to - from) * t; }

QVariantAnimation *lookAnimation(QObject *parent)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(kLookChangeMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    return animation;
}

// Keeps no size or highlight of its own but asks the view at each paint, so an animation step
// needs only a repaint of the viewport.
class FolderTileDelegate final : public QStyledItemDelegate {
public:
    FolderTileDelegate(FoldersView *view, DocumentsTree *tree)
        : QStyledItemDelegate(view)
        , m_view(view)
        , m_tree(tree)
    {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        const int tile = m_view->tileSize();
        return {tile, tileHeight(tile)};
    }

    // From the top: 4 px, the icon, 4 px, two text lines of 18 px, 4 px. A tile of 150 has a 120
    // px icon and is 168 high; one of 80 is 98 high.
    static int tileHeight(int tile) { return 4 + (tile - 30) + 4 + 2 * 18 + 4; }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *entry = DocumentListModel::entryAt(index);
        if (!entry)
            return;
        const auto &t = kMyLightTheme;
        const int tile = m_view->tileSize();
        // The tile takes its own size from the top left of the given rect, so the frame and text
        // do not depend on how large a rect the view passes.
        const QRect r(option.rect.topLeft(), QSize(tile, tileHeight(tile)));
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const double lit = m_view->highlightOf(entry->id());
        // Colours can run through the change but the font weight cannot, so the name turns
        // semi-bold at the halfway point.
        const bool hovered = lit >= 0.5;
        if (lit > 0) {
            QColor wash = t.color(t.primary);
            // The wash reaches 10% opacity and the border becomes solid; at 0.5 they are at 5% and
            // half.
            wash.setAlphaF(0.10 * lit);
            QColor border = t.color(t.primary);
            border.setAlphaF(lit);
            p->setBrush(wash);
            p->setPen(QPen(border, 2));
            p->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 8, 8);
        }
        const int iconSize = tile - 30;
        const QRectF iconRect(r.left() + (tile - iconSize) / 2.0, r.top() + 4, iconSize, iconSize);
        const QColor ink = blend(t.color(kThemeColours.heading), t.color(t.primary), lit);
        paintMaterialIcon(*p, iconRect, u"folder"_s, ink);
        if (m_tree->isBlocked(*entry)) {
            // The sign is a third of the icon and sits a little below its centre: on a tile of 150
            // it is 40 px wide and 10 px down.
            const double sign = iconSize / 3.0;
            const QRectF signRect(iconRect.center().x() - sign / 2,
                                  iconRect.center().y() - sign / 2 + tile / 15.0, sign, sign);
            paintMaterialIcon(*p, signRect, u"block"_s, t.color(t.lightGrey));
        }
        const QFont font = textFont(hovered ? text_styles::kBodySemiBold : text_styles::kBody);
        p->setFont(font);
        p->setPen(blend(t.color(t.text), t.color(t.primary), lit));
        const QRect textRect(r.left() + 4, int(iconRect.bottom()) + 4, tile - 8,
                             r.bottom() - int(iconRect.bottom()) - 4);
        // The name is cut to two lines' worth of width before it is wrapped, 284 px on a tile of
        // 150. It is measured with the font it is drawn in, as the semi-bold one runs wider.
        const QString name = QFontMetrics(font).elidedText(entry->name(), Qt::ElideRight, (tile - 8) * 2);
        p->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
        p->restore();
    }

private:
    FoldersView *m_view;
    DocumentsTree *m_tree;
};

} // namespace

// --- the placeholder ---------------------------------------------------------------------------------

FileUploadPlaceholder::FileUploadPlaceholder(std::function<void()> onChoose, QWidget *parent)
    : QWidget(parent)
    , m_onChoose(std::move(onChoose))
    , m_animation(lookAnimation(this))
{
    setObjectName(u"FileUploadPlaceholder"_s);
    // Nothing here is in a layout: applyProgress() places the button and paintEvent() the rest,
    // both counting on this fixed size.
    setFixedSize(400, 280);
    auto *button = new QPushButton(icon(u"upload"_s, Qt::white), u"Choose Files"_s, this);
    button->setObjectName(u"ChooseFiles"_s);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
        " padding: 12px 32px; font-weight: 600; }"_s.arg(kMyLightTheme.color(kMyLightTheme.primary).name()));
    button->adjustSize();
    m_choose = button;
    m_chooseOpacity = new QGraphicsOpacityEffect(button);
    m_chooseOpacity->setOpacity(1.0);
    // The button takes ownership of the effect, so the kept pointer is good for as long as the
    // button lives.
    button->setGraphicsEffect(m_chooseOpacity);
    connect(button, &QPushButton::clicked, this, [this] {
        if (m_onChoose)
            m_onChoose();
    });
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyProgress(value.toDouble()); });
    applyProgress(0);
}

FileUploadPlaceholder::~FileUploadPlaceholder() = default;

void FileUploadPlaceholder::setDragging(bool dragging)
{
    // The drop target also signals when only the hovered folder changes, so the same value can
    // come twice; restarting then would stretch the animation.
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    // From wherever the last change got to, so a quick in-and-out never jumps.
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(dragging ? 1.0 : 0.0);
    m_animation->start();
}

namespace {
// Where the column puts the button: under the icon, headline and "or".
int buttonTop(int iconSize) { return 20 + iconSize + 24 + 24 + 10 + 18 + 10; }
} // namespace

// With the normal 56 px icon the button starts at 162, and the footnote lies 24 px below its full
// height. With the 64 px icon the button starts at 170, so the gap narrows but the footnote stays
// put.
int FileUploadPlaceholder::footnoteTop() const
{
    // Where the normal look puts it, also while files are dragged over: the larger icon moves the button
    // down into the space above the footnote, never the footnote out of the placeholder.
    return buttonTop(56) + m_choose->sizeHint().height() + 24;
}

// The single entry for each animation step: it stores the progress, moves and fades the button,
// and schedules paintEvent(), which derives the remaining sizes and colours from the stored value.
void FileUploadPlaceholder::applyProgress(double progress)
{
    m_progress = progress;
    const int iconSize = qRound(between(56, 64, progress));
    const int y = buttonTop(iconSize);
    // The hint and not the current size is scaled, because the current size already carries the
    // last step's scaling and would shrink further each time. A hint of 200 by 40 ends at 190 by
    // 38.
    const QSize size = m_choose->sizeHint();
    const QSize shown = size * between(1.0, 0.95, progress);
    m_choose->setGeometry((width() - shown.width()) / 2, y, shown.width(), shown.height());
    m_chooseOpacity->setOpacity(between(1.0, 0.7, progress));
    update();
}

void FileUploadPlaceholder::paintEvent(QPaintEvent *)
{
    const auto &t = kMyLightTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon and the headline's words change at the middle of the change; sizes and colours run through.
    const bool dragLook = m_progress >= 0.5;
    const int iconSize = qRound(between(56, 64, m_progress));
    // These steps have to add up to buttonTop(). With a 56 px icon the headline is at 100, "or" at
    // 134 and the button at 162; a change to one spacing must be made in both places.
    int y = 20;
    paintMaterialIcon(p, QRectF((width() - iconSize) / 2.0, y, iconSize, iconSize),
                      dragLook ? u"cloud_done"_s : u"cloud_upload"_s,
                      blend(t.color(t.secondaryText), t.color(t.primary), m_progress));
    y += iconSize + 24;
    QFont headline = t.font();
    headline.setPixelSize(qRound(between(16, 18, m_progress)));
    headline.setWeight(QFont::DemiBold);
    p.setFont(headline);
    p.setPen(blend(t.color(t.text), t.color(t.primary), m_progress));
    p.drawText(QRect(0, y, width(), 24), Qt::AlignCenter,
               dragLook ? u"Release to upload files"_s : u"Drag and drop files here"_s);
    y += 24 + 10;
    p.setFont(textFont(text_styles::kBody));
    QColor grey = t.color(t.secondaryText);
    // Only the "or" fades to half; the footnote below sets its pen again and stays at full
    // strength.
    grey.setAlphaF(float(between(1.0, 0.5, m_progress)));
    p.setPen(grey);
    p.drawText(QRect(0, y, width(), 18), Qt::AlignCenter, u"or"_s);
    y = footnoteTop();
    p.setFont(textFont(text_styles::kCaption));
    p.setPen(t.color(t.secondaryText));
    p.drawText(QRect(0, y, width(), height() - y), Qt::AlignHCenter | Qt::AlignTop,
               u"Supported formats: PDF, DOC, DOCX, TXT, TIF, TIFF, ZIP\nMax file size: 2GB"_s);
}

// --- the grid ----------------------------------------------------------------------------------------

FoldersView::FoldersView(DocumentsTree *tree, QWidget *parent)
    : QWidget(parent)
    , m_tree(tree)
    , m_model(new DocumentListModel(this))
    , m_grid(new QListView)
    , m_emptyHolder(new QWidget)
    , m_litAnimation(lookAnimation(this))
    , m_fadingAnimation(lookAnimation(this))
{
    setObjectName(u"FoldersView"_s);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(20, 20, 20, 20);
    m_grid->setObjectName(u"FolderGrid"_s);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    // The list emits `entered` without a pressed button only while it tracks the mouse, and the
    // cursor shape below depends on that signal.
    m_grid->setMouseTracking(true);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setModel(m_model);
    // The order of the two addWidget() calls matters: setDocuments() switches by index, 0 for the
    // grid and 1 for the holder of the empty content.
    m_stack->addWidget(m_grid);
    auto *holderLayout = new QVBoxLayout(m_emptyHolder);
    holderLayout->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_emptyHolder);

    // The whole view is the area, so drags over the margins and over the empty page are handled
    // too, not just those over the grid.
    m_drop = new FolderDropTarget(tree, m_grid, this);
    m_grid->setItemDelegate(new FolderTileDelegate(this, tree));
    connect(m_drop, &FolderDropTarget::hoverChanged, this, [this] {
        // The empty content may also be a button or a plain region, or absent; the cast is then
        // null and only the tiles are updated.
        if (auto *placeholder = qobject_cast<FileUploadPlaceholder *>(m_empty.data()))
            placeholder->setDragging(m_drop->isDragHovering());
        followHover();
    });
    connect(m_litAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lit = value.toDouble();
        m_grid->viewport()->update();
    });
    connect(m_fadingAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fading = value.toDouble();
        m_grid->viewport()->update();
    });
    connect(m_grid, &QListView::clicked, this, &FoldersView::openAt);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QListView::entered, this, [this](const QModelIndex &index) {
        const auto *entry = DocumentListModel::entryAt(index);
        const bool blocked = !entry || m_tree->isBlocked(*entry);
        m_grid->viewport()->setCursor(blocked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    });
    // Both signals matter: the state tells which folder is open, and the access decides what an
    // empty one offers. Either can change without the list of documents being set again.
    connect(tree, &DocumentsTree::stateChanged, this, &FoldersView::rebuildEmpty);
    connect(tree, &DocumentsTree::accessChanged, this, &FoldersView::rebuildEmpty);
    refresh();
}

FoldersView::~FoldersView() = default;

int FoldersView::tileSizeFor(int windowWidth)
{
    // The lower documents limit is tested first, so it wins wherever both tests hold.
    if (windowWidth < kDocumentsNarrowWidth)
        return 80;
    if (isNarrowWidth(windowWidth))
        return 120;
    return 150;
}

// Until refresh() has stored a size, it is worked out from the window on each call.
int FoldersView::tileSize() const { return m_tile > 0 ? m_tile : tileSizeFor(documentsWindowWidth(this)); }

void FoldersView::setDocuments(const QList<DocumentEntity> &documents)
{
    // The model is filled first because rebuildEmpty() looks at its row count to decide whether
    // there is anything to build.
    m_model->setDocuments(documents);
    m_stack->setCurrentIndex(documents.isEmpty() ? 1 : 0);
    rebuildEmpty();
}

void FoldersView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void FoldersView::refresh()
{
    const int tile = tileSizeFor(documentsWindowWidth(this));
    // Runs on each resize, but the grid is laid out again only when the width crosses into another
    // step.
    if (tile == m_tile)
        return;
    m_tile = tile;
    // The cell is the tile plus the row gap in height: 80 by 122, 120 by 162 or 150 by 192.
    m_grid->setGridSize(QSize(tile, FolderTileDelegate::tileHeight(tile) + kRowGap));
    m_grid->setIconSize(QSize(tile - 30, tile - 30));
    m_model->refreshAll();
    m_grid->doItemsLayout();
}

double FoldersView::highlightOf(const QString &folderId) const
{
    // An empty id is also what m_litId holds when no folder is lit, so it must be answered before
    // the comparisons.
    if (folderId.isEmpty())
        return 0;
    if (folderId == m_litId)
        return m_lit;
    if (folderId == m_fadingId)
        return m_fading;
    return 0;
}

void FoldersView::followHover()
{
    // A drag that has left counts as an empty id, so the lit tile fades out by the same path as
    // when the pointer moves to a gap.
    const QString id = m_drop->isDragHovering() ? m_drop->hoveringFolderId() : QString();
    if (id == m_litId)
        return;
    // The tile left behind turns back from where it got to; the new one turns from where it was.
    const double start = highlightOf(id);
    // Both stop before the values change hands, since one that is not started again below would go
    // on writing its old progress. If A stands at 0.4 on its way out and B at 0.2 when the pointer
    // returns to A, A rises from 0.4 and B falls from 0.2.
    m_litAnimation->stop();
    m_fadingAnimation->stop();
    m_fadingId = m_litId;
    m_fading = m_lit;
    m_litId = id;
    m_lit = start;
    // An empty id has no tile to paint, so no animation runs for it; entering a first folder
    // starts only the rising one.
    if (!m_fadingId.isEmpty()) {
        m_fadingAnimation->setStartValue(m_fading);
        m_fadingAnimation->setEndValue(0.0);
        m_fadingAnimation->start();
    }
    if (!m_litId.isEmpty()) {
        m_litAnimation->setStartValue(m_lit);
        m_litAnimation->setEndValue(1.0);
        m_litAnimation->start();
    }
    m_grid->viewport()->update();
}

void FoldersView::openAt(const QModelIndex &index)
{
    const auto *entry = DocumentListModel::entryAt(index);
    if (!entry || !m_tree)
        return;
    // A folder the user may not enter stays shut in the user's tree.
    if (m_tree->isBlocked(*entry))
        return;
    m_tree->load(*entry, false, false, false);
}

void FoldersView::rebuildEmpty()
{
    // The old content goes in any case, so a grid that has gained entries keeps none behind it.
    // What replaces it starts out in its normal look.
    delete m_empty;
    if (!m_tree || m_model->rowCount() > 0)
        return;
    const auto *state = m_tree->loaded();
    // Both the tree and the folder are read at the click, not when the button was made. The click
    // is recorded even if the tree is not loaded, and then nothing more happens.
    auto choose = [this] {
        if (!m_tree)
            return;
        m_tree->track(user_event_names::kCaseDocumentsPlaceholderUploadButtonClicked,
                      user_event_names::kGlobalDocumentsPlaceholderUploadButtonClicked);
        if (!m_tree->loaded())
            return;
        uploadDocuments(this, *m_tree, m_tree->folderKey());
    };
    QWidget *content = nullptr;
    if (m_tree->isCaseTree()) {
        const auto access = m_tree->folderAccess();
        // In a case tree no access leaves the page blank, read access shows the placeholder
        // without letting it be used, and the remaining levels get a working one.
        if (access != AccessType::none) {
            auto *placeholder = new FileUploadPlaceholder(choose);
            if (access == AccessType::read) {
                // Read access shows it deaf to the pointer, and never in its dragging look.
                makeReadOnly(placeholder);
            }
            content = placeholder;
        }
    } else if (state && state->currentFolder && !m_tree->isAtCasesFolder()) {
        // The user's own folder offers a new folder in place of an upload, and is tested first, so
        // its permission field plays no part.
        if (m_tree->isAtUserFolder()) {
            auto *button = new QPushButton(u"Create a New Folder"_s);
            button->setObjectName(u"CreateNewFolder"_s);
            button->setProperty("variant", u"text"_s);
            button->setCursor(Qt::PointingHandCursor);
            button->setFont(textFont(text_styles::kTitle));
            connect(button, &QPushButton::clicked, this, [this] { openCreateFolderWindow(this, m_tree); });
            content = button;
        } else if (state->currentFolder->fields().permission) {
            const auto access = m_tree->folderAccess();
            // Outside a case tree, write access gives the placeholder and read access the region
            // below; with other levels the page stays blank.
            if (access == AccessType::write) {
                content = new FileUploadPlaceholder(choose);
            } else if (access == AccessType::read) {
                auto *region = new QWidget;
                region->setObjectName(u"ReadOnlyRegion"_s);
                // The same size as the placeholder, so the tooltip answers over the space where
                // the upload area would be.
                region->setFixedSize(400, 280);
                region->setToolTip(kReadAccessOnly);
                content = region;
            }
        }
    }
    if (content) {
        // Adding it to the layout makes the holder its parent, and the layout's alignment centres
        // it.
        m_emptyHolder->layout()->addWidget(content);
        m_empty = content;
    }
}

} // namespace vesparo
