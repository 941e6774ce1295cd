/*
 * Shows the preview of a generated report template and lets the user go on only once it is ready.
 * The page starts a poller that asks the reports holder for the template's status, and every state
 * change or poller tick leads to render(), which picks one view from the current state: a bare
 * spinner, loading texts, a ready notice or the section navigator. The navigator lists the
 * sections and swaps the chosen one's text in beside them, reading long markdown in parts from the
 * event loop. A failed generation opens a dialog whose OK button goes back.
 */
#include "presentation/home/content_area/reports/build_report/preview_page.h"

#include "bloc/reports/reports_bloc.h"
#include "presentation/components/markdown_view/markdown_view.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/preview_failed_dialog.h"
#include "presentation/home/content_area/reports/build_report/preview_poller.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

namespace {

// The plain text format keeps QLabel from detecting rich text, so markup in the text is shown as
// typed.
QLabel *centred(const QString &text, QColor colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setForeground(label, colour);
    return label;
}

} // namespace

// Navigator

PreviewSectionNavigator::PreviewSectionNavigator(QList<MarkdownSection> sections, QWidget *parent)
    : QWidget(parent)
    , m_sections(std::move(sections))
    , m_entries(new QListWidget(this))
    , m_contentArea(new QWidget(this))
{
    setObjectName(u"previewSectionNavigator"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_entries->setFixedWidth(200);
    m_entries->setFrameShape(QFrame::NoFrame);
    m_entries->setWordWrap(true);
    m_entries->setTextElideMode(Qt::ElideRight);
    m_entries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_entries->setCursor(Qt::PointingHandCursor);
    const auto &t = kMyLightTheme;
    m_entries->setStyleSheet(
        u"QListWidget { background: %1; border: none; border-right: 1px solid %2; }"
        u"QListWidget::item { padding: 10px 12px; border-bottom: 1px solid %2; color: %3; }"
        u"QListWidget::item:selected { background: white; color: %4; }"_s.arg(
            cssColour(t.surfaceTint), cssColour(t.disabledGrey), cssColour(kThemeColours.strongSecondaryText),
            cssColour(t.primary)));
    const QFontMetrics metrics(kMyLightTheme.bodyMedium());
    for (int i = 0; i < m_sections.size(); ++i) {
        // At most two lines: what does not fit is cut with an ellipsis.
        const QString name = entryName(m_sections[i], i + 1);
        // The column is 200 wide and each item has 12 pixels of padding on both sides, which
        // leaves 176 for text. Two such lines are 352, less 16 kept back for what word wrap loses
        // at the end of the first line: 336. A name 500 wide is cut to 336, while one 250 wide
        // stays whole and wraps; the tooltip carries the full name in both cases.
        const QString two = metrics.elidedText(name, Qt::ElideRight, (200 - 24) * 2 - 16);
        auto *item = new QListWidgetItem(two, m_entries);
        item->setToolTip(name);
        // A row is 40 high only when the name is uncut and narrower than the 176 of one line;
        // otherwise it gets 58 for two lines. A name 150 wide gives 40, one 250 wide gives 58.
        item->setSizeHint({200, name == two && metrics.horizontalAdvance(name) < 176 ? 40 : 58});
    }
    row->addWidget(m_entries);
    auto *content = new QVBoxLayout(m_contentArea);
    content->setContentsMargins(0, 0, 0, 0);
    m_contentArea->setAutoFillBackground(true);
    QPalette white = m_contentArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_contentArea->setPalette(white);
    row->addWidget(m_contentArea, 1);
    // Items were added in section order, so a row number is also the index into m_sections.
    connect(m_entries, &QListWidget::currentRowChanged, this, [this](int index) { select(index); });
    // This must come after the content layout is installed, because select() adds the text widget
    // to it. With no sections, -1 is turned away by the range check and the content area stays
    // blank.
    select(m_sections.isEmpty() ? -1 : 0);
}

PreviewSectionNavigator::~PreviewSectionNavigator() = default;

QString PreviewSectionNavigator::entryName(const MarkdownSection &section, int position)
{
    return section.header.isEmpty() ? u"Section "_s + QString::number(position) : section.header;
}

void PreviewSectionNavigator::select(int index)
{
    // Choosing the shown section again changes nothing, so its view keeps its scroll position and
    // a long text still being read is not started over.
    if (index < 0 || index >= m_sections.size() || index == m_selected)
        return;
    m_selected = index;
    {
        // Moving the current row emits currentRowChanged, which is connected back to this method.
        // The blocker lets a call from code move the highlight without re-entering.
        const QSignalBlocker blocker(m_entries);
        m_entries->setCurrentRow(index);
    }
    // Each item's font is set again, so the previously chosen one loses its bold without its index
    // being remembered.
    for (int i = 0; i < m_entries->count(); ++i) {
        m_entries->item(i)->setFont(textFont(i == index ? text_styles::kBodyBold : text_styles::kBody));
    }
    // The old view goes once control is back in the event loop. Both branches below assign
    // m_content anew, so it does not keep pointing at the widget about to be deleted.
    if (m_content)
        m_content->deleteLater();
    m_pendingParts.clear();
    // A new number makes any timer still queued for the former section stale. If section 0 was
    // being read under number 1 and the user picks section 2, the number becomes 2 and the waiting
    // call with 1 returns without adding anything.
    const quint64 generation = ++m_generation;
    const QString markdown = m_sections[index].markdown;
    if (markdown.trimmed().isEmpty()) {
        m_shownText = u"Content will be generated based on your selected files..."_s;
        m_content = centred(m_shownText, kMyLightTheme.color(kMyLightTheme.secondaryText), m_contentArea);
    } else {
        m_shownText = markdown;
        // AI output: no raw HTML, and no link opens by itself.
        auto *view = new MarkdownView(m_contentArea);
        view->setObjectName(u"previewMarkdown"_s);
        view->setFrameShape(QFrame::NoFrame);
        // A long template shows its first part at once and the rest part by part, as a report's sections
        // do: read whole, hundreds of tables would hold the window for seconds.
        m_pendingParts = ReportContentSection::splitIntoParts(markdown, ReportContentSection::kPartSize);
        view->document()->setDocumentMargin(16);
        view->setMarkdown(m_pendingParts.takeFirst());
        m_content = view;
        // The zero timer runs after control returns to the event loop, so the first part can be
        // painted and input handled before the next is read. With this navigator as its context,
        // the call is dropped if the navigator is destroyed.
        if (!m_pendingParts.isEmpty())
            QTimer::singleShot(0, this, [this, generation] { showNextPart(generation); });
    }
    m_contentArea->layout()->addWidget(m_content);
}

void PreviewSectionNavigator::showNextPart(quint64 generation)
{
    auto *view = qobject_cast<MarkdownView *>(m_content);
    if (generation != m_generation || m_pendingParts.isEmpty() || !view)
        return;
    view->appendMarkdownPart(m_pendingParts.takeFirst());
    // Each call reads one part and queues the next, so three waiting parts take three turns of the
    // event loop. The chain ends when the list is empty, which is also when isComplete() turns
    // true.
    if (!m_pendingParts.isEmpty())
        QTimer::singleShot(0, this, [this, generation] { showNextPart(generation); });
}

// Page

PreviewPage::PreviewPage(std::shared_ptr<ReportsBloc> reports, std::function<void()> forward,
                         std::function<void()> back, std::chrono::milliseconds interval, QWidget *parent)
    : QWidget(parent)
    , m_reports(std::move(reports))
    , m_onForward(std::move(forward))
    , m_onBack(std::move(back))
    , m_poller(new PreviewPoller(m_reports, interval, this))
    , m_stack(new QStackedWidget(this))
    , m_spinnerOnly(new QWidget(this))
    , m_main(new QWidget(this))
    , m_panel(new QWidget(m_main))
    , m_panelStack(new QStackedWidget(m_panel))
    , m_loadingView(new QWidget(m_panel))
    , m_loadingText(centred(QString(), kMyLightTheme.color(kMyLightTheme.primary), m_loadingView))
    , m_readyEmpty(new QWidget(m_panel))
    , m_navigatorHolder(new QWidget(m_panel))
    , m_back(wizardButton(u"Go Back"_s, m_main))
    , m_next(wizardButton(u"Next Step"_s, m_main))
{
    // Members are initialised in the order the header declares them, and several need earlier
    // ones: the poller takes m_reports, the panel takes m_main, and the loading text takes
    // m_loadingView. Moving a declaration could hand over a pointer that is not set yet.
    setObjectName(u"previewPage"_s);
    auto *spinner = new QVBoxLayout(m_spinnerOnly);
    spinner->addWidget(new MyCircleLoading(m_spinnerOnly), 0, Qt::AlignCenter);

    auto *main = new QVBoxLayout(m_main);
    main->setSpacing(12);
    auto *title = new QLabel(u"Report Preview"_s, m_main);
    title->setFont(kMyLightTheme.titleLarge());
    setForeground(title, kMyLightTheme.color(kMyLightTheme.strongText));
    main->addWidget(title);
    // The style sheet in render() selects the panel by this object name, so the two must change
    // together. The styled background attribute below has the plain widget paint the fill and
    // border from that sheet.
    m_panel->setObjectName(u"previewPanel"_s);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto *panel = new QVBoxLayout(m_panel);
    panel->addWidget(m_panelStack);
    main->addWidget(m_panel, 1);

    auto *loading = new QVBoxLayout(m_loadingView);
    loading->addStretch();
    auto *big = new MyCircleLoading(m_loadingView);
    big->setFixedSize(60, 60);
    loading->addWidget(big, 0, Qt::AlignCenter);
    loading->addSpacing(16);
    m_loadingText->setFont(textFont(text_styles::kBodyMedium));
    loading->addWidget(m_loadingText);
    loading->addWidget(centred(u"This may take a few moments..."_s,
                               kMyLightTheme.color(kMyLightTheme.secondaryText), m_loadingView));
    loading->addStretch();

    auto *readyEmpty = new QVBoxLayout(m_readyEmpty);
    readyEmpty->addStretch();
    auto *doc = new QLabel(m_readyEmpty);
    doc->setPixmap(icon(u"description", kMyLightTheme.color(kMyLightTheme.primary)).pixmap(48, 48));
    readyEmpty->addWidget(doc, 0, Qt::AlignCenter);
    readyEmpty->addWidget(centred(u"Report preview ready!"_s,
                                  kMyLightTheme.color(kThemeColours.strongSecondaryText), m_readyEmpty));
    readyEmpty->addWidget(
        centred(u"Your custom report structure has been generated based on your instructions."_s,
                kMyLightTheme.color(kMyLightTheme.secondaryText), m_readyEmpty));
    readyEmpty->addStretch();
    // A layout built with a widget as its parent installs itself there. render() later reaches it
    // through layout() to add the navigator.
    new QVBoxLayout(m_navigatorHolder);
    m_navigatorHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_panelStack->addWidget(m_loadingView);
    m_panelStack->addWidget(m_readyEmpty);
    m_panelStack->addWidget(m_navigatorHolder);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addSpacing(16);
    buttons->addWidget(m_next);
    main->addLayout(buttons);

    m_stack->addWidget(m_spinnerOnly);
    m_stack->addWidget(m_main);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // Polling ends before the callback runs, since the callback may take this page away.
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_poller->stop();
        if (m_onBack)
            m_onBack();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        // Readiness is read again from the holder's state at the click, so moving on does not rest
        // on how the button was last drawn.
        if (!m_poller->isReady())
            return;
        m_poller->stop();
        if (m_onForward)
            m_onForward();
    });
    // render() leaves this label alone until the reports are loaded, so it gets its first text
    // here.
    m_loadingText->setText(m_poller->loadingText());
    // The tick that finds the template ready stops the poller without emitting ticked(). The
    // finished preview therefore reaches the page through stateChanged, while ticked() serves to
    // move the loading text on.
    connect(m_poller, &PreviewPoller::ticked, this, &PreviewPage::render);
    connect(m_poller, &PreviewPoller::failed, this, &PreviewPage::showFailure);
    connect(m_reports.get(), &BlocBase::stateChanged, this, &PreviewPage::render);
    // The poller is started after the connections are made, so none of its signals is missed. The
    // render() that follows draws the state as it already stands, since the signals only report
    // later changes.
    m_poller->start();
    render();
}

PreviewPage::~PreviewPage() = default;

bool PreviewPage::showsSpinnerOnly() const { return m_stack->currentWidget() == m_spinnerOnly; }
bool PreviewPage::showsReadyWithoutSections() const
{
    // Both stacks are checked because the inner one keeps its current page while the outer one
    // shows the spinner.
    return m_stack->currentWidget() == m_main && m_panelStack->currentWidget() == m_readyEmpty;
}

void PreviewPage::render()
{
    // Before the reports are loaded there is nothing to read a template from, so the whole page,
    // buttons included, gives way to the spinner.
    const auto *loaded = std::get_if<reports::ReportsLoadedState>(&m_reports->state());
    if (!loaded) {
        m_stack->setCurrentWidget(m_spinnerOnly);
        return;
    }
    m_stack->setCurrentWidget(m_main);
    const bool ready = m_poller->isReady();
    // Rounded with an inner margin while it waits; square and edge to edge once it shows the sections.
    m_panel->setStyleSheet(
        u"#previewPanel { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
            cssColour(kThemeColours.panel), cssColour(kMyLightTheme.disabledGrey),
            QString::number(ready ? 0 : 12)));
    // The margin of 1 in the ready state keeps the sections from covering the panel's one-pixel
    // border.
    m_panel->layout()->setContentsMargins(ready ? QMargins(1, 1, 1, 1) : QMargins(16, 16, 16, 16));
    setWizardButtonEnabled(m_next, ready);
    if (!ready) {
        m_loadingText->setText(m_poller->loadingText());
        m_panelStack->setCurrentWidget(m_loadingView);
        return;
    }
    // The template data may be dereferenced here because isReady() has just confirmed, on this
    // same state, that it is present. This line must stay below the early return for the waiting
    // case.
    const auto &sections = loaded->customReportTemplateData->preview;
    if (sections.isEmpty()) {
        m_panelStack->setCurrentWidget(m_readyEmpty);
        return;
    }
    // State changes that leave the sections equal keep the existing navigator, and with it the
    // user's selection and scroll position. Only different sections replace it, and the new one
    // starts at its first section.
    if (!m_navigator || sections != m_shownSections) {
        if (m_navigator)
            m_navigator->deleteLater();
        m_shownSections = sections;
        m_navigator = new PreviewSectionNavigator(sections, m_navigatorHolder);
        m_navigatorHolder->layout()->addWidget(m_navigator);
    }
    m_panelStack->setCurrentWidget(m_navigatorHolder);
}

void PreviewPage::showFailure()
{
    // The flag is not reset, so a page opens this dialog at most once.
    if (m_failureShown)
        return;
    m_failureShown = true;
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // The OK callback has to be built before showDialog() returns the route it must pop. The
    // shared holder is captured empty and filled afterwards, and its QPointer turns null if the
    // route is deleted first.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    QPointer<PreviewPage> self(this);
    // The callback is copied out of the page so that the dialog does not need the page to be alive
    // when OK is clicked.
    auto back = m_onBack;
    auto *dialog = new PreviewFailedDialog([route, back] {
        if (*route)
            (*route)->pop();
        // The page may be gone with the step by now; the window's back still holds.
        if (back)
            back();
    });
    *route = host->showDialog(dialog, OverlayOptions{.dismissible = false});
}

} // namespace vesparo::build_report
