/*
 * Builds the shell a page of the flow is set into: a logo bar with the close button, a scrolling
 * body with a centred column, and a foot bar. A page fills `content()` and `footerLayout()` and
 * answers `closeClicked` and `layoutChanged`. The frame only tells narrow from wide; showing or
 * hiding the foot bar is up to the page.
 */
#include "presentation/create_report/create_report_page_frame.h"

#include "presentation/auth/logo_app_bar.h"
#include "presentation/components/window_width_watcher.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

CreateReportPageFrame::CreateReportPageFrame(int maxWidth, QWidget *parent)
    : QWidget(parent)
{
    const auto &t = kMyLightTheme;
    setObjectName(u"CreateReportPageFrame"_s);
    // A plain widget paints its palette's window colour only with auto-fill on, so the two
    // settings work together.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *appBar = new LogoAppBar(this);
    auto *bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(8, 0, 8, 0);
    m_close = new QToolButton(appBar);
    m_close->setObjectName(u"CreateReportCloseButton"_s);
    m_close->setIcon(icon(u"close", Qt::white));
    m_close->setIconSize(QSize(24, 24));
    m_close->setFixedSize(40, 40);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(u"Close"_s);
    m_close->setAccessibleName(u"Close"_s);
    connect(m_close, &QToolButton::clicked, this, &CreateReportPageFrame::closeClicked);
    bar->addWidget(m_close);
    bar->addStretch(1);
    root->addWidget(appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    holder->setObjectName(u"CreateReportBody"_s);
    m_holderLayout = new QVBoxLayout(holder);
    m_holderLayout->setContentsMargins(24, 24, 24, 24);
    auto *centre = new QHBoxLayout;
    m_column = new QWidget(holder);
    m_column->setObjectName(u"CreateReportColumn"_s);
    m_column->setMaximumWidth(maxWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column outweighs the side stretches until it reaches its maximum; they share the rest.
    // With `maxWidth` 600 and a body 1000 wide, 952 remain inside the margins and each side gets
    // 176.
    centre->addStretch(1);
    centre->addWidget(m_column, 1000);
    centre->addStretch(1);
    m_holderLayout->addLayout(centre);
    m_holderLayout->addStretch(1);
    m_content = new QVBoxLayout(m_column);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(16);
    m_scroll->setWidget(holder);
    root->addWidget(m_scroll, 1);

    m_footer = new QFrame(this);
    m_footer->setObjectName(u"CreateReportFooter"_s);
    m_footer->setStyleSheet(u"#CreateReportFooter { background: white; border-top: 1px solid %1; }"_s.arg(
        t.color(t.lightGrey).name()));
    m_footerLayout = new QHBoxLayout(m_footer);
    m_footerLayout->setContentsMargins(16, 12, 16, 12);
    m_footerLayout->setSpacing(12);
    root->addWidget(m_footer);
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateLayoutMode(); });
}

CreateReportPageFrame::~CreateReportPageFrame() = default;

void CreateReportPageFrame::setCentredVertically(bool centred)
{
    // Has to stop a repeated call, as each pass below adds another stretch to the layout.
    if (m_centred == centred)
        return;
    m_centred = centred;
    m_holderLayout->insertStretch(0, centred ? 1 : 0);
    updateLayoutMode();
}

void CreateReportPageFrame::mousePressEvent(QMouseEvent *event)
{
    // A click outside the fields takes the keyboard focus away.
    if (auto *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void CreateReportPageFrame::updateLayoutMode()
{
    // Measures the whole window: 599 is narrow, 600 is wide. `m_narrow` starts false, so a window
    // that is wide from the start emits nothing and a page must read `isNarrow()` itself.
    const bool narrow = window()->width() < kNarrowBelow;
    if (narrow == m_narrow)
        return;
    // Set before the signal, because slots such as CaseInfoPage's `refresh` read `isNarrow()`.
    m_narrow = narrow;
    Q_EMIT layoutChanged(narrow);
}

} // namespace vesparo
