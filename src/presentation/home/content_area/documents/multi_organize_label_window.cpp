/*
 * Lets the user drag labels from a pool onto single files or onto all of them, and stores the
 * result in one go. The edits live in m_labelsByFileId, a working copy filled from the files at
 * construction; drops and remove marks change that map and then rebuild the chips of the file
 * concerned. One event filter serves both ends of a drag and tells pool chips from drop targets by
 * a dynamic property. Only save hands the map to the tree, so closing the window any other way
 * discards the edits.
 */
#include "presentation/home/content_area/documents/multi_organize_label_window.h"

#include "presentation/components/flow_layout.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
// Set on each drop target: the file's id, or kAllFiles for the zone below the boxes. The event
// filter passes the value on to setHover and dropLabel.
const char *const kTarget = "labelTarget";
// Set on pool chips only and holds the label's text. Chips inside a file's box lack it, so they
// cannot be dragged.
const char *const kPoolLabel = "poolLabel";

// A file's name on one line, ending in "…" when its box is narrower (a long name widened the whole window
// past a narrow main window); the whole name is the tooltip then.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(const QString &text)
        : m_full(text)
    {
        // A file name can look like markup; plain text shows it literally.
        setTextFormat(Qt::PlainText);
        setText(text);
        // Ignored takes the text's width out of the layout's reckoning, so the name accepts
        // whatever width it is given, down to the 40 px minimum.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from m_full rather than text(), which may already be shortened; otherwise letters
        // lost in a narrow box would not come back when it widens.
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
        // setText can trigger a new layout pass, so it is called only when the visible text really
        // changes.
        if (shown != text())
            setText(shown);
        setToolTip(shown == m_full ? QString() : m_full);
    }

private:
    QString m_full;
};
} // namespace

LabelDragData::LabelDragData(QString label)
    : m_label(std::move(label))
{
    // The bytes give the data a format of its own; drops inside this window read label() from the
    // object instead.
    setData(kMimeType, m_label.toUtf8());
}

MultiOrganizeLabelWindow::MultiOrganizeLabelWindow(QList<FileEntity> files, DocumentsTree *tree,
                                                   QWidget *parent)
    : QFrame(parent)
    , m_files(std::move(files))
    , m_tree(tree)
{
    const auto &t = kMyLightTheme;
    // The map is a copy: m_files keeps the labels as they were, and save sends both.
    for (const auto &file : m_files)
        m_labelsByFileId.insert(file.id, file.labels);
    setObjectName(u"MultiOrganizeLabelWindow"_s);
    // Selecting by object name keeps the background and border off child widgets, many of which
    // are frames too.
    setStyleSheet(
        u"#MultiOrganizeLabelWindow { background: white; border-radius: 12px; }"
        "#FileLabelBox { border: 1px solid %1; border-radius: 8px; }"_s.arg(t.color(t.lightGrey).name()));
    setMaximumWidth(1280);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    auto *title = new QLabel(u"Edit Labels"_s);
    title->setFont(t.titleLarge());
    column->addWidget(title);

    auto *middle = new QHBoxLayout;
    // Left: the pool and the new label.
    auto *left = new QVBoxLayout;
    auto *line = new QLabel(u"Drag and drop to assign labels to better organize your documents."_s);
    line->setWordWrap(true);
    line->setProperty("variant", u"secondary"_s);
    left->addWidget(line);
    auto *poolScroll = new QScrollArea;
    poolScroll->setFrameShape(QFrame::NoFrame);
    poolScroll->setWidgetResizable(true);
    // The chips wrap onto more rows and a long one ends in "…": the pool never scrolls sideways.
    poolScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pool = new QWidget;
    // White under the grey chips, whatever the theme gives scroll areas.
    m_pool->setAutoFillBackground(true);
    {
        QPalette white = m_pool->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_pool->setPalette(white);
    }
    m_pool->setObjectName(u"LabelPool"_s);
    m_poolFlow = new FlowLayout(m_pool, 8);
    poolScroll->setWidget(m_pool);
    left->addWidget(poolScroll, 1);
    auto *addRow = new QHBoxLayout;
    m_labelField = new QLineEdit;
    m_labelField->setPlaceholderText(u"Enter New Label Value"_s);
    auto *add = new QToolButton;
    add->setIcon(icon(u"add"_s, t.color(t.primary)));
    add->setToolTip(u"Add"_s);
    add->setAutoRaise(true);
    m_add = add;
    addRow->addWidget(m_labelField, 1);
    addRow->addWidget(m_add);
    left->addLayout(addRow);
    m_error = new QLabel(u"Required"_s);
    setForeground(m_error, t.color(t.error));
    m_error->hide();
    left->addWidget(m_error);
    middle->addLayout(left, 1);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(u"color: %1;"_s.arg(t.color(t.lightGrey).name()));
    middle->addWidget(divider);

    // Right: one box per file, then the zone of all files.
    auto *right = new QVBoxLayout;
    auto *boxScroll = new QScrollArea;
    boxScroll->setFrameShape(QFrame::NoFrame);
    boxScroll->setWidgetResizable(true);
    boxScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *boxHolder = new QWidget;
    m_boxes = new QVBoxLayout(boxHolder);
    m_boxes->setContentsMargins(0, 0, 8, 0);
    boxScroll->setWidget(boxHolder);
    right->addWidget(boxScroll, 1);
    m_allZone = new QLabel;
    m_allZone->setObjectName(u"AllFilesZone"_s);
    m_allZone->setAlignment(Qt::AlignCenter);
    m_allZone->setWordWrap(true); // two lines in a narrow column rather than a wider window
    m_allZone->setFixedHeight(50);
    m_allZone->setProperty(kTarget, kAllFiles);
    m_allZone->setAcceptDrops(true);
    m_allZone->installEventFilter(this);
    // The zone is registered beside the file boxes so that dropTarget finds it, but it has no
    // entry in m_boxFlows because it shows no chips.
    m_targets.insert(kAllFiles, m_allZone);
    right->addWidget(m_allZone);
    middle->addLayout(right, 1);
    column->addLayout(middle, 1);

    auto *bar = new QHBoxLayout;
    m_cancel = new QPushButton(icon(u"cancel"_s, t.color(t.primary)), u"Cancel"_s);
    m_save = new QPushButton(icon(u"save"_s, t.color(t.primary)), u"Save"_s);
    for (auto *b : {m_cancel, m_save}) {
        b->setProperty("variant", u"text"_s);
        b->setCursor(Qt::PointingHandCursor);
    }
    bar->addStretch(1);
    bar->addWidget(m_cancel);
    bar->addSpacing(24);
    bar->addWidget(m_save);
    bar->addStretch(1);
    column->addLayout(bar);

    connect(m_cancel, &QPushButton::clicked, this, &MultiOrganizeLabelWindow::close);
    connect(m_save, &QPushButton::clicked, this, &MultiOrganizeLabelWindow::save);
    connect(m_add, &QAbstractButton::clicked, this, &MultiOrganizeLabelWindow::addNewLabel);
    connect(m_labelField, &QLineEdit::returnPressed, this, &MultiOrganizeLabelWindow::addNewLabel);
    // Only the pool follows the tree's state. The boxes are left alone, so labels placed but not
    // yet saved survive a change of state.
    if (tree)
        connect(tree, &DocumentsTree::stateChanged, this, &MultiOrganizeLabelWindow::rebuildPool);
    rebuildBoxes();
    rebuildPool();
    // Gives the zone its resting text, font and colours, which are set nowhere else. It needs
    // m_allZone and the targets registered above.
    setHover({});
}

MultiOrganizeLabelWindow::~MultiOrganizeLabelWindow() = default;

// Returns null, and creates nothing, when the context has no overlay host.
MultiOrganizeLabelWindow *MultiOrganizeLabelWindow::open(QWidget *context, QList<FileEntity> files,
                                                         DocumentsTree *tree)
{
    auto *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    auto *window = new MultiOrganizeLabelWindow(std::move(files), tree);
    // As tall as the window allows.
    window->setMinimumHeight(std::max(0, host->window()->height() - 80));
    // A host window 1000 px wide gives a minimum of 952; one 1400 wide gives 1280, which equals
    // the maximum set in the constructor, so the width is then fixed.
    window->setMinimumWidth(std::min(1280, host->window()->width() - 48));
    host->showDialog(window);
    return window;
}

QList<LabelChip *> MultiOrganizeLabelWindow::poolChips() const
{
    QList<LabelChip *> result;
    for (int i = 0; i < m_poolFlow->count(); ++i)
        if (auto *chip = qobject_cast<LabelChip *>(m_poolFlow->itemAt(i)->widget()))
            result << chip;
    return result;
}

QWidget *MultiOrganizeLabelWindow::dropTarget(const QString &target) const { return m_targets.value(target); }

void MultiOrganizeLabelWindow::rebuildPool()
{
    // takeAt hands over the layout item, which must be deleted here. The chip itself goes by
    // deleteLater because this can run from that chip's own removePressed, while its mouse handler
    // is still on the stack.
    while (auto *item = m_poolFlow->takeAt(0)) {
        if (auto *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // With no tree or no loaded state the pool stays empty, even of new labels, until a later
    // stateChanged rebuilds it.
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    if (!state)
        return;
    QList<QString> pool = state->allLabels.values();
    // A typed label that is also in allLabels gets one chip, not two. The comparison is exact, so
    // "Tax" and "tax" are two labels.
    for (const auto &label : m_newLabels)
        if (!pool.contains(label))
            pool << label;
    for (const auto &label : sortedLabels(pool)) {
        auto *chip = new LabelChip(label);
        chip->setCursor(Qt::OpenHandCursor);
        chip->setProperty(kPoolLabel, label);
        chip->installEventFilter(this);
        if (m_newLabels.contains(label)) {
            chip->setRemovable(true);
            // Takes the label out of the pool only; files it was already dropped on keep it. The
            // lambda holds its own copy of the text, as the chip is replaced by the rebuild.
            connect(chip, &LabelChip::removePressed, this, [this, label] {
                m_newLabels.removeOne(label);
                rebuildPool();
            });
        }
        m_poolFlow->addWidget(chip);
    }
}

// Runs once, from the constructor: it appends boxes and a final stretch without clearing earlier
// ones. Later changes go through rebuildBox, one file at a time.
void MultiOrganizeLabelWindow::rebuildBoxes()
{
    for (const auto &file : m_files) {
        auto *box = new QFrame;
        box->setObjectName(u"FileLabelBox"_s);
        box->setProperty(kTarget, file.id);
        box->setAcceptDrops(true);
        box->installEventFilter(this);
        auto *boxColumn = new QVBoxLayout(box);
        auto *name = new ElidedLabel(file.name);
        name->setFont(textFont(text_styles::kBodyBold));
        boxColumn->addWidget(name);
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(chips, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(chips);
        m_boxes->addWidget(box);
        m_targets.insert(file.id, box);
        m_boxFlows.insert(file.id, flow);
        // Must follow the insert into m_boxFlows, since rebuildBox returns without doing anything
        // for a file that has no flow there.
        rebuildBox(file.id);
    }
    // Takes up the spare height, so that a few boxes stay at the top at their natural size.
    m_boxes->addStretch(1);
}

void MultiOrganizeLabelWindow::rebuildBox(const QString &fileId)
{
    auto *flow = m_boxFlows.value(fileId);
    if (!flow)
        return;
    while (auto *item = flow->takeAt(0)) {
        // Deferred for the same reason as in the pool: removeLabel gets here from the signal of a
        // chip that is being replaced.
        if (auto *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Sorts a copy for display; the stored list keeps the order in which labels were added.
    for (const auto &label : sortedLabels(m_labelsByFileId.value(fileId))) {
        auto *chip = new LabelChip(label);
        chip->setRemovable(true);
        connect(chip, &LabelChip::removePressed, this, [this, fileId, label] { removeLabel(fileId, label); });
        flow->addWidget(chip);
    }
}

void MultiOrganizeLabelWindow::dropLabel(const QString &target, const QString &label)
{
    // kAllFiles matches every file, and a file that has the label already is skipped. Dropping
    // "tax" on all of A [tax] and B [] leaves A untouched and gives B [tax].
    for (const auto &file : m_files) {
        if (target != kAllFiles && target != file.id)
            continue;
        auto &labels = m_labelsByFileId[file.id];
        if (labels.contains(label))
            continue;
        labels << label;
        rebuildBox(file.id);
    }
}

void MultiOrganizeLabelWindow::removeLabel(const QString &fileId, const QString &label)
{
    // Removes the first match only, and rebuilds the box only if there was one.
    if (m_labelsByFileId[fileId].removeOne(label))
        rebuildBox(fileId);
}

void MultiOrganizeLabelWindow::addNewLabel()
{
    const auto label = m_labelField->text().trimmed();
    // The text is trimmed first, so spaces alone count as empty and show the error. The error
    // stays until a valid label is added.
    if (label.isEmpty()) {
        m_error->show();
        return;
    }
    m_error->hide();
    // A repeated label is not added again, yet the field is still cleared. Adding only puts the
    // label in the pool: save sends the labels placed on files, so one never dropped is not
    // stored.
    if (!m_newLabels.contains(label))
        m_newLabels << label;
    m_labelField->clear();
    rebuildPool();
}

// Shows which target the drag is over; an empty target means none. Each call restyles the zone and
// visits all boxes, so the cover of the box just left is hidden without remembering which it was.
void MultiOrganizeLabelWindow::setHover(const QString &target)
{
    m_hoverTarget = target;
    const auto &t = kMyLightTheme;
    const bool overAll = target == kAllFiles;
    m_allZone->setText(overAll ? u"+ Add to all files +"_s : u"+ Drop here to add to all files +"_s);
    m_allZone->setFont(textFont(overAll ? text_styles::kTitle : text_styles::kBody));
    m_allZone->setStyleSheet(u"#AllFilesZone { background: %1; color: %2; border-radius: 8px; }"_s.arg(
        cssColour(overAll ? t.lightGrey : t.disabledGrey), t.color(t.secondaryText).name()));
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
        if (it.key() == kAllFiles)
            continue;
        // The box's file name is a QLabel as well, so the cover has to be looked up by its object
        // name.
        auto *cover = it.value()->findChild<QLabel *>(u"DropCover"_s);
        if (it.key() == target) {
            // The cover is made on the first hover over a box, as its child, and afterwards only
            // hidden and shown again.
            if (!cover) {
                cover = new QLabel(u"+ Add to this file +"_s, it.value());
                cover->setObjectName(u"DropCover"_s);
                cover->setAlignment(Qt::AlignCenter);
                cover->setStyleSheet(
                    u"background: rgba(255,255,255,204); color: %1;"_s.arg(t.color(t.primary).name()));
                cover->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            // The cover is in no layout, and the box may have grown with new chips or been resized
            // since the last hover, so its geometry is set anew each time.
            cover->setGeometry(it.value()->rect());
            cover->show();
            cover->raise();
        } else if (cover) {
            cover->hide();
        }
    }
}

// Handles two roles: starting a drag from a pool chip, and receiving one on a widget marked with
// kTarget. Events that fit neither go on to the base class.
bool MultiOrganizeLabelWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Dragging a pool chip.
    if (widget && widget->property(kPoolLabel).isValid() && event->type() == QEvent::MouseMove) {
        auto *chip = qobject_cast<LabelChip *>(widget);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move that starts on the remove mark must not become a drag, or the release that raises
        // removePressed would not reach the chip. A chip without a mark has an empty rect and can
        // be dragged from anywhere.
        if ((mouse->buttons() & Qt::LeftButton) &&
            !(chip && chip->removeRect().contains(mouse->position().toPoint()))) {
            auto *drag = new QDrag(widget);
            drag->setMimeData(new LabelDragData(widget->property(kPoolLabel).toString()));
            // exec returns only when the drag has ended, so the Drop handling below, and the box
            // rebuild it causes, run inside this call.
            drag->exec(Qt::CopyAction);
            return true;
        }
    }
    if (!widget || !widget->property(kTarget).isValid())
        return QFrame::eventFilter(watched, event);
    const QString target = widget->property(kTarget).toString();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Holds for both cases, because QDragEnterEvent derives from QDragMoveEvent. The test is
        // on the object's type, so data from another program is refused even if it carries the
        // same format name.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Only a label of this window, and only as a copy.
        if (qobject_cast<const LabelDragData *>(drag->mimeData()) &&
            (drag->possibleActions() & Qt::CopyAction)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Moves within one target change nothing visible, so the restyling is done on entry only.
        if (event->type() == QEvent::DragEnter)
            setHover(target);
        return true;
    }
    case QEvent::DragLeave:
        setHover({});
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Qt sends no DragLeave after a Drop, so the highlight has to be taken away here.
        setHover({});
        if (const auto *dragged = qobject_cast<const LabelDragData *>(drop->mimeData())) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            dropLabel(target, dragged->label());
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QFrame::eventFilter(watched, event);
    }
}

void MultiOrganizeLabelWindow::save()
{
    // One save at a time: a second call while an answer is pending does nothing.
    if (m_waiting)
        return;
    // Without the tree there is nobody to store the labels, so the window closes and the edits are
    // dropped.
    if (!m_tree) {
        close();
        return;
    }
    // Set before sending, so that even an answer given during the call finds the waiting state and
    // can end it.
    setWaiting(true);
    m_tree->sendAnswered(
        documents::UpdateMultiFileLabelsEvent{.files = m_files, .labelsByFileId = m_labelsByFileId},
        [self = QPointer(this)](bool taken) {
            if (!self)
                return;
            // Refused: said by the screen's error; the labels stay as placed, to be saved again.
            if (taken)
                self->close();
            else
                self->setWaiting(false);
        });
}

void MultiOrganizeLabelWindow::setWaiting(bool waiting)
{
    m_waiting = waiting;
    // Nothing changes what is being stored: no drop, no remove mark, no new label.
    for (QWidget *part :
         {static_cast<QWidget *>(m_save), m_pool, m_boxes->parentWidget(), static_cast<QWidget *>(m_allZone),
          static_cast<QWidget *>(m_labelField), static_cast<QWidget *>(m_add)})
        part->setEnabled(!waiting);
}

// Hides QWidget::close: leaving means popping the overlay route that shows the window. Outside a
// route it does nothing.
void MultiOrganizeLabelWindow::close()
{
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

} // namespace vesparo
