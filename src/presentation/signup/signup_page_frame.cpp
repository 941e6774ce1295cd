/*
 * Builds the surroundings of a sign-up step once, with both the wide and the narrow set of
 * buttons, and afterwards only switches visibility and enabled state. Two independent inputs drive
 * it: the window width picks the button row in `updateLayoutMode`, while the completeness and
 * saving flags set by the page go through `refreshButtons`. Both Next buttons emit the same
 * signal, so a page needn't know which layout is in use. The page fills the content layout and
 * reacts to the frame's signals; the frame itself never changes step.
 */
#include "presentation/signup/signup_page_frame.h"

#include "presentation/auth/logo_app_bar.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/signup/signup_widgets.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// A fixed width keeps the wide button steady when it turns busy and its text is emptied.
constexpr int kNextWidth = 100;
constexpr int kNextHeight = 48;

QLabel *smallGrey(const QString &text, QWidget *parent)
{
    const auto &t = kMyLightTheme;
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(text_styles::kSmall));
    setForeground(label, t.color(t.secondaryText));
    return label;
}

} // namespace

SignupPageFrame::SignupPageFrame(SignupStep step, QWidget *parent)
    : QWidget(parent)
    , m_step(std::move(step))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"SignupPageFrame"_s);
    // Auto-fill paints the palette's Window colour, so the white background needs both this flag
    // and the changed palette.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_appBar = new LogoAppBar(this);
    auto *bar = new QHBoxLayout(m_appBar);
    bar->setContentsMargins(8, 0, 8, 0);
    // With `Leading::none` no button is created and `leadingButton()` stays null.
    if (m_step.leading != SignupStep::Leading::none) {
        const bool close = m_step.leading == SignupStep::Leading::close;
        m_leading = new QToolButton(m_appBar);
        m_leading->setObjectName(u"SignupLeadingButton"_s);
        m_leading->setIcon(icon(close ? u"close" : u"arrow_back", Qt::white));
        m_leading->setIconSize(QSize(24, 24));
        m_leading->setFixedSize(40, 40);
        m_leading->setCursor(Qt::PointingHandCursor);
        m_leading->setToolTip(close ? u"Close"_s : u"Back"_s);
        m_leading->setAccessibleName(close ? u"Close"_s : u"Back"_s);
        connect(m_leading, &QToolButton::clicked, this, &SignupPageFrame::leadingClicked);
        bar->addWidget(m_leading);
    }
    bar->addStretch(1);
    root->addWidget(m_appBar);

    m_stepHeader = new QWidget(this);
    m_stepHeader->setObjectName(u"SignupStepHeader"_s);
    auto *header = new QVBoxLayout(m_stepHeader);
    header->setContentsMargins(24, 16, 24, 8);
    header->setSpacing(8);
    auto *labels = new QHBoxLayout;
    m_stepText = smallGrey(m_step.stepText, m_stepHeader);
    m_stepName = smallGrey(m_step.stepName, m_stepHeader);
    labels->addWidget(m_stepText);
    labels->addStretch(1);
    labels->addWidget(m_stepName);
    header->addLayout(labels);
    m_progress = new QProgressBar(m_stepHeader);
    m_progress->setObjectName(u"SignupProgress"_s);
    m_progress->setRange(0, 100);
    // Progress is a fraction from 0 to 1 turned into a whole percentage: 0.4 becomes 40.
    m_progress->setValue(qRound(m_step.progress * 100));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 2px; }"
                              u"QProgressBar::chunk { background: %2; border-radius: 2px; }"_s.arg(
                                  t.color(t.lightGrey).name(), t.color(t.primary).name()));
    header->addWidget(m_progress);
    root->addWidget(m_stepHeader);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    holder->setObjectName(u"SignupBody"_s);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(24, 24, 24, 24);
    m_column = new QWidget(holder);
    m_column->setObjectName(u"SignupColumn"_s);
    m_column->setMaximumWidth(m_contentMaxWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    // The 1:1000:1 stretch gives the column nearly all the width until it meets its maximum; the
    // rest is then split evenly. In a holder 1000 wide, 952 remain inside the margins, the column
    // stops at 600 and about 176 go to each side. Equal stretches alone would leave the column
    // only a third on small windows.
    centre->addWidget(m_column, 1000);
    centre->addStretch(1);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    // A nested layout of its own, so whatever a page adds stays above the wide Next row, which
    // follows in the outer column.
    m_content = new QVBoxLayout;
    m_content->setSpacing(16);
    column->addLayout(m_content);

    m_wideNextRow = new QWidget(m_column);
    auto *nextRow = new QHBoxLayout(m_wideNextRow);
    nextRow->setContentsMargins(0, 0, 0, 0);
    nextRow->addStretch(1);
    m_wideNext = new BusyButton(u"Next"_s, m_wideNextRow);
    m_wideNext->setObjectName(u"SignupWideNext"_s);
    m_wideNext->setFixedWidth(kNextWidth);
    setButtonHeight(m_wideNext, kNextHeight);
    QSizePolicy keep = m_wideNext->sizePolicy();
    // A layout normally gives up the space of a hidden widget; this flag makes it reserve the
    // button's slot.
    keep.setRetainSizeWhenHidden(true);
    m_wideNext->setSizePolicy(keep);
    connect(m_wideNext, &QPushButton::clicked, this, &SignupPageFrame::nextClicked);
    nextRow->addWidget(m_wideNext);
    column->addWidget(m_wideNextRow);
    column->addStretch(1);
    // The holder was created without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(holder);
    root->addWidget(m_scroll, 1);

    m_bottomRow = new QFrame(this);
    m_bottomRow->setObjectName(u"SignupBottomRow"_s);
    m_bottomRow->setStyleSheet(u"#SignupBottomRow { background: white; border-top: 1px solid %1; }"_s.arg(
        t.color(t.lightGrey).name()));
    auto *bottom = new QHBoxLayout(m_bottomRow);
    bottom->setContentsMargins(16, 12, 16, 12);
    bottom->setSpacing(12);
    if (m_step.narrowButtons == SignupStep::NarrowButtons::backAndNext) {
        m_back = new QPushButton(u"Back"_s, m_bottomRow);
        m_back->setObjectName(u"SignupBack"_s);
        // Must be set before `setButtonHeight`, which reads it to allow for the border: 50 becomes
        // 48 in the style sheet.
        m_back->setProperty("variant", u"outlined"_s);
        setButtonHeight(m_back, 50);
        m_back->setCursor(Qt::PointingHandCursor);
        connect(m_back, &QPushButton::clicked, this, &SignupPageFrame::backClicked);
        bottom->addWidget(m_back, 1);
    }
    // A step with `NarrowButtons::none` gets neither bottom button, so `m_narrowNext` and `m_back`
    // stay null and need a check before use.
    if (m_step.narrowButtons != SignupStep::NarrowButtons::none) {
        m_narrowNext = new BusyButton(u"Next"_s, m_bottomRow);
        m_narrowNext->setObjectName(u"SignupNarrowNext"_s);
        setButtonHeight(m_narrowNext, 50);
        connect(m_narrowNext, &QPushButton::clicked, this, &SignupPageFrame::nextClicked);
        bottom->addWidget(m_narrowNext, 1);
    }
    root->addWidget(m_bottomRow);

    // Both calls touch the rows and buttons, so they come after everything is built. A
    // `layoutChanged` emitted here is too early for any listener; a page has to read `isNarrow()`
    // for its starting layout.
    updateLayoutMode();
    refreshButtons();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateLayoutMode(); });
}

SignupPageFrame::~SignupPageFrame() = default;

// Null in the narrow layout of a step that has no narrow buttons; the wide button exists in every
// step, even where its row is hidden.
BusyButton *SignupPageFrame::nextButton() const { return m_narrow ? m_narrowNext : m_wideNext; }

void SignupPageFrame::setContentMaxWidth(int width)
{
    // Kept as well as applied, because `contentMaxWidth()` answers from the field, not from the
    // column.
    m_contentMaxWidth = width;
    m_column->setMaximumWidth(width);
}

void SignupPageFrame::setInputComplete(bool complete)
{
    m_complete = complete;
    refreshButtons();
}

void SignupPageFrame::setSaving(bool saving)
{
    m_saving = saving;
    refreshButtons();
}

void SignupPageFrame::setStepHeaderVisible(bool visible) { m_stepHeader->setVisible(visible); }

// Applies both flags to whichever buttons exist, visible or not, so a change of layout during a
// save shows the right state without another call.
void SignupPageFrame::refreshButtons()
{
    // The wide Next keeps its place while it is hidden, so the page does not jump when it appears.
    m_wideNext->setVisible(m_complete);
    // The wide button is never disallowed, only hidden, so busy is the one thing that disables it
    // here.
    m_wideNext->setBusy(m_saving);
    if (m_narrowNext) {
        m_narrowNext->setAllowed(m_complete);
        m_narrowNext->setBusy(m_saving);
    }
    if (m_back)
        m_back->setEnabled(!m_saving);
}

// Measures the whole window, not the frame, so the switch doesn't depend on how much room the
// frame gets inside it. The limit is exclusive: 599 is narrow, 600 is wide.
void SignupPageFrame::updateLayoutMode()
{
    const bool narrow = window()->width() < kNarrowBelow;
    const bool changed = narrow != m_narrow;
    m_narrow = narrow;
    const bool hasBottom = m_step.narrowButtons != SignupStep::NarrowButtons::none;
    // Visibility is set on the rows, while `refreshButtons` works on the buttons inside. The wide
    // Next therefore appears only when the layout is wide and the input is complete, and neither
    // method undoes the other.
    m_bottomRow->setVisible(narrow && hasBottom);
    m_wideNextRow->setVisible(!narrow && hasBottom);
    // Emitted after the rows are switched and only on a real change, so listeners see the new
    // layout and aren't called for each pixel of a resize.
    if (changed)
        Q_EMIT layoutChanged(narrow);
}

// Receives presses on bare areas and those its child widgets ignore. Focus outside this frame is
// left alone.
void SignupPageFrame::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the inputs ends the editing.
    if (auto *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

} // namespace vesparo
