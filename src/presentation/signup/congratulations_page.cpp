/*
 * Builds the page that offers a new account a free report or the way home. Two pairs of the same
 * buttons are created once, one in the scrolled content and one in a bar beneath it, and
 * updateLayoutMode shows the pair that suits the window's width. The create buttons go straight to
 * the report route. The skip buttons open a confirmation dialog on the overlay host, and only that
 * dialog's skipConfirmed signal leads home, so closing it with Cancel leaves the user on this
 * page.
 */
#include "presentation/signup/congratulations_page.h"

#include "presentation/auth/logo_app_bar.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "presentation/signup/signup_widgets.h"
#include "route/app_router.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kContentWidth = 600;

QLabel *text(const QString &value, const QFont &font, const QColor &color, QWidget *parent,
             Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *label = new QLabel(value, parent);
    // Plain text keeps QLabel from guessing the format and reading a value that looks like markup
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setFont(font);
    setForeground(label, color);
    return label;
}

QPushButton *button(const QString &label, bool outlined, QWidget *parent)
{
    auto *b = new QPushButton(label, parent);
    // Style sheet selectors on a dynamic property are matched when the widget is polished, so the
    // variant is set here, before the button is shown.
    if (outlined)
        b->setProperty("variant", u"outlined"_s);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// The dialog does not navigate; it reports the choice and closes. Its overlay route is looked up
// at click time because none exists yet during construction, and without one there is nothing to
// pop.
SkipReportSetupDialog::SkipReportSetupDialog(QWidget *parent)
    : AlertDialogFrame(parent)
{
    setObjectName(u"SkipReportSetupDialog"_s);
    const auto &t = kMyLightTheme;
    setTitle(wrappingLabel(u"Skip Report Setup?"_s, 600, t.dialogTitle(), t.color(t.strongText), this));
    setContent(
        wrappingLabel(u"By skipping the report setup, you will miss the opportunity to build a FREE "
                      u"comprehensive report with your documents. Are you sure you want to continue?"_s,
                      600, t.bodyMedium(), t.color(t.strongText), this));
    m_cancel = addButton(u"Cancel"_s);
    m_skip = addButton(u"Skip Anyway"_s, ButtonStyle::Raised);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
    connect(m_skip, &QPushButton::clicked, this, [this] {
        // The signal goes out while the dialog is still open, and a directly connected listener
        // runs to its end here. The route is looked up after that, so a pointer from before the
        // listener's navigation is never used.
        Q_EMIT skipConfirmed();
        if (auto *route = OverlayRoute::of(this))
            route->pop();
    });
}

SkipReportSetupDialog::~SkipReportSetupDialog() = default;

CongratulationsPage::CongratulationsPage(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"CongratulationsPage"_s);
    // A plain child widget paints no background by itself. With this flag it is filled from the
    // Window colour of its palette, which is made white below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new LogoAppBar(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent: setWidget hands it to the scroll area further down, once its
    // content is built.
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(24, 40, 24, 32);
    auto *content = new QWidget(holder);
    content->setMaximumWidth(kContentWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    // The 1 : 1000 : 1 stretch gives the content nearly the whole width until it reaches its
    // maximum of 600, after which the side stretches share the rest. With 952 px between the
    // margins, about 176 px stay free on either side.
    centre->addWidget(content, 1000);
    centre->addStretch(1);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *badge = new QFrame(content);
    badge->setFixedSize(88, 88);
    const QColor accent = t.color(t.primary);
    // The radius is half of the 88 px side, which turns the square into a circle. An alpha of 26
    // out of 255 leaves about a tenth of the accent colour.
    badge->setStyleSheet(
        u"QFrame { background: rgba(%1, %2, %3, 26); border-radius: 44px; }"_s.arg(accent.red())
            .arg(accent.green())
            .arg(accent.blue()));
    auto *badgeLayout = new QHBoxLayout(badge);
    badgeLayout->addWidget(new IconView(u"check_circle"_s, 52, accent, badge), 0, Qt::AlignCenter);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(text(u"Congratulations!"_s, textFont(text_styles::kHero), accent, content));
    column->addWidget(text(u"Your account has been successfully created."_s, textFont(text_styles::kLead),
                           t.color(t.text), content));
    column->addSpacing(8);

    auto *box = new QFrame(content);
    box->setObjectName(u"GoodNewsBox"_s);
    // The rule is tied to the object name because QLabel is itself a QFrame: a rule for the bare
    // type would draw the border around the labels inside as well.
    box->setStyleSheet(u"#GoodNewsBox { background: white; border: 1px solid %1; border-radius: 8px; }"_s.arg(
        t.color(t.disabledGrey).name()));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(20, 20, 20, 20);
    boxRow->setSpacing(16);
    boxRow->addWidget(new IconView(u"description"_s, 32, accent, box), 0, Qt::AlignTop);
    auto *boxText = new QVBoxLayout;
    boxText->setSpacing(6);
    boxText->addWidget(
        text(u"Good news!"_s, textFont(text_styles::kLeadBold), t.color(t.text), box, Qt::AlignLeft));
    boxText->addWidget(
        text(u"You are eligible to build a FREE comprehensive report with your documents. This is a "
             u"great way to get started with Vesparo."_s,
             t.bodyMedium(), t.color(t.secondaryText), box, Qt::AlignLeft));
    boxRow->addLayout(boxText, 1);
    column->addWidget(box);
    column->addSpacing(8);

    m_wideButtons = new QWidget(content);
    auto *wide = new QVBoxLayout(m_wideButtons);
    wide->setContentsMargins(0, 0, 0, 0);
    wide->setSpacing(12);
    m_wideCreate = button(u"Create Free Report"_s, false, m_wideButtons);
    m_wideSkip = button(u"Skip"_s, true, m_wideButtons);
    for (auto *b : {m_wideCreate, m_wideSkip}) {
        b->setMaximumWidth(kContentWidth);
        setButtonHeight(b, 48);
        wide->addWidget(b);
    }
    column->addWidget(m_wideButtons);
    // Takes up spare height, so the content stays at the top when the viewport is taller than it.
    column->addStretch(1);
    scroll->setWidget(holder);
    root->addWidget(scroll, 1);

    // The bar belongs to the page and not to the scrolled content, so its buttons stay in view
    // while the text scrolls.
    m_bottomBar = new QFrame(this);
    m_bottomBar->setObjectName(u"CongratulationsBottomBar"_s);
    m_bottomBar->setStyleSheet(
        u"#CongratulationsBottomBar { background: white; border-top: 1px solid %1; }"_s.arg(
            t.color(t.lightGrey).name()));
    auto *bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(16, 12, 16, 12);
    bottom->setSpacing(12);
    m_narrowSkip = button(u"Skip"_s, true, m_bottomBar);
    m_narrowCreate = button(u"Create Free Report"_s, false, m_bottomBar);
    for (auto *b : {m_narrowSkip, m_narrowCreate}) {
        setButtonHeight(b, 50);
        // Equal stretch gives both buttons the same width, whatever the length of their labels.
        bottom->addWidget(b, 1);
    }
    root->addWidget(m_bottomBar);

    // The first report is its own flow; the way home asks first.
    for (auto *b : {m_wideCreate, m_narrowCreate})
        connect(b, &QPushButton::clicked, this, [this] { m_context.router.goNamed(u"create-report"_s); });
    for (auto *b : {m_wideSkip, m_narrowSkip})
        connect(b, &QPushButton::clicked, this, &CongratulationsPage::skip);
    // Needs both button groups to exist, so it comes after they are built. The watcher repeats it
    // when the width changes later.
    updateLayoutMode();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { updateLayoutMode(); });
}

CongratulationsPage::~CongratulationsPage() = default;

// The answer depends on the current layout, so a pointer kept across a resize may belong to the
// hidden pair.
QPushButton *CongratulationsPage::createReportButton() const
{
    return m_narrow ? m_narrowCreate : m_wideCreate;
}
QPushButton *CongratulationsPage::skipButton() const { return m_narrow ? m_narrowSkip : m_wideSkip; }

void CongratulationsPage::updateLayoutMode()
{
    // The window's width counts, not the page's: 599 gives the bottom bar, 600 the buttons in the
    // content. A page without a parent is its own window.
    m_narrow = window()->width() < kNarrowBelow;
    m_wideButtons->setVisible(!m_narrow);
    m_bottomBar->setVisible(m_narrow);
}

void CongratulationsPage::skip()
{
    // The host is checked before the dialog is created, so no dialog without an owner is left
    // behind when there is none.
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    auto *dialog = new SkipReportSetupDialog;
    // The dialog is the context object, so the connection ends with it. The lambda holds the
    // router's address and does not touch the page.
    connect(dialog, &SkipReportSetupDialog::skipConfirmed, dialog,
            [router = &m_context.router] { router->goNamed(u"home"_s); });
    host->showDialog(dialog);
}

} // namespace vesparo
