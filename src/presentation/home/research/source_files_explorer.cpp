/*
 * Shows the open folder, the path down to it, a select-all and search header and a bar for failed
 * loads, all drawn from the state of GlobalDirectoryBloc. Clicks and typed text become events
 * added to that holder; its stateChanged signal then runs SourceFilesExplorer::sync, which picks a
 * page and hands path, entries and ticks to the child widgets. The widgets do not change ticks or
 * folders on their own, so what is shown follows the holder. The search box is the exception: its
 * open state and width live in the title area.
 */
#include "presentation/home/research/source_files_explorer.h"

#include "bloc/global_directory/global_directory_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/row_check_box.h"
#include "presentation/home/research/research_context.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace vesparo::research {

using namespace global_directory;

// Painting and clicking both go by this test, so a row without a tick box or hover colour also
// ignores clicks. The status is compared exactly, so "Ready" with a capital would not pass.
bool isDocumentSelectable(const DocumentEntity &entry)
{
    return entry.isFolder() || (entry.file() && entry.file()->status == u"ready"_s);
}

QString documentIconName(const DocumentEntity &entry)
{
    // This has to come first: file() is dereferenced below without a test, so an entry that is no
    // folder must carry a file.
    if (entry.isFolder())
        return u"folder"_s;
    const QString &status = entry.file()->status;
    if (status == u"queue"_s)
        return u"pending"_s;
    if (status == u"protected"_s)
        return u"lock"_s;
    // Takes in "ready" and any status not named above.
    return u"description"_s;
}

void FileListModel::setState(const QList<DocumentEntity> &documents, const QSet<QString> &selectedIds)
{
    // Both members change between begin and end, so a view cannot read new entries with old ticks.
    // The reset makes earlier indexes invalid.
    beginResetModel();
    m_documents = documents;
    m_selected = selectedIds;
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current size, since an index kept from a longer list could
    // point past the end.
    if (!index.isValid() || index.row() >= m_documents.size())
        return {};
    const auto &entry = m_documents.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name();
    case SelectableRole:
        return isDocumentSelectable(entry);
    case SelectedRole:
        // A folder reports no tick even if its id is in the set.
        return entry.isFile() && m_selected.contains(entry.id());
    case IsFolderRole:
        return entry.isFolder();
    case IconRole:
        return documentIconName(entry);
    case StatusRole:
        return entry.file() ? entry.file()->status : QString();
    default:
        return {};
    }
}

// Lays out a row at fixed offsets from its left edge: tick box at 16, icon from 50 to 72, name
// from 82 up to 10 px before the right edge. A row 300 px wide leaves 300 - 82 - 10 = 208 px for
// the name. The offsets stay the same without a tick box, so names line up.
void FileListItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // The painter is shared with the other rows; without save and restore the font, pen and
    // antialiasing set here would carry over to them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    const bool selectable = index.data(FileListModel::SelectableRole).toBool();
    const bool folder = index.data(FileListModel::IsFolderRole).toBool();
    if (selectable && option.state.testFlag(QStyle::State_MouseOver))
        painter->fillRect(rect, kMyLightTheme.color(kMyLightTheme.surfaceTint));
    if (selectable && !folder) {
        const QRect box(rect.left() + 16, rect.center().y() - 9, RowCheckBox::kBoxSize,
                        RowCheckBox::kBoxSize);
        RowCheckBox::paint(*painter, box, RowCheckBox::Look::box,
                           index.data(FileListModel::SelectedRole).toBool());
    }
    const QString iconName = index.data(FileListModel::IconRole).toString();
    const QString status = index.data(FileListModel::StatusRole).toString();
    const bool red = status == u"queue"_s || status == u"protected"_s;
    // In a 40 px row starting at 0, center().y() is 19, so the icon runs from 8 to 30. A pending
    // or locked file is red, which wins over the other two colours.
    paintMaterialIcon(*painter, QRectF(rect.left() + 50, rect.center().y() - 11, 22, 22), iconName,
                      kMyLightTheme.color(red      ? kMyLightTheme.error
                                          : folder ? kMyLightTheme.primary
                                                   : kMyLightTheme.secondaryText));
    painter->setFont(kMyLightTheme.bodyMedium());
    painter->setPen(kMyLightTheme.color(selectable ? kMyLightTheme.text : kMyLightTheme.secondaryText));
    const QRect text = rect.adjusted(82, 0, -10, 0);
    // The font must be set by now, because fontMetrics measures with the painter's current font.
    painter->drawText(
        text, Qt::AlignVCenter | Qt::AlignLeft,
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

// The same size for all rows, which setUniformItemSizes in FileListView relies on. A height that
// varied by row would break the list's layout.
QSize FileListItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    return {200, kRowHeight};
}

FilePathArea::FilePathArea(std::shared_ptr<GlobalDirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_flow(new FlowLayout(this, 2))
{
    setObjectName(u"FilePathArea"_s);
    m_flow->setContentsMargins(12, 6, 12, 6);
}

// Finds the links by type, which leaves out the chevron labels. The pointers go stale at the next
// setPath, which deletes the buttons.
QList<QPushButton *> FilePathArea::parts() const { return findChildren<QPushButton *>(); }

void FilePathArea::setPath(const QList<std::optional<DocumentEntity>> &path)
{
    // takeAt gives up the layout item but leaves its widget a child of this one, so both have to
    // be deleted.
    while (auto *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto link = [this](const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(textFont(text_styles::kBodyBold));
        button->setStyleSheet(
            u"QPushButton { border: none; background: transparent; padding: 2px; color: %1; text-align: left; }"_s
                .arg(cssColour(kMyLightTheme.primary)));
        m_flow->addWidget(button);
        return button;
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto &folder = path.at(i);
        // A chevron stands before each entry but the first, so a path of three entries gets two.
        if (i > 0) {
            auto *chevron = new QLabel(this);
            chevron->setPixmap(
                icon(u"chevron_right", kMyLightTheme.color(kMyLightTheme.secondaryText)).pixmap(16, 16));
            m_flow->addWidget(chevron);
        }
        auto *button = link(folder ? folder->name() : u"Root"_s);
        // The folder is captured by copy, as the list passed to setPath may be gone when the link
        // is clicked. An entry without a value stands for the root.
        connect(button, &QPushButton::clicked, this, [this, folder] {
            // Both show the folder from the holder's cache.
            m_directory->add(LoadDirectoryEvent{folder, !folder.has_value(), true, false});
        });
    }
}

FileListTitleArea::FileListTitleArea(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_directory(context.directory)
    , m_box(new RowCheckBox(RowCheckBox::Look::box, this))
    , m_selectAll(new QPushButton(u"Select All"_s, this))
    , m_searchBox(new QWidget(this))
    , m_searchButton(new QToolButton(m_searchBox))
    , m_field(new QLineEdit(m_searchBox))
    , m_close(new QToolButton(m_searchBox))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(u"FileListTitleArea"_s);
    setFixedHeight(40);
    // Captures the whole context by value, because the constructor's reference need not outlive
    // the call.
    m_trackSearch = [context] {
        context.trackEvent(user_event_names::kResearchSourceFilesSearchButtonClicked);
    };
    m_box->setCursor(Qt::PointingHandCursor);
    m_selectAll->setFont(textFont(text_styles::kBodyBold));
    m_selectAll->setFlat(true);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    m_selectAll->setStyleSheet(
        u"QPushButton { border: none; background: transparent; color: %1; padding: 0 4px; }"_s.arg(
            cssColour(kMyLightTheme.primary)));
    // Uses clicked, which setChecked does not emit. With toggled, setAllSelected would trigger
    // toggleAll and send an event back for a state that had just arrived.
    connect(m_box, &QCheckBox::clicked, this, &FileListTitleArea::toggleAll);
    connect(m_selectAll, &QPushButton::clicked, this, &FileListTitleArea::toggleAll);

    m_searchBox->setObjectName(u"researchSearchBox"_s);
    m_searchButton->setIcon(icon(u"search", kMyLightTheme.color(kMyLightTheme.secondaryText)));
    m_searchButton->setAutoRaise(true);
    m_searchButton->setToolTip(u"Search"_s);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    m_field->setPlaceholderText(u"Search folders/files..."_s);
    m_field->setAccessibleName(u"Search folders and files"_s);
    m_field->setFrame(false);
    m_field->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
    m_close->setIcon(icon(u"close", kMyLightTheme.color(kMyLightTheme.secondaryText)));
    m_close->setAutoRaise(true);
    m_close->setToolTip(u"Close"_s);
    // The button stays visible at the left of the open box, so a click there must not close the
    // search or be tracked again. Closing is left to m_close.
    connect(m_searchButton, &QToolButton::clicked, this, [this] {
        if (m_searchOn)
            return;
        m_trackSearch();
        toggleSearchMode();
    });
    connect(m_close, &QToolButton::clicked, this, &FileListTitleArea::toggleSearchMode);
    // textEdited fires for the user's typing but not for clear(), so emptying the field in
    // toggleSearchMode sends no event from here.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A blank field keeps the last search until search is turned off.
        if (!text.trimmed().isEmpty())
            m_directory->add(SearchTextEvent{text.trimmed()});
    });
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The animation changes just the width; place() then derives the geometry of the box and its
    // parts from it.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_boxWidth = value.toInt();
        place();
    });
    place();
}

FileListTitleArea::~FileListTitleArea() = default;

// Takes the value from the holder's state. The two labels differ in width, so the button has to be
// placed again.
void FileListTitleArea::setAllSelected(bool all)
{
    m_all = all;
    m_box->setChecked(all);
    m_selectAll->setText(all ? u"Unselect All"_s : u"Select All"_s);
    place();
}

void FileListTitleArea::toggleAll()
{
    // The click on the box has already flipped it, so it is set back to the last known state. With
    // m_all false, the click ticks the box, this unticks it, and the tick returns when a state
    // reports all files selected.
    m_box->setChecked(m_all);
    if (m_all)
        m_directory->add(UnselectAllCurrentFilesEvent{});
    else
        m_directory->add(SelectAllCurrentFilesEvent{});
}

// Flips the search mode, then animates the box from its present width to the new one. Turning
// search off also sends an empty search text, since a blank field alone sends nothing.
void FileListTitleArea::toggleSearchMode()
{
    m_searchOn = !m_searchOn;
    if (!m_searchOn) {
        m_directory->add(SearchTextEvent{QString()});
        m_field->clear();
        m_field->clearFocus();
    }
    m_animation->stop();
    // Starts from the present width, so a change of mind halfway does not jump. In a 400 px header
    // the box opens to 380; closed again at 200, it runs from 200 back to 36.
    m_animation->setStartValue(m_boxWidth);
    m_animation->setEndValue(m_searchOn ? std::max(36, width() - 20) : 36);
    m_animation->start();
    // Waits until control returns to the event loop. With m_field as the context object, the call
    // is dropped if the field is destroyed first.
    if (m_searchOn)
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
    // Swaps the select-all controls and the border right away, without waiting for the next
    // animation step.
    place();
}

void FileListTitleArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While the animation runs it sets m_boxWidth itself, so a resize leaves the width alone and
    // just places the parts again.
    if (m_searchOn && m_animation->state() != QAbstractAnimation::Running)
        m_boxWidth = std::max(36, width() - 20);
    place();
}

// Does the work of a layout, which this widget has none of. It has to run after any change of
// size, label, search mode or box width.
void FileListTitleArea::place()
{
    // Where the rows draw theirs.
    m_box->setGeometry(16, (height() - RowCheckBox::kBoxSize) / 2, RowCheckBox::kBoxSize,
                       RowCheckBox::kBoxSize);
    m_selectAll->adjustSize();
    m_selectAll->move(44, (height() - m_selectAll->height()) / 2);
    m_box->setVisible(!m_searchOn);
    m_selectAll->setVisible(!m_searchOn);
    const int boxWidth = m_boxWidth;
    // The box is tied to the right edge and grows to the left. In a 400 px header it is at x 354
    // when 36 wide, and at x 10 when 380 wide.
    m_searchBox->setGeometry(width() - 10 - boxWidth, 2, boxWidth, 36);
    const auto &t = kMyLightTheme;
    // Depends on m_searchOn, so it is set anew here. The id selector keeps the border off the
    // field and buttons inside the box.
    m_searchBox->setStyleSheet(
        u"#researchSearchBox { border: %1px solid %2; border-radius: 18px; background: white; }"_s.arg(
            QString::number(m_searchOn ? 2 : 1), cssColour(m_searchOn ? t.secondaryText : t.disabledGrey)));
    // Field and close button wait until the box is wider than 120 px, since at 36 px the field's
    // width below would be negative.
    const bool wide = m_searchOn && boxWidth > 120;
    m_searchButton->setGeometry(wide ? 6 : (boxWidth - 30) / 2, 3, 30, 30);
    m_field->setVisible(wide);
    m_close->setVisible(wide);
    if (wide) {
        // In a 380 px box the field spans 38 to 344 and the close button 346 to 376. The 74 px
        // taken off keep the field clear of both buttons.
        m_field->setGeometry(38, 4, boxWidth - 38 - 36, 28);
        m_close->setGeometry(boxWidth - 34, 3, 30, 30);
    }
}

FileListView::FileListView(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_directory(context.directory)
    , m_title(new FileListTitleArea(context, this))
    , m_list(new QListView(this))
    , m_model(new FileListModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    m_list->setObjectName(u"researchFileList"_s);
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    m_list->setItemDelegate(new FileListItem(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    // Ticks come from the model's SelectedRole, not from the view's own selection, so the view is
    // kept from selecting rows.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListView::clicked, this, &FileListView::selectDocument);
}

// A null state empties the list but leaves the title's tick and label as they were.
void FileListView::setState(const DirectoryLoadedState *state)
{
    if (!state) {
        m_model->setState({}, {});
        return;
    }
    m_model->setState(state->documents, state->selectedFileIds);
    m_title->setAllSelected(state->allCurrentFilesSelected);
}

// Opens a folder or passes on a click on a ready file. The same event goes out whether or not the
// file is ticked; the new tick arrives through setState.
void FileListView::selectDocument(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Refers into the model's list, which setState replaces, so do not use it after an event has
    // been added.
    const auto &entry = m_model->entry(index.row());
    if (!isDocumentSelectable(entry))
        return;
    if (entry.isFolder()) {
        m_directory->add(LoadDirectoryEvent{entry, false, false, false});
        return;
    }
    m_directory->add(SelectFileEvent{FileSelection{entry.id(), entry.name(), false}});
}

// Stacks the failure bar over three pages and then follows the holder's state. The bar is outside
// the stack, so switching pages does not hide it.
SourceFilesExplorer::SourceFilesExplorer(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_directory(context.directory)
    , m_failure(new QWidget(this))
    , m_retry(new QPushButton(u"Try Again"_s, m_failure))
    , m_stack(new QStackedWidget(this))
    , m_loading(new MyLoadingFadingLine())
    , m_path(new FilePathArea(context.directory))
    , m_view(new FileListView(context))
    , m_veil(new QWidget(this))
{
    setObjectName(u"SourceFilesExplorer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Above the pages, so that it shows whatever the explorer shows beneath it.
    m_failure->setObjectName(u"sourceFilesFailure"_s);
    m_failure->setAttribute(Qt::WA_StyledBackground);
    m_failure->setStyleSheet(
        u"#sourceFilesFailure { background: %1; }"_s.arg(cssColour(kThemeColours.panel)));
    auto *failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(12, 6, 12, 6);
    failureRow->addWidget(new IconView(u"error"_s, 18, kMyLightTheme.color(kMyLightTheme.error)));
    auto *failureText = new QLabel(kLoadFailed, m_failure);
    failureText->setWordWrap(true);
    setForeground(failureText, kMyLightTheme.color(kMyLightTheme.error));
    failureRow->addWidget(failureText, 1);
    m_retry->setCursor(Qt::PointingHandCursor);
    failureRow->addWidget(m_retry);
    m_failure->hide();
    connect(m_retry, &QPushButton::clicked, this, &SourceFilesExplorer::retry);
    layout->addWidget(m_failure);
    layout->addWidget(m_stack);
    auto *loadingPage = new QWidget();
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    auto *loadedPage = new QWidget();
    auto *loadedLayout = new QVBoxLayout(loadedPage);
    loadedLayout->setContentsMargins(0, 0, 0, 0);
    loadedLayout->setSpacing(0);
    loadedLayout->addWidget(m_path);
    loadedLayout->addWidget(m_view, 1);
    // The order fixes the page numbers used in sync and isShowingLoading: 0 blank, 1 loading, 2
    // path and list.
    m_stack->addWidget(new QWidget());
    m_stack->addWidget(loadingPage);
    m_stack->addWidget(loadedPage);
    // Belongs to the loaded page but to no layout, so it can lie over both path and list. While
    // shown it also takes the mouse clicks meant for them.
    m_veil->setParent(loadedPage);
    // An alpha of 179 out of 255 is about 70 percent white, so the old content stays faintly
    // visible.
    m_veil->setStyleSheet(u"background: rgba(255, 255, 255, 179);"_s);
    m_veil->hide();
    connect(m_directory.get(), &BlocBase::stateChanged, this, &SourceFilesExplorer::sync);
    // The signal reports later changes, so the state that already exists has to be read once here.
    sync();
}

void SourceFilesExplorer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout sizes the veil, so it is fitted to its page here as well as in sync.
    m_veil->setGeometry(m_veil->parentWidget()->rect());
}

bool SourceFilesExplorer::isShowingLoading() const { return m_stack->currentIndex() == 1; }
// Asks for the veil's own hidden flag. isVisible would also be false whenever the explorer itself
// is not on screen.
bool SourceFilesExplorer::isVeiled() const { return !m_veil->isHidden(); }

// Repeats the stored load if there is one, else loads the open folder of a loaded state, else
// sends a default event. The bar is not hidden here; it goes when sync sees a directory that has
// loaded.
void SourceFilesExplorer::retry()
{
    LoadDirectoryEvent again;
    if (m_failedLoad) {
        again = *m_failedLoad;
        // What the first load cleared is gone already; a second clear would drop files chosen since.
        again.clear = false;
    } else if (const auto *loaded = std::get_if<DirectoryLoadedState>(&m_directory->state())) {
        again.folder = loaded->currentFolder;
    }
    m_directory->add(again);
}

// Maps the holder's state to the bar, the page and the veil. The error case returns before the
// stack is touched, so the current page stays beneath the bar.
void SourceFilesExplorer::sync()
{
    const auto &state = m_directory->state();
    if (const auto *error = std::get_if<DirectoryErrorState>(&state)) {
        // The loaded state follows with the folder as it was; this says what did not come.
        m_failedLoad = error->failedLoad;
        m_failure->show();
        return;
    }
    // A loaded state can also arrive with directoryLoaded false, as after a failure; the bar then
    // stays up.
    if (const auto *loaded = std::get_if<DirectoryLoadedState>(&state); loaded && loaded->directoryLoaded)
        m_failure->hide();
    // Path and list keep their old content behind the loading page until the next loaded state.
    if (std::holds_alternative<DirectoryLoadingState>(state)) {
        m_stack->setCurrentIndex(1);
        return;
    }
    const auto *loaded = std::get_if<DirectoryLoadedState>(&state);
    // A state that is neither error, loading nor loaded shows the blank page.
    if (!loaded) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(2);
    m_path->setPath(loaded->fullPath);
    m_view->setState(loaded);
    m_veil->setGeometry(m_veil->parentWidget()->rect());
    m_veil->setVisible(loaded->loading);
    // Path and list share the veil's parent, so it has to be on top of them to cover them.
    m_veil->raise();
}

} // namespace vesparo::research
