/*
 * Provides the two folding panels of the research page's side column: the file explorer and the
 * list of selected files. ExpandablePanel shows what setOptions() tells it, and a click on its
 * header only asks the owner for the opposite. The selected files follow the directory bloc in the
 * same one-way manner: sync() copies its state into the model, and a click on a row's remove icon
 * adds an event to the bloc. The list itself changes when the next state arrives.
 */
#include "presentation/home/research/source_files_area.h"

#include "bloc/global_directory/global_directory_bloc.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/research/research_context.h"
#include "presentation/home/research/source_files_explorer.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo::research {

using namespace global_directory;

// Builds the header above the given content, which becomes a child of the panel. The arrow is
// created on m_header, so m_header must stay declared before m_arrow.
ExpandablePanel::ExpandablePanel(const QString &title, const QString &iconName, QWidget *content,
                                 QWidget *parent)
    : QWidget(parent)
    , m_header(new QWidget(this))
    , m_arrow(new QToolButton(m_header))
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header->setObjectName(u"panelHeader"_s);
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(u"#panelHeader { background: white; border-bottom: 1px solid %1; }"_s.arg(
        cssColour(kMyLightTheme.lightGrey)));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 0, 10, 0);
    row->addWidget(new IconView(iconName, 22, kMyLightTheme.color(kMyLightTheme.primary), m_header));
    auto *label = new QLabel(title, m_header);
    label->setFont(textFont(text_styles::kBodyBold));
    setForeground(label, kMyLightTheme.color(kMyLightTheme.primary));
    row->addWidget(label, 1);
    m_arrow->setAutoRaise(true);
    row->addWidget(m_arrow);
    connect(m_arrow, &QToolButton::clicked, this, &ExpandablePanel::toggle);
    // Makes the whole header clickable. A click on the arrow is consumed by the button and comes
    // through clicked instead, so it toggles once, while one on the title is passed up to the
    // header.
    m_header->installEventFilter(this);
    layout->addWidget(m_header);
    content->setParent(this);
    layout->addWidget(content, 1);
    // Puts the arrow, cursor and height into a defined state before the owner sends its own
    // options.
    setOptions({});
}

// Replaces all options at once and applies them, so a caller has to pass the callback again each
// time. The height follows one of three cases: fixed when open with a height, free when open
// without one, and the bare header when shut.
void ExpandablePanel::setOptions(Options options)
{
    m_options = std::move(options);
    m_arrow->setVisible(m_options.isCollapsible);
    m_arrow->setIcon(icon(m_options.isExpanded ? u"expand_less" : u"expand_more",
                          kMyLightTheme.color(kMyLightTheme.secondaryText)));
    m_header->setCursor(m_options.isCollapsible ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_content->setVisible(m_options.isExpanded);
    if (m_options.isExpanded && m_options.expandedHeight > 0) {
        // Fractions are cut off: 450.5, half of a 901 pixel column, makes the panel 450 high, and
        // the content gets 450 less the header.
        setFixedHeight(int(m_options.expandedHeight));
        m_content->setFixedHeight(std::max(0, int(m_options.expandedHeight) - kHeaderHeight));
    } else if (m_options.isExpanded) {
        // setFixedHeight() sets both the minimum and the maximum, so both must be set again here
        // to undo an earlier fixed height.
        setMinimumHeight(kHeaderHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(kHeaderHeight);
    }
}

// Leaves m_options untouched and passes the wanted state to the owner, who has to answer with
// setOptions(). Without a callback nothing happens, and without an answer the next click asks for
// the same state again.
void ExpandablePanel::toggle()
{
    if (!m_options.isCollapsible)
        return;
    const bool next = !m_options.isExpanded;
    if (m_options.onExpansionChanged)
        m_options.onExpansionChanged(next);
}

// Only watches: the event goes on to the header after a left click has toggled the panel.
bool ExpandablePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        toggle();
    return QWidget::eventFilter(watched, event);
}

// The cast holds because content() is the explorer handed to the base class just before.
SourceFilesArea::SourceFilesArea(const ResearchContext &context, QWidget *parent)
    : ExpandablePanel(u"Source Files"_s, u"folder_special"_s, new SourceFilesExplorer(context), parent)
    , m_explorer(static_cast<SourceFilesExplorer *>(content()))
{
    setObjectName(u"SourceFilesArea"_s);
}

// Replaces the whole list as a model reset, without working out which rows changed. The assignment
// must stay between the two calls, so that views drop their old indexes before the rows change.
void SelectedFilesModel::setFiles(const QList<FileSelection> &files)
{
    beginResetModel();
    m_files = files;
    endResetModel();
}

// A valid parent is a row, and rows have no children in this flat list.
int SelectedFilesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

// Only the display role is answered, which is where the row's painting gets the name. An invalid
// index or a row past the end gives an empty value.
QVariant SelectedFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_files.at(index.row()).name;
    return {};
}

namespace {
// Paints a selected file's row by hand. The remove icon is a picture and not a button, so
// SelectedFilesSection tests clicks against its place itself.
class SelectedFileRow final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view uses one painter for its rows, so the font, pen and render hint set here must
        // not reach the next one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect rect = option.rect;
        paintMaterialIcon(*painter, QRectF(rect.left() + 14, rect.center().y() - 10, 20, 20), u"description",
                          kMyLightTheme.color(kMyLightTheme.secondaryText));
        painter->setFont(kMyLightTheme.bodyMedium());
        painter->setPen(kMyLightTheme.color(kMyLightTheme.text));
        // Leaves room for an icon at each end. In a row 300 wide starting at 0 the name gets 212
        // pixels, from 44 to 255, and a longer one is cut with an ellipsis. The remove icon starts
        // at 267.
        const QRect text = rect.adjusted(44, 0, -44, 0);
        painter->drawText(
            text, Qt::AlignVCenter,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        // Must stay in step with SelectedFilesSection::removeRect(), whose box is this one with 2
        // pixels more on each side.
        paintMaterialIcon(*painter, QRectF(rect.right() - 32, rect.center().y() - 10, 20, 20),
                          u"remove_circle_outline", kMyLightTheme.color(kMyLightTheme.error));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {200, 40}; }
};
} // namespace

// Builds the three pages and then follows the directory bloc, which it shares through the context.
SelectedFilesSection::SelectedFilesSection(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_directory(context.directory)
    , m_stack(new QStackedWidget(this))
    , m_list(new QListView())
    , m_model(new SelectedFilesModel(this))
{
    setObjectName(u"SelectedFilesSection"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#SelectedFilesSection { background: %1; }"_s.arg(cssColour(kThemeColours.panel)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    auto *none = new QLabel(u"No file is selected"_s);
    none->setAlignment(Qt::AlignCenter);
    setForeground(none, kMyLightTheme.color(kMyLightTheme.secondaryText));
    auto *loading = new QWidget();
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new MyLoadingFadingLine(), 0, Qt::AlignCenter);
    m_list->setObjectName(u"selectedFileList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SelectedFileRow(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("variant", u"clear"_s);
    // A list view receives its mouse events on the viewport, so the filter belongs there and not
    // on the list.
    m_list->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    m_list->viewport()->setMouseTracking(true);
    // The order is fixed: sync() picks the pages by number, 0 for no file, 1 for loading and 2 for
    // the list.
    m_stack->addWidget(none);
    m_stack->addWidget(loading);
    m_stack->addWidget(m_list);
    connect(m_directory.get(), &BlocBase::stateChanged, this, &SelectedFilesSection::sync);
    // The signal tells only of later changes, so the state the bloc already has is read once here.
    sync();
}

int SelectedFilesSection::page() const { return m_stack->currentIndex(); }

// The clickable box around the painted remove icon, in the viewport's coordinates, as the mouse
// positions compared with it are. For a row whose right edge is 299 it starts at 265 and is 24
// wide.
QRect SelectedFilesSection::removeRect(int row) const
{
    const QRect rect = m_list->visualRect(m_model->index(row));
    return {rect.right() - 34, rect.center().y() - 12, 24, 24};
}

void SelectedFilesSection::sync()
{
    // A failure is followed by the state the selection stands in: nothing here is waited for meanwhile.
    if (std::holds_alternative<DirectoryErrorState>(m_directory->state()))
        return;
    const auto *loaded = std::get_if<DirectoryLoadedState>(&m_directory->state());
    // Any state other than a loaded one also counts as loading. The model keeps its former files
    // meanwhile, hidden behind the loading page.
    if (!loaded || loaded->selectedFilesloading) {
        m_stack->setCurrentIndex(1);
        return;
    }
    // The model is filled before the page is switched, so the list does not appear with old rows.
    m_model->setFiles(loaded->selectedFiles);
    m_stack->setCurrentIndex(loaded->selectedFiles.isEmpty() ? 0 : 2);
}

// Handles hovering and clicking with the same test, so the hand cursor shows exactly where a click
// takes effect. Events are passed on in either case, and the view still handles them.
bool SelectedFilesSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = m_list->indexAt(pos);
            m_list->viewport()->setCursor(index.isValid() && removeRect(index.row()).contains(pos)
                                              ? Qt::PointingHandCursor
                                              : Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = m_list->indexAt(pos);
            // The row is not taken out here: the file goes to the bloc, and sync() rebuilds the
            // list from the state that follows.
            if (index.isValid() && removeRect(index.row()).contains(pos))
                m_directory->add(SelectFileEvent{m_model->files().at(index.row())});
        }
    }
    return QWidget::eventFilter(watched, event);
}

SelectedFilesArea::SelectedFilesArea(const ResearchContext &context, QWidget *parent)
    : ExpandablePanel(u"Selected Files"_s, u"check_circle"_s, new SelectedFilesSection(context), parent)
    , m_section(static_cast<SelectedFilesSection *>(content()))
{
    setObjectName(u"SelectedFilesArea"_s);
}

} // namespace vesparo::research
