/*
 * Builds the header row over the file list and keeps it in step with the documents tree. The
 * constructor lays out the columns once; after that refresh() derives what they show from the
 * tree's loaded state, and runs on state and access changes, resizes and shows. Clicks change no
 * sorting or filter here: they send events to the tree, and the resulting state comes back through
 * stateChanged. The filter sheet works the same way, with chips that are rebuilt from the state.
 * The tree is held through a QPointer and checked before use, since the header does not own it.
 */
#include "presentation/home/content_area/documents/file_list_title_area.h"

#include "presentation/components/column_sort_button.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/row_check_box.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/file_operation_button.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/funnel_icon.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Name of the dynamic property in which refresh() stores a sort button's direction and from which
// arrowOf() reads it back.
const char *const kArrow = "sortArrow";

// The arrow stands right after the name, also in the name column, which spans its share of the row.
QPushButton *sortButton(const QString &text)
{
    auto *b = new ColumnSortButton(text);
    b->setProperty("variant", u"text"_s);
    // The side padding comes from ColumnSortButton::kPadding, so the style sheet and the button
    // class work with the same number.
    b->setStyleSheet(u"QPushButton { color: %1; padding: 4px %2px; text-align: left; }"_s
                         .arg(kMyLightTheme.color(kMyLightTheme.strongText).name())
                         .arg(ColumnSortButton::kPadding));
    return b;
}

// The chips of the filter sheet, rebuilt on every state of the tree.
class LabelFilterContent final : public QWidget {
public:
    // Clicks go to the tree as events, and the chips are then drawn again from the new state, so a
    // chip's own check mark is never the source of truth.
    explicit LabelFilterContent(DocumentsTree *tree)
        : m_tree(tree)
        , m_flow(new FlowLayout(this, 8))
    {
        setObjectName(u"LabelFilterContent"_s);
        m_flow->setCentered(true);
        connect(tree, &DocumentsTree::stateChanged, this, &LabelFilterContent::rebuild);
        rebuild();
    }

    void rebuild()
    {
        // takeAt() hands over the layout item, which must be deleted here, while the chip itself
        // goes through deleteLater(): a rebuild may be running inside that chip's own click, when
        // its event sends the tree into a new state.
        while (auto *item = m_flow->takeAt(0)) {
            if (auto *w = item->widget())
                w->deleteLater();
            delete item;
        }
        // Without a loaded state the sheet stays empty until the next stateChanged.
        const auto *state = m_tree ? m_tree->loaded() : nullptr;
        if (!state)
            return;
        auto add = [&](const QString &text, bool selected, documents::DocumentsEvent event, bool dark) {
            auto *chip = new LabelChip(text);
            chip->setCheckable(true);
            chip->setShowsCheck(true);
            chip->setChecked(selected);
            if (dark)
                chip->setStyle(LabelChip::Style::dark);
            // The event and the guarded tree pointer are captured by value, because the click
            // comes long after add() and its arguments are gone.
            connect(chip, &QAbstractButton::clicked, this, [tree = m_tree, event] {
                if (tree)
                    tree->send(event);
            });
            m_flow->addWidget(chip);
        };
        // Compares counts, not contents, which is enough as long as filterLabels holds only labels
        // of this folder. With 3 folder labels, 3 chosen and the unlabelled files shown, "Select
        // All" is checked; with 3 chosen but the unlabelled files hidden, it is not.
        const bool all = state->filterLabels.size() == state->folderLabels.size() && state->showNonLabeled;
        add(u"Select All"_s, all, documents::SelectAllLabelsEvent{}, true);
        add(u"Non-Labeled"_s, state->showNonLabeled, documents::SelectNonLabeledEvent{}, false);
        for (const auto &label : sortedLabels(state->folderLabels.values()))
            add(label, state->filterLabels.contains(label), documents::SelectFilterLabelEvent{.label = label},
                false);
        m_flow->invalidate();
        updateGeometry();
    }

private:
    QPointer<DocumentsTree> m_tree;
    FlowLayout *m_flow;
};

} // namespace

FileListTitleArea::FileListTitleArea(DocumentsTree *tree, QWidget *parent)
    : QWidget(parent)
    , m_tree(tree)
{
    setObjectName(u"FileListTitleArea"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    m_selectSlot = new QWidget;
    m_selectSlot->setFixedWidth(50);
    auto *selectLayout = new QHBoxLayout(m_selectSlot);
    selectLayout->setContentsMargins(13, 0, 0, 0);
    // The rows' own box, in the rows' column.
    m_selectAll = new RowCheckBox(RowCheckBox::Look::glyph);
    m_selectAll->setToolTip(u"Select all"_s);
    selectLayout->addWidget(m_selectAll, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_selectSlot);
    // The text-button style sets its own minimum width and wins over a width fixed on the button, so
    // the column's width is held by a slot around it.
    auto *dateSlot = new QWidget;
    dateSlot->setFixedWidth(110);
    auto *dateLayout = new QHBoxLayout(dateSlot);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    m_date = sortButton(u"Date"_s);
    dateLayout->addWidget(m_date, 0, Qt::AlignLeft);
    row->addWidget(dateSlot);
    m_name = sortButton(u"Files (0)"_s);
    // The name and label columns both have stretch 1 and share what the fixed slots leave. In
    // multi-select mode a header 840 px wide leaves 840 - 50 - 110 - 80 = 600, so 300 each if
    // their minimum widths allow it.
    row->addWidget(m_name, 1);
    auto *labelColumn = new QWidget;
    auto *labelLayout = new QHBoxLayout(labelColumn);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    // Pushes the sort button to the right end of the label column.
    labelLayout->addStretch(1);
    m_labels = sortButton(u"Labels"_s);
    labelLayout->addWidget(m_labels);
    row->addWidget(labelColumn, 1);
    m_rightSlot = new QWidget;
    m_rightSlot->setFixedWidth(80);
    auto *rightLayout = new QHBoxLayout(m_rightSlot);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    m_filter = new QToolButton;
    m_filter->setAutoRaise(true);
    m_filter->setToolTip(u"Filter"_s);
    m_filter->setCursor(Qt::PointingHandCursor);
    rightLayout->addWidget(m_filter);
    // Keeps the slot's buttons to the left. refresh() inserts the "More" button at index 1,
    // between the filter and this stretch, so a new item placed before the stretch would shift
    // that position.
    rightLayout->addStretch(1);
    row->addWidget(m_rightSlot);

    // Listens to clicked, not toggled: refresh() calls setChecked(), which would emit toggled and
    // send events without any user action.
    connect(m_selectAll, &QCheckBox::clicked, this, [this] {
        const auto *state = m_tree ? m_tree->loaded() : nullptr;
        if (!state)
            return;
        // Decided from the state, since the click has already flipped the box itself.
        if (state->allCurrentDocumentsSelected)
            m_tree->send(documents::UnselectAllCurrentDocumentsEvent{});
        else
            m_tree->send(documents::SelectAllCurrentDocumentsEvent{});
        // Puts the box back to what the state says, also when the event changed nothing.
        refresh();
    });
    auto sortBy = [this](FileListSortingType type) {
        if (m_tree)
            m_tree->send(documents::SelectSortingEvent{.fileListSortingType = type});
    };
    connect(m_date, &QPushButton::clicked, this, [sortBy] { sortBy(FileListSortingType::date); });
    connect(m_name, &QPushButton::clicked, this, [sortBy] { sortBy(FileListSortingType::name); });
    connect(m_labels, &QPushButton::clicked, this, [sortBy] { sortBy(FileListSortingType::label); });
    connect(m_filter, &QToolButton::clicked, this, &FileListTitleArea::showFilterOptions);
    connect(tree, &DocumentsTree::stateChanged, this, &FileListTitleArea::refresh);
    connect(tree, &DocumentsTree::accessChanged, this, &FileListTitleArea::refresh);
    refresh();
}

FileListTitleArea::~FileListTitleArea() = default;

// Returns "up" or "down" for the active sort key and an empty string for the other buttons.
QString FileListTitleArea::arrowOf(QAbstractButton *button) const
{
    return button->property(kArrow).toString();
}

// In a narrow window only the children are hidden and the height is held at 0; the header itself
// still gets width changes here, which is how it can come back.
void FileListTitleArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

// The constructor's refresh() can run before the header is in its window, as FileListView creates
// it without a parent, so the width rule is applied again on showing.
void FileListTitleArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// Can be called at any time and as often as wanted: it recomputes the whole header from the tree
// and replaces the "More" button only when it has to.
void FileListTitleArea::refresh()
{
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    const bool shown = state && documentsWindowWidth(this) >= kFileListHeaderWidth;
    // Hidden, not removed: the header comes back when the window widens.
    setMaximumHeight(shown ? QWIDGETSIZE_MAX : 0);
    // Touches the direct children only; what sits inside the slots follows its slot. It also shows
    // the select-all slot, so the multi-select rule below has to come after this loop.
    for (auto *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setVisible(shown);
    if (!state || !shown)
        return;
    const auto &t = kMyLightTheme;
    m_selectSlot->setVisible(state->multiSelectMode);
    m_selectAll->setChecked(state->allCurrentDocumentsSelected);
    m_name->setText(u"Files ("_s + QString::number(state->documents.size()) + u')');

    const auto &sorting = state->fileListSorting;
    // Each sort key keeps its own direction, but only the active one shows it. Sorted by name in
    // descending order, the name button gets "down" with its icon, while date and labels get an
    // empty property and no icon.
    auto arrow = [&](QPushButton *button, FileListSortingType type, bool ascending) {
        const bool active = sorting.fileListSortingType == type;
        const QString dir = active ? (ascending ? u"up"_s : u"down"_s) : QString();
        button->setProperty(kArrow, dir);
        button->setIcon(active ? icon(ascending ? u"arrow_upward"_s : u"arrow_downward"_s,
                                      kMyLightTheme.color(kThemeColours.sortArrow))
                               : QIcon());
    };
    arrow(m_date, FileListSortingType::date, sorting.dateSortingType == DateSortingType::asc);
    arrow(m_name, FileListSortingType::name, sorting.nameSortingType == TextSortingType::asc);
    arrow(m_labels, FileListSortingType::label, sorting.labelSortingType == LabelSortingType::asc);

    m_filter->setVisible(!state->folderLabels.isEmpty());
    // Filled only when nothing is filtered out: with the unlabelled files hidden it would look as if
    // every file showed.
    const bool full = state->filterLabels.size() == state->folderLabels.size() && state->showNonLabeled;
    m_filter->setIcon(full ? icon(u"filter_alt"_s, t.color(t.strongText))
                           : outlinedFunnelIcon(t.color(t.strongText)));
    m_filter->setProperty("filled", full);

    // The "More" slot, behind the tree's gate.
    std::optional<AccessType> access;
    // A case tree is always asked for its folder access; another tree only when the current folder
    // carries a permission. Otherwise the access stays empty.
    if (m_tree->isCaseTree())
        access = m_tree->folderAccess();
    else if (state->currentFolder && state->currentFolder->fields().permission)
        access = m_tree->folderAccess();
    // AccessType::none counts as no access at all, so both cases leave the slot empty.
    if (access == AccessType::none)
        access.reset();
    // Replaced only when the access differs or the button is gone, because refresh() also runs on
    // every resize. The QPointer turns null on deletion, so m_more is right even when no new
    // button follows.
    if (access != m_moreAccess || (access && !m_more)) {
        delete m_more;
        m_moreAccess = access;
        if (access) {
            const bool works = *access == AccessType::write;
            auto *button = new FileOperationButton(
                m_tree, kMyLightTheme.color(works ? kThemeColours.iconInk : kThemeColours.mutedIcon));
            if (!works)
                makeReadOnly(button);
            static_cast<QHBoxLayout *>(m_rightSlot->layout())->insertWidget(1, button);
            m_more = button;
        }
    }
}

// Does nothing when the folder has no labels, the same condition under which refresh() hides the
// filter button.
void FileListTitleArea::showFilterOptions()
{
    if (!m_tree || !m_tree->loaded() || m_tree->loaded()->folderLabels.isEmpty())
        return;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // At most 80% of the window's height, so 800 px in a window of 1000; longer label lists
    // scroll.
    scroll->setMaximumHeight(int(window()->height() * 0.8));
    scroll->setWidget(new LabelFilterContent(m_tree));
    scroll->setMinimumHeight(120);
    if (auto *host = OverlayHost::of(this))
        host->showBottomSheet(new GeneralBottomSheet(u"Filter Documents By Labels"_s, scroll));
    else
        delete scroll;
}

} // namespace vesparo
