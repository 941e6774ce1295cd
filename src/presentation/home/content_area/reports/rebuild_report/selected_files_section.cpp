/*
 * Shows the file selection held by a shared DirectoryBloc and sends a file back to it when the
 * mark on its row is clicked. The section keeps no selection of its own: a state change runs
 * render(), which picks one of three stacked pages and refills the rows. The delegate paints the
 * mark and the event filter tests clicks on it, both with the same geometry. A click changes
 * nothing here directly; the list follows when the bloc reports a new state.
 */
#include "presentation/home/content_area/reports/rebuild_report/selected_files_section.h"

#include "bloc/directory/directory_bloc.h"
#include "presentation/components/my_loading_fading_line.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kRowHeight = 36;

class SelectedFileRow final : public QStyledItemDelegate {
public:
    SelectedFileRow(bool readOnly, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_readOnly(readOnly)
    {}
    // No width of its own: the viewport gives each row its width, where a kept hint of the offered width
    // would hold rows laid out wide in a window narrowed later.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, kRowHeight};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintMaterialIcon(*painter, QRectF(r.left() + 8, r.center().y() - 10, 20, 20), u"description",
                          kMyLightTheme.color(kMyLightTheme.secondaryText));
        painter->setFont(kMyLightTheme.bodyMedium());
        painter->setPen(kMyLightTheme.color(kMyLightTheme.text));
        // Editable rows end the name 10 px before the mark. In a row 300 px wide from x 0, right()
        // is 299, so the name is 223 px wide, against 255 px when read-only.
        const int right = m_readOnly ? r.right() - 8 : r.right() - 40;
        const QRect name(r.left() + 36, r.top(), right - r.left() - 36, r.height());
        painter->drawText(
            name, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, name.width()));
        // This rectangle must stay equal to removeRect(), or clicks would miss the painted mark.
        if (!m_readOnly)
            paintMaterialIcon(*painter, QRectF(r.right() - 30, r.center().y() - 11, 22, 22), u"remove_circle",
                              kMyLightTheme.color(kMyLightTheme.error));
        painter->restore();
    }

private:
    bool m_readOnly;
};

} // namespace

SelectedFilesSection::SelectedFilesSection(std::shared_ptr<DirectoryBloc> directory, bool readOnly,
                                           QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_readOnly(readOnly)
    , m_stack(new QStackedWidget(this))
    , m_loading(new QWidget(this))
    , m_none(new QLabel(u"No file is selected"_s, this))
    , m_list(new QListView(this))
    , m_model(new QStandardItemModel(this))
{
    setObjectName(u"SelectedFilesSection"_s);
    auto *loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), m_loading));
    loading->addStretch();
    m_none->setAlignment(Qt::AlignCenter);
    setForeground(m_none, kMyLightTheme.color(kMyLightTheme.secondaryText));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SelectedFileRow(readOnly, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("variant", u"clear"_s);
    // Mouse events of an item view arrive at its viewport, so the filter sits there and not on the
    // list.
    m_list->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hover.
    m_list->viewport()->setMouseTracking(true);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_none);
    m_stack->addWidget(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    connect(m_directory.get(), &BlocBase::stateChanged, this, &SelectedFilesSection::render);
    // The signal tells of later changes only, so the present state is drawn once here.
    render();
}

SelectedFilesSection::~SelectedFilesSection() = default;

bool SelectedFilesSection::showsLoading() const { return m_stack->currentWidget() == m_loading; }
bool SelectedFilesSection::showsNothingSelected() const { return m_stack->currentWidget() == m_none; }

QRect SelectedFilesSection::removeRect(int row) const
{
    // visualRect() answers in viewport coordinates, the same as the positions the event filter
    // gets, so a scrolled list needs no correction.
    const QRect r = m_list->visualRect(m_model->index(row, 0));
    return {r.right() - 30, r.center().y() - 11, 22, 22};
}

void SelectedFilesSection::render()
{
    const auto *state = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
    // A loaded directory may still have its selection loading, so both must be finished before the
    // list or the empty text shows.
    if (!state || state->selectedFilesloading) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (state->selectedFiles.isEmpty()) {
        m_stack->setCurrentWidget(m_none);
        return;
    }
    // Rows are rebuilt in the order of selectedFiles, so a row number is also an index into that
    // list; eventFilter() relies on it.
    m_model->clear();
    for (const auto &file : state->selectedFiles) {
        auto *item = new QStandardItem(file.name);
        item->setData(file.id, Qt::UserRole);
        item->setToolTip(file.name);
        m_model->appendRow(item);
    }
    m_stack->setCurrentWidget(m_list);
}

bool SelectedFilesSection::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_readOnly && watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const auto index = m_list->indexAt(pos);
            m_list->viewport()->setCursor(index.isValid() && removeRect(index.row()).contains(pos)
                                              ? Qt::PointingHandCursor
                                              : Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const auto index = m_list->indexAt(pos);
            // The file is taken from the present state and not from the row, so the state must be
            // loaded and the row number in range before indexing.
            const auto *state = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
            if (state && index.isValid() && index.row() < state->selectedFiles.size() &&
                removeRect(index.row()).contains(pos))
                m_directory->add(directory::SelectFileEvent{state->selectedFiles[index.row()]});
        }
    }
    // The base call returns false, so the list view still handles its events.
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
