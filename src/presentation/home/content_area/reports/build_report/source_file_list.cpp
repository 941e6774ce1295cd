/*
 * Shows a folder's documents as a list with tick marks, a sortable header and a label filter. The
 * directory bloc holds the documents, selection, sorting and filter; clicks on rows, header and
 * chips only send it events. FileListView::update passes a loaded state to the header and the
 * model, while the row delegate reads the ticks from the bloc as it paints. Header, rows and
 * spacing switch between a wide and a narrow form at the same window width, kListHeaderWidth.
 */
#include "presentation/home/content_area/reports/build_report/source_file_list.h"

#include "bloc/directory/directory_bloc.h"
#include "presentation/components/column_sort_button.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/row_check_box.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/documents/document_list_model.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

namespace {

constexpr int kChipHeight = 22;
constexpr int kChipGap = 4;

QFont chipFont() { return textFont(text_styles::kCaption); }

// The text plus 8 px of padding on either side. Painting and the width reserved in
// FileListItem::paint both use this, so they agree.
int chipWidth(const QFontMetrics &metrics, const QString &label)
{
    return metrics.horizontalAdvance(label) + 16;
}

// Label chips in a row from `left`, cut at `right`; they take no clicks.
void paintChips(QPainter &painter, const QList<QString> &labels, int left, int right, int top)
{
    painter.setFont(chipFont());
    const QFontMetrics metrics(painter.font());
    int x = left;
    for (const auto &label : labels) {
        const int width = chipWidth(metrics, label);
        // A chip is drawn whole or not at all. The first one that would cross the right edge ends
        // the row, even if a shorter label follows it.
        if (x + width > right)
            break;
        const QRectF chip(x, top, width, kChipHeight);
        QPainterPath path;
        path.addRoundedRect(chip, 11, 11);
        painter.fillPath(path, kMyLightTheme.color(kMyLightTheme.lightGrey));
        painter.setPen(kMyLightTheme.color(kMyLightTheme.text));
        painter.drawText(chip, Qt::AlignCenter, label);
        x += width + kChipGap;
    }
}

QPushButton *sortHeader(const QString &text, QWidget *parent)
{
    auto *button = new ColumnSortButton(text, parent);
    button->setStyleSheet(u"QPushButton { color: %1; background: transparent; padding: 4px %3px; text-align: "
                          u"left; border: none; }"
                          u"QPushButton:hover { background: %2; border-radius: 6px; }"_s
                              .arg(cssColour(kMyLightTheme.strongText), cssColour(kMyLightTheme.surfaceTint))
                              .arg(ColumnSortButton::kPadding));
    return button;
}

// The label filter's chips, following the selection's holder while the sheet is open.
class LabelFilterContent final : public QWidget {
public:
    explicit LabelFilterContent(std::shared_ptr<DirectoryBloc> directory)
        : m_directory(std::move(directory))
        , m_flow(new FlowLayout(this, 8))
    {
        setObjectName(u"LabelFilterContent"_s);
        connect(m_directory.get(), &BlocBase::stateChanged, this, &LabelFilterContent::rebuild);
        rebuild();
    }

    void rebuild()
    {
        // takeAt gives up ownership of the layout item, so the item is deleted here. Its chip goes
        // through deleteLater because the rebuild may have been set off by that chip's own click,
        // whose signal must finish first.
        while (auto *item = m_flow->takeAt(0)) {
            if (auto *w = item->widget())
                w->deleteLater();
            delete item;
        }
        const auto *state = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
        // Without a loaded state there are no labels to offer, so the sheet's content stays empty
        // until the next change.
        if (!state)
            return;
        auto add = [&](const QString &text, bool selected, directory::DirectoryEvent event, bool dark) {
            auto *chip = new LabelChip(text);
            chip->setCheckable(true);
            chip->setShowsCheck(true);
            chip->setChecked(selected);
            if (dark)
                chip->setStyle(LabelChip::Style::dark);
            // The click handler holds the bloc weakly, so a chip waiting for deletion does not
            // keep it alive.
            std::weak_ptr<DirectoryBloc> weak = m_directory;
            connect(chip, &QAbstractButton::clicked, this, [weak, event] {
                if (auto directory = weak.lock())
                    directory->add(event);
            });
            m_flow->addWidget(chip);
        };
        // Only the sizes are compared. With 3 labels in the folder, "Select All" is ticked when 3
        // are in the filter and unlabelled files are shown too; switching either off unticks it.
        const bool all = state->filterLabels.size() == state->folderLabels.size() && state->showNonLabeled;
        add(u"Select All"_s, all, directory::SelectAllLabelsEvent{}, true);
        add(u"Non-Labeled"_s, state->showNonLabeled, directory::SelectNonLabeledEvent{}, false);
        for (const auto &label : sortedLabels(state->folderLabels.values()))
            add(label, state->filterLabels.contains(label), directory::SelectFilterLabelEvent{label}, false);
        // The new chips may wrap into a different number of lines, so the cached layout is dropped
        // and the surrounding scroll area is told to ask for the size again.
        m_flow->invalidate();
        updateGeometry();
    }

private:
    std::shared_ptr<DirectoryBloc> m_directory;
    FlowLayout *m_flow;
};

} // namespace

// The whole window's width, not the widget's own, so the header and the rows reach the same answer
// although their own widths differ.
int windowWidthOf(const QWidget *widget) { return widget->window()->width(); }

// Decides both whether a press selects the file and whether the row shows a tick box. Protected
// files count as pickable here; SelectFilesPage::pressSelect is what stops them later.
bool isPickable(const FileEntity &file)
{
    return file.status == u"ready" || file.status == u"queue" || file.status == u"protected";
}

// Row

FileListItem::FileListItem(std::shared_ptr<DirectoryBloc> directory, QWidget *view)
    : QStyledItemDelegate(view)
    , m_directory(std::move(directory))
    , m_view(view)
{}

FileListItem::~FileListItem() = default;

bool FileListItem::isWide() const { return windowWidthOf(m_view) >= kListHeaderWidth; }

const directory::DirectoryLoadedState *FileListItem::loaded() const
{
    return std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
}

// A folder is opened and a pickable file is passed on for selection; pressing another file does
// nothing. No tick is changed here, since it is painted from the bloc's state.
void FileListItem::press(const DocumentEntity &entry)
{
    if (entry.isFolder()) {
        m_directory->add(directory::LoadDirectoryEvent{std::nullopt, entry, false, false});
        return;
    }
    const auto *file = entry.file();
    if (file && isPickable(*file))
        m_directory->add(directory::SelectFileEvent{*file});
}

// The tick box's square, centred in the check column and in the line's height. It is static so
// that setRowInset can place the header's box by the same sum.
QRectF FileListItem::checkRect(const QRect &line)
{
    const int side = RowCheckBox::kGlyphSize;
    return QRectF(line.left() + (kCheckWidth - side) / 2, line.top() + (line.height() - side) / 2.0, side,
                  side);
}

QSize FileListItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *entry = DocumentListModel::entryAt(index);
    if (!entry)
        return {};
    int height = 48;
    const auto *file = entry->file();
    // On a narrow window the labels move below the name, which makes such a row 48 + 22 + 6 = 76
    // px high, or kMinHeight if that is larger. Wide rows draw them beside the name and need no
    // extra height.
    if (!isWide() && file && !file->labels.isEmpty())
        height += kChipHeight + 6;
    return {option.rect.width(), std::max(kMinHeight, height)};
}

void FileListItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const auto *entry = DocumentListModel::entryAt(index);
    if (!entry)
        return;
    const auto &theme = kMyLightTheme;
    const QRect r = option.rect;
    const auto *file = entry->file();
    const auto *state = loaded();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->fillPath(background, hovered ? theme.color(theme.surfaceTint) : theme.color(theme.canvas));

    const bool wide = isWide();
    const int lineTop = r.top();
    // On a narrow window the box, icon and name are centred in the top 48 px only, so they stay
    // put whether or not labels follow below.
    const int lineHeight = wide ? r.height() : 48;
    const int iconY = lineTop + (lineHeight - 20) / 2;

    // The check column: a box for a pickable file, a red mark for one that is not, nothing for a folder.
    if (file) {
        const QRectF box = checkRect(QRect(r.left(), lineTop, r.width(), lineHeight));
        if (isPickable(*file)) {
            // Without a loaded state the box is painted unticked.
            const bool selected = state && state->selectedFileIds.contains(file->id);
            RowCheckBox::paint(*painter, box, RowCheckBox::Look::glyph, selected);
        } else {
            paintMaterialIcon(*painter, box, u"error", theme.color(theme.error));
        }
    }
    int x = r.left() + kCheckWidth;
    painter->setFont(theme.bodyMedium());
    if (wide) {
        painter->setPen(theme.color(theme.secondaryText));
        // The fixed locale keeps the date's digits the same whatever the system's language is.
        painter->drawText(QRect(x, lineTop, kDateWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QLocale(u"en_US"_s).toString(entry->fields().dateCreated, u"yyyy-MM-dd"_s));
        x += kDateWidth;
    }
    const QString iconName = entry->isFolder()                      ? u"folder"_s
                             : file && file->status == u"protected" ? u"lock"_s
                                                                    : u"description"_s;
    const QColor iconColour = entry->isFolder()                      ? theme.color(theme.primary)
                              : file && file->status == u"protected" ? theme.color(theme.error)
                                                                     : theme.color(theme.secondaryText);
    paintMaterialIcon(*painter, QRectF(x, iconY, 20, 20), iconName, iconColour);
    x += 28;

    // Labels at the right (wide) or under the name (narrow).
    const QList<QString> labels = file ? file->labels : QList<QString>{};
    int nameRight = r.right() - 12;
    if (wide && !labels.isEmpty()) {
        const QFontMetrics chips(chipFont());
        int width = 0;
        for (const auto &label : labels)
            width += chipWidth(chips, label) + kChipGap;
        // Labels may take at most a third of the row, so a long list of them cannot push out the
        // name: in a 900 px row they stop at 300 px and paintChips drops what does not fit.
        width = std::min(width, r.width() / 3);
        nameRight -= width;
        // The offsets match the reserved width exactly. Chips of 40 and 60 px reserve 40 + 4 + 60
        // + 4 = 108 px, start 112 px before the right edge and end 8 px before it, which is just
        // the limit passed here. Changing one offset alone can make the last chip disappear.
        paintChips(*painter, labels, nameRight + 8, r.right() - 8, lineTop + (lineHeight - kChipHeight) / 2);
    }
    // paintChips leaves its own font and pen on the painter, so both are set again before the name
    // is measured and drawn.
    painter->setFont(theme.bodyMedium());
    painter->setPen(theme.color(theme.text));
    const QRect nameRect(x, lineTop, nameRight - x, lineHeight);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(entry->name(), Qt::ElideRight, nameRect.width()));
    // The chips start 44 px below the row's top and end at 66, inside the 76 px that sizeHint asks
    // for. They line up with the name, not with the icon.
    if (!wide && !labels.isEmpty())
        paintChips(*painter, labels, x, r.right() - 8, lineTop + lineHeight - 4);
    painter->restore();
}

bool FileListItem::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &,
                               const QModelIndex &index)
{
    const auto *entry = DocumentListModel::entryAt(index);
    if (!entry)
        return false;
    // A row reacts when the left button is released. Other events return false and go unhandled
    // here.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Copied: the press may change the model under the entry.
        const DocumentEntity pressed = *entry;
        press(pressed);
        return true;
    }
    return false;
}

// Header

FileListTitleArea::FileListTitleArea(std::shared_ptr<DirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_box(new RowCheckBox(RowCheckBox::Look::glyph, this))
    , m_selectAll(new QPushButton(this))
    , m_date(sortHeader(u"Date"_s, this))
    , m_files(sortHeader(QString(), this))
    , m_labels(sortHeader(u"Labels"_s, this))
    , m_filter(new QToolButton(this))
    , m_wide(new QWidget(this))
{
    setObjectName(u"sourceFileListTitleArea"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    auto *boxSlot = new QWidget(this);
    boxSlot->setFixedWidth(FileListItem::kCheckWidth);
    // This layout has to exist before setRowInset is called, since that writes its margins.
    m_boxLayout = new QHBoxLayout(boxSlot);
    // The rows' box, drawn the same and standing in the same column.
    setRowInset(0);
    m_box->setParent(boxSlot);
    // Only the box itself: a click beside it must not count as one on it.
    m_box->setFixedSize(m_box->sizeHint());
    m_boxLayout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(boxSlot);

    m_selectAll->setFlat(true);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    m_selectAll->setProperty("variant", u"text"_s);
    m_selectAll->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; padding: 4px 8px; }"_s.arg(
            kMyLightTheme.color(kMyLightTheme.primary).name()));
    row->addWidget(m_selectAll);

    auto *wide = new QHBoxLayout(m_wide);
    wide->setContentsMargins(0, 0, 0, 0);
    wide->setSpacing(0);
    // These four were created as children of the title area. Moving them into m_wide lets update
    // show or hide them together with one call.
    m_date->setParent(m_wide);
    m_files->setParent(m_wide);
    m_labels->setParent(m_wide);
    m_filter->setParent(m_wide);
    m_date->setFixedWidth(FileListItem::kDateWidth);
    wide->addWidget(m_date);
    wide->addWidget(m_files, 1);
    wide->addWidget(m_labels);
    m_filter->setAutoRaise(true);
    m_filter->setCursor(Qt::PointingHandCursor);
    m_filter->setToolTip(u"Filter by labels"_s);
    wide->addWidget(m_filter);
    row->addWidget(m_wide, 1);
    // With m_wide hidden on a narrow window, this stretch takes the spare width and keeps "Select
    // All" at the left.
    row->addStretch();

    // A click on the box is the same as on the text: the state decides, not the box's own tick.
    connect(m_box, &QCheckBox::clicked, this, [this] { toggleAll(); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] { toggleAll(); });
    connect(m_date, &QPushButton::clicked, this,
            [this] { m_directory->add(directory::SelectSortingEvent{FileListSortingType::date}); });
    connect(m_files, &QPushButton::clicked, this,
            [this] { m_directory->add(directory::SelectSortingEvent{FileListSortingType::name}); });
    connect(m_labels, &QPushButton::clicked, this,
            [this] { m_directory->add(directory::SelectSortingEvent{FileListSortingType::label}); });
    connect(m_filter, &QToolButton::clicked, this, [this] { openFilter(); });
}

FileListTitleArea::~FileListTitleArea() = default;

// Goes by the flag from the last update, because a click has already flipped the box's own tick by
// the time this runs.
void FileListTitleArea::toggleAll()
{
    if (m_allSelected)
        m_directory->add(directory::UnselectAllCurrentFilesEvent{});
    else
        m_directory->add(directory::SelectAllCurrentFilesEvent{});
}

void FileListTitleArea::openFilter()
{
    const auto *state = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
    // A folder without labels has nothing to filter by; update hides the button in the same case.
    if (!state || state->folderLabels.isEmpty())
        return;
    // Created without a parent, so it must either be handed to the sheet or, if there is no
    // overlay host, be deleted below.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A long label list scrolls instead of filling the window: at a window height of 900 px it
    // stops at 720.
    scroll->setMaximumHeight(int(window()->height() * 0.8));
    scroll->setMinimumHeight(120);
    scroll->setWidget(new LabelFilterContent(m_directory));
    if (auto *host = OverlayHost::of(this))
        host->showBottomSheet(new GeneralBottomSheet(u"Filter Documents By Labels"_s, scroll));
    else
        delete scroll;
}

void FileListTitleArea::update(const directory::DirectoryLoadedState &state)
{
    m_allSelected = state.allCurrentFilesSelected;
    const bool wide = windowWidthOf(this) >= kListHeaderWidth;
    // setChecked does not emit clicked, so bringing the box in line with the state does not run
    // toggleAll. It also undoes a tick that the state did not confirm.
    m_box->setChecked(m_allSelected);
    m_selectAll->setVisible(!wide);
    m_selectAll->setText(m_allSelected ? u"Unselect All"_s : u"Select All"_s);
    m_wide->setVisible(wide);
    m_files->setText(u"Files ("_s + QString::number(state.documents.size()) + u')');
    const auto arrowFor = [&](FileListSortingType type) {
        // Only the column sorted by gets an arrow; the empty icon clears one left over from the
        // previous sorting.
        if (state.sorting.fileListSortingType != type)
            return QIcon();
        return icon(state.sorting.ascending() ? u"arrow_upward" : u"arrow_downward",
                    kMyLightTheme.color(kMyLightTheme.primary));
    };
    m_date->setIcon(arrowFor(FileListSortingType::date));
    m_files->setIcon(arrowFor(FileListSortingType::name));
    m_labels->setIcon(arrowFor(FileListSortingType::label));
    const bool anyLabel = !state.folderLabels.isEmpty();
    m_filter->setVisible(anyLabel);
    // The same test as for the sheet's "Select All" chip, so the icon differs as soon as a label
    // or the unlabelled files are filtered out.
    const bool allLabels = state.filterLabels.size() == state.folderLabels.size() && state.showNonLabeled;
    m_filter->setIcon(
        icon(allLabels ? u"filter_alt" : u"filter_list", kMyLightTheme.color(kMyLightTheme.primary)));
}

// List

FileListView::FileListView(std::shared_ptr<DirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_title(new FileListTitleArea(directory, this))
    , m_list(new QListView(this))
    , m_model(new DocumentListModel(this))
    , m_item(new FileListItem(std::move(directory), m_list))
{
    setObjectName(u"sourceFileListView"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_title);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_item);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    // The view's own selection is off because the chosen files live in the bloc's state, and a
    // second selection could disagree with it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows with labels are taller on narrow windows, so the view must not assume one height for
    // the whole list.
    m_list->setUniformItemSizes(false);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setProperty("variant", u"clear"_s);
    layout->addWidget(m_list, 1);
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { applyWidth(); });
}

FileListView::~FileListView() = default;

void FileListView::update(const directory::DirectoryLoadedState &state)
{
    m_title->update(state);
    m_model->setDocuments(state.documents);
    // A change of selection leaves the documents as they were, while the ticks come from the bloc
    // during painting, so the rows are refreshed even for an identical list.
    m_model->refreshAll();
    applyWidth();
}

// Puts the header's box above the boxes of the rows. The view's spacing shifts the rows to the
// right, so a spacing of 3 adds 3 px to the left edge that checkRect gives. Only that left edge is
// used, so the 1 px height passed in does not matter.
void FileListTitleArea::setRowInset(int inset)
{
    m_boxLayout->setContentsMargins(
        inset + FileListItem::checkRect(QRect(0, 0, FileListItem::kCheckWidth, 1)).toRect().left(), 0, 0, 0);
}

void FileListView::applyWidth()
{
    // Rows stand slightly apart on wide windows and touch on narrow ones.
    const int spacing = windowWidthOf(this) >= kListHeaderWidth ? 3 : 0;
    if (m_list->spacing() != spacing)
        m_list->setSpacing(spacing);
    m_title->setRowInset(spacing);
    // Row heights depend on the window's width through sizeHint, so the items are laid out again
    // even when the spacing has not changed.
    m_list->doItemsLayout();
}

} // namespace vesparo::build_report
