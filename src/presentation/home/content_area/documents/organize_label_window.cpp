/*
 * Edits a copy of the file's labels, m_selectedLabels, and draws the chips from it. A click on a
 * chip or a typed label changes that list first, and rebuildChips() then builds the whole row
 * anew, so the chips hold no state of their own. Two stacked pages share the window: the chips
 * with Save and Cancel, and the field for a new label. save() hands the file and the list to the
 * tree, then blocks changes until the answer arrives.
 */
#include "presentation/home/content_area/documents/organize_label_window.h"

#include "presentation/components/flow_layout.h"
#include "presentation/components/icon_button.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

// The labels are read from m_file, not from `file`, which has been moved from by then. This relies
// on m_file being declared before m_selectedLabels.
OrganizeLabelWindow::OrganizeLabelWindow(FileEntity file, DocumentsTree *tree, QWidget *parent)
    : QFrame(parent)
    , m_file(std::move(file))
    , m_tree(tree)
    , m_selectedLabels(m_file.labels)
{
    const auto &t = kMyLightTheme;
    setObjectName(u"OrganizeLabelWindow"_s);
    setStyleSheet(u"#OrganizeLabelWindow { background: white; border-radius: 12px; }"_s);
    // At most 600 px wide; the overlay makes it narrower on a narrow window and follows its height as the
    // chips fill in or wrap onto more rows.
    setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(m_file.name);
    title->setFont(t.titleLarge());
    title->setWordWrap(true);
    column->addWidget(title);

    m_modes = new QStackedWidget;
    // Choosing: the line, the chips, the bottom bar.
    auto *choosing = new QWidget;
    auto *choosingColumn = new QVBoxLayout(choosing);
    choosingColumn->setContentsMargins(0, 0, 0, 0);
    auto *line = new QLabel(u"Assign or create new labels to better organize your documents."_s);
    line->setWordWrap(true);
    line->setProperty("variant", u"secondary"_s);
    choosingColumn->addWidget(line);
    auto *scroll = m_chipScroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The same 300 px cap as in fitChipArea(); chips that need more height scroll.
    scroll->setMaximumHeight(300);
    scroll->setStyleSheet(u"background: white;"_s);
    m_chipArea = new QWidget;
    // White under the grey chips, whatever the theme gives scroll areas.
    m_chipArea->setAutoFillBackground(true);
    {
        QPalette white = m_chipArea->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_chipArea->setPalette(white);
    }
    m_chipArea->setObjectName(u"LabelChips"_s);
    m_chipFlow = new FlowLayout(m_chipArea, 8);
    m_chipFlow->setContentsMargins(0, 4, 0, 4);
    scroll->setWidget(m_chipArea);
    // The chip area's own events tell when its rows may have changed, and eventFilter() then
    // measures again.
    m_chipArea->installEventFilter(this);
    choosingColumn->addWidget(scroll);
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
    choosingColumn->addLayout(bar);
    // Page 0 of the stack; setAdding() picks the pages by index, so the order of the two addWidget
    // calls matters.
    m_modes->addWidget(choosing);

    // Adding: the field with its two icons.
    auto *adding = new QWidget;
    auto *addingColumn = new QVBoxLayout(adding);
    addingColumn->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    m_labelField = new QLineEdit;
    m_labelField->setPlaceholderText(u"Enter New Label Value"_s);
    m_labelField->setAccessibleName(u"Enter New Label Value"_s);
    m_saveLabel = makeIconButton({.icon = u"save"_s, .iconSize = 0, .tooltip = u"Save"_s});
    m_cancelLabel = makeIconButton({.icon = u"cancel"_s, .iconSize = 0, .tooltip = u"Cancel"_s});
    row->addWidget(m_labelField, 1);
    row->addWidget(m_saveLabel);
    row->addWidget(m_cancelLabel);
    addingColumn->addLayout(row);
    m_error = new QLabel(u"Required"_s);
    setForeground(m_error, t.color(t.error));
    m_error->hide();
    addingColumn->addWidget(m_error);
    addingColumn->addStretch(1);
    m_modes->addWidget(adding);
    column->addWidget(m_modes);

    connect(m_cancel, &QPushButton::clicked, this, &OrganizeLabelWindow::close);
    connect(m_save, &QPushButton::clicked, this, &OrganizeLabelWindow::save);
    connect(m_saveLabel, &QAbstractButton::clicked, this, &OrganizeLabelWindow::saveNewLabel);
    connect(m_labelField, &QLineEdit::returnPressed, this, &OrganizeLabelWindow::saveNewLabel);
    connect(m_cancelLabel, &QAbstractButton::clicked, this, [this] { setAdding(false); });
    // A new state of the tree may bring other labels. The rebuild loses no choice, since that is
    // kept in m_selectedLabels and not in the chips.
    if (tree)
        connect(tree, &DocumentsTree::stateChanged, this, &OrganizeLabelWindow::rebuildChips);
    rebuildChips();
}

OrganizeLabelWindow::~OrganizeLabelWindow() = default;

// Asks for the full 600 px whatever the content would need, so short chips do not make a narrow
// window; only the height comes from the layout.
QSize OrganizeLabelWindow::sizeHint() const { return {kMaxWidth, QFrame::sizeHint().height()}; }

OrganizeLabelWindow *OrganizeLabelWindow::open(QWidget *context, FileEntity file, DocumentsTree *tree)
{
    // Without an overlay host around `context` nothing is built and the caller gets null.
    auto *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    auto *window = new OrganizeLabelWindow(std::move(file), tree);
    window->rebuildChips();
    host->showDialog(window);
    return window;
}

QList<LabelChip *> OrganizeLabelWindow::chips() const
{
    // Read from the layout itself, so the result follows what is shown. The pointers last only
    // until the next rebuildChips(), which deletes the chips.
    QList<LabelChip *> result;
    for (int i = 0; i < m_chipFlow->count(); ++i)
        if (auto *chip = qobject_cast<LabelChip *>(m_chipFlow->itemAt(i)->widget());
            chip && chip != m_addChip)
            result << chip;
    return result;
}

void OrganizeLabelWindow::toggle(const QString &label)
{
    if (m_waiting)
        return;
    // removeOne() returns false when the label is absent, and only then is it appended. Switching
    // a label off and on again therefore moves it to the end: [a, b, c] with a toggled twice
    // becomes [b, c, a].
    if (!m_selectedLabels.removeOne(label))
        m_selectedLabels << label;
    rebuildChips();
}

void OrganizeLabelWindow::rebuildChips()
{
    // takeAt() gives up the item but not its widget, so both are freed here. The chip goes through
    // deleteLater() because this may run inside its own clicked signal, by way of toggle().
    while (auto *item = m_chipFlow->takeAt(0)) {
        if (auto *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Cleared before the early return below, so addChip() never hands out a chip that is about to
    // be deleted.
    m_addChip = nullptr;
    // With the tree gone or not loaded the area stays empty, without even the "+" chip; the
    // selection is kept for the next rebuild.
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    if (!state)
        return;
    m_addChip = new LabelChip(u"+"_s);
    m_addChip->setStyle(LabelChip::Style::dark);
    m_addChip->setToolTip(u"Add"_s);
    connect(m_addChip, &QAbstractButton::clicked, this, [this] { setAdding(true); });
    m_chipFlow->addWidget(m_addChip);
    // Selected labels the tree does not know yet, such as one just typed, are offered too. With a
    // and b known and [b, c] selected, the chips are a, b and c, with b and c checked.
    QList<QString> offered = state->allLabels.values();
    for (const auto &label : m_selectedLabels)
        if (!offered.contains(label))
            offered << label;
    for (const auto &label : sortedLabels(offered)) {
        auto *chip = new LabelChip(label);
        chip->setCheckable(true);
        chip->setShowsCheck(true);
        chip->setChecked(m_selectedLabels.contains(label));
        // The label is captured by value, since the chip itself is replaced during the toggle.
        connect(chip, &QAbstractButton::clicked, this, [this, label] { toggle(label); });
        m_chipFlow->addWidget(chip);
    }
    fitChipArea();
}

void OrganizeLabelWindow::fitChipArea()
{
    // Measured with the chips as styled and the area as wide as it is shown, not as first built: the
    // chips grow when the theme reaches them, and an early guess left the last row half hidden.
    const int viewport = m_chipScroll->viewport()->width();
    // A viewport of 50 px or less is not used as a width. The window's width less the column's
    // side margins (24 + 24) and 12 more stands in: 600 gives 540.
    const int inner = viewport > 50 ? viewport : width() - 48 - 12;
    // A flow 120 px high asks for 122, one of 400 px is held at 300 and scrolls.
    const int wanted = std::min(300, m_chipFlow->heightForWidth(inner) + 2);
    // Set only when it differs: a new height can resize the chip area, and that event leads back
    // here through eventFilter().
    if (m_chipScroll->minimumHeight() != wanted)
        m_chipScroll->setMinimumHeight(wanted);
}

bool OrganizeLabelWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The events are only observed and still go on to the base class, so the layout handles them
    // as usual.
    if (watched == m_chipArea && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
                                  event->type() == QEvent::Show))
        fitChipArea();
    return QFrame::eventFilter(watched, event);
}

void OrganizeLabelWindow::setAdding(bool adding)
{
    m_isAddingLabel = adding;
    // Hidden on each switch, so a "Required" from an earlier attempt does not greet the user on
    // return.
    m_error->hide();
    m_modes->setCurrentIndex(adding ? 1 : 0);
    if (adding)
        m_labelField->setFocus();
}

void OrganizeLabelWindow::saveNewLabel()
{
    const auto label = m_labelField->text().trimmed();
    if (label.isEmpty()) {
        m_error->show();
        return;
    }
    // A label that is already selected is left as it is, neither doubled nor switched off, and the
    // window still returns to the chips.
    if (!m_selectedLabels.contains(label))
        m_selectedLabels << label;
    setAdding(false);
    rebuildChips();
}

void OrganizeLabelWindow::save()
{
    if (m_waiting)
        return;
    // The tree was destroyed while the window was open, so there is nobody to send to and the
    // window just closes.
    if (!m_tree) {
        close();
        return;
    }
    // Set before sending: if the answer came within the call, setting it afterwards would lock the
    // window for good.
    setWaiting(true);
    // The weak pointer is needed because Cancel still works during the wait, so the answer may
    // find the window gone.
    m_tree->sendAnswered(documents::UpdateFileLabelsEvent{.file = m_file, .labels = m_selectedLabels},
                         [self = QPointer(this)](bool taken) {
                             if (!self)
                                 return;
                             // Refused: said by the screen's error; the choice stays to be saved again.
                             if (taken)
                                 self->close();
                             else
                                 self->setWaiting(false);
                         });
}

void OrganizeLabelWindow::setWaiting(bool waiting)
{
    // Cancel is left enabled, so the user can leave without waiting for the answer.
    m_waiting = waiting;
    m_save->setEnabled(!waiting);
    m_chipScroll->setEnabled(!waiting);
}

void OrganizeLabelWindow::close()
{
    // Hides QWidget::close() and pops the overlay's route instead; outside an overlay there is no
    // route and nothing happens.
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

} // namespace vesparo
