/*
 * Lets the user pick a report type from a row of tiles and then one template of that type from a
 * list. The page holds no choice of its own: a click on a tile or template sends an event to the
 * bloc, and onState redraws tiles, list and Next from the page state that comes back. A tile click
 * chooses the first template of its type, which is also what fills the list below. rebuildTiles
 * and onState keep copies of what they last showed, for comparing and for finding the clicked
 * template.
 */
#include "presentation/create_report/pages/report_selection_page.h"

#include "bloc/create_report/create_report_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "domain/enums/report_type.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/create_report/create_report_navigation_screen.h"
#include "presentation/create_report/create_report_page_frame.h"
#include "presentation/home/content_area/reports/build_report/report_type_row.h"
#include "presentation/signup/signup_widgets.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace first_report;

namespace {
// List items carry just the template's id; the full template is looked up in m_shown.
constexpr int kTemplateIdRole = Qt::UserRole + 1;
}

ReportSelectionPage::ReportSelectionPage(CreateReportContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"ReportSelectionPage"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new CreateReportPageFrame(870, this);
    root->addWidget(m_frame);
    connect(m_frame, &CreateReportPageFrame::closeClicked, this,
            [this] { showSkipCaseSetupDialog(this, m_context.router); });

    auto *column = m_frame->column();
    m_frame->content()->addWidget(
        signupTitle(u"Select the type of report you would like to build:"_s, column));

    auto *box = new QFrame(column);
    box->setObjectName(u"ReportSelectionBox"_s);
    box->setStyleSheet(
        u"#ReportSelectionBox { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
            t.color(t.lightGrey).name()));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 16, 16, 16);
    boxLayout->setSpacing(16);
    m_spinner = new MyCircleLoading(box);
    boxLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_noOptions = new QLabel(u"No report options available"_s, box);
    m_noOptions->setAlignment(Qt::AlignCenter);
    setForeground(m_noOptions, t.color(t.secondaryText));
    m_noOptions->setMinimumHeight(80);
    boxLayout->addWidget(m_noOptions);

    // Tiles and list share this container, so onState can hide both at once behind the spinner or
    // the empty message.
    m_choices = new QWidget(box);
    auto *choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(16);
    // From a window of 870 px the tiles share the row; below it each is 125 px and the row scrolls.
    m_tileScroll = new ReportTypeRow(
        [](const ReportTypeRow &row) { return row.window()->width() >= kWideTilesFrom; }, m_choices);
    choices->addWidget(m_tileScroll);

    m_templates = new QListWidget(m_choices);
    m_templates->setObjectName(u"FirstReportTemplateList"_s);
    m_templates->setFrameShape(QFrame::NoFrame);
    m_templates->setWordWrap(true);
    m_templates->setSpacing(4);
    m_templates->setIconSize(QSize(22, 22));
    m_templates->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_templates->setStyleSheet(
        u"QListWidget { background: white; }"
        u"QListWidget::item { padding: 10px; border: 1px solid %1; border-radius: 8px; color: %2; }"
        u"QListWidget::item:selected { background: %3; color: %2; border-color: %4; }"_s.arg(
            cssColour(t.lightGrey), cssColour(t.text), cssColour(kThemeColours.primaryTint),
            cssColour(t.primary)));
    choices->addWidget(m_templates);
    boxLayout->addWidget(m_choices);
    m_frame->content()->addWidget(box);
    m_frame->content()->addStretch(1);

    m_footerRow = new QWidget(m_frame->footer());
    m_footerRow->setMaximumWidth(870);
    auto *footer = new QHBoxLayout(m_footerRow);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addStretch(1);
    m_next = new BusyButton(u"Next"_s, m_footerRow);
    m_next->setObjectName(u"ReportSelectionNext"_s);
    setButtonHeight(m_next, 48);
    footer->addWidget(m_next);
    m_frame->footerLayout()->addWidget(m_footerRow);

    // The state is checked again at the click, whatever the button shows: without a page state,
    // without a chosen template or during loading nothing is sent.
    connect(m_next, &QPushButton::clicked, this, [this] {
        const auto &page = m_context.bloc->pageState();
        if (page && page->selectedReportTemplate && !page->loading)
            m_context.bloc->add(NavigateToUploadFilesPageEvent{});
    });
    connect(m_templates, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QString id = item->data(kTemplateIdRole).toString();
        // The event takes its own copy of the template. The loop ends right after sending, because
        // the state change that follows replaces m_shown, the list being walked here.
        for (const auto &candidate : std::as_const(m_shown)) {
            if (candidate.id == id) {
                m_context.bloc->add(UpdateSelectedReportTemplateEvent{candidate});
                return;
            }
        }
    });
    connect(m_frame, &CreateReportPageFrame::layoutChanged, this, &ReportSelectionPage::applyLayout);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &ReportSelectionPage::onState);
    applyLayout(m_frame->isNarrow());

    // First show: the templates are asked for while none are at hand.
    const auto &page = m_context.bloc->pageState();
    // Asks when the bloc is in another kind of state, has no page state yet or holds an empty map.
    // Coming here with templates already loaded sends no second request.
    if (!std::holds_alternative<CreateReportPageState>(m_context.bloc->state()) || !page ||
        page->reportTemplatesMap.isEmpty())
        m_context.bloc->add(GetReportTemplatesEvent{});
    // Tracking waits for the next turn of the event loop, after the page is built. The lambda has
    // its own copy of the context, and with the page as the timer's receiver the call is dropped
    // if the page is destroyed first.
    const CreateReportContext tracked = m_context;
    QTimer::singleShot(0, this, [tracked] { tracked.track(user_event_names::kCaseCreated.toString()); });
    // The signal reports later changes only, so the current state has to be shown by hand.
    onState();
    // The tile row decides by the width of the window, not by the frame's narrow or wide layout,
    // so it is laid out again on width changes as well as from applyLayout.
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { m_tileScroll->relayout(); });
}

ReportSelectionPage::~ReportSelectionPage() = default;

const QList<ReportTypeItem *> &ReportSelectionPage::tiles() const { return m_tileScroll->tiles(); }

// Wide pins Next to exactly 100 px by giving both limits the same value. Narrow has to lift both
// again, since a leftover maximum of 100 would hold the button back whatever its size policy.
void ReportSelectionPage::applyLayout(bool narrow)
{
    m_next->setMinimumWidth(narrow ? 0 : 100);
    m_next->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : 100);
    m_next->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tileScroll->relayout();
}

// Needs a page state, as it is dereferenced without a test; onState checks for that before
// calling. Tiles are made anew only when the types, their order or whether a type has templates
// differ from last time. Otherwise just the marks change, so choosing another template leaves the
// tiles in place.
void ReportSelectionPage::rebuildTiles()
{
    const auto &page = *m_context.bloc->pageState();
    QList<QString> keys;
    QList<bool> filled;
    for (const auto &[type, list] : page.reportTemplatesMap.entries()) {
        keys << type;
        filled << !list.isEmpty();
    }
    // With types A and B where B was empty, filled goes from true, false to true, true once B gets
    // a template: the keys are equal, yet the tiles are rebuilt so that B can be chosen.
    if (keys != m_tileKeys || filled != m_tileFilled) {
        m_tileScroll->clearTiles();
        m_tileKeys = keys;
        m_tileFilled = filled;
        for (const auto &[type, list] : page.reportTemplatesMap.entries()) {
            auto *tile = m_tileScroll->addTile(type, !list.isEmpty());
            // Copied into the click handler, as the map entry belongs to the bloc's state and may
            // be replaced before the click.
            const QList<ReportTemplate> templates = list;
            connect(tile, &QAbstractButton::clicked, this, [this, templates] {
                // A type without templates offers nothing to choose.
                if (!templates.isEmpty())
                    m_context.bloc->add(UpdateSelectedReportTemplateEvent{templates.first()});
            });
        }
    }
    const QString selectedType =
        page.selectedReportTemplate ? page.selectedReportTemplate->reportType : QString();
    // Testing the selection as well as the name keeps a type with an empty name from being marked
    // while nothing is chosen.
    for (auto *tile : m_tileScroll->tiles())
        tile->setSelected(page.selectedReportTemplate && tile->reportType() == selectedType);
}

// Runs on every state change and must give the same result when repeated. Without a page state the
// widgets stay as they are.
void ReportSelectionPage::onState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    const bool loading = page->loading;
    const bool empty = page->reportTemplatesMap.isEmpty();
    // Exactly one of the three shows: the spinner while loading, the message when loading ended
    // with nothing, the choices otherwise.
    m_spinner->setVisible(loading);
    m_noOptions->setVisible(!loading && empty);
    m_choices->setVisible(!loading && !empty);
    if (!empty)
        rebuildTiles();

    const std::optional<ReportTemplate> &selected = page->selectedReportTemplate;
    // The list follows the chosen template's type. With no choice, or a type the map does not
    // hold, it is empty and gets hidden below.
    const QList<ReportTemplate> shown =
        selected ? page->reportTemplatesMap.value(selected->reportType) : QList<ReportTemplate>();
    {
        // Clearing the list and setting the current item would otherwise send selection signals as
        // if the user had acted.
        const QSignalBlocker blocker(m_templates);
        m_shown = shown;
        m_templates->clear();
        const QColor accent = kMyLightTheme.color(kMyLightTheme.primary);
        for (const auto &candidate : std::as_const(m_shown)) {
            const bool marked = selected && candidate.id == selected->id;
            auto *item = new QListWidgetItem(candidate.name + u'\n' + candidate.description, m_templates);
            item->setData(kTemplateIdRole, candidate.id);
            item->setIcon(icon(marked ? u"radio_button_checked" : u"radio_button_unchecked", accent));
            if (marked)
                m_templates->setCurrentItem(item);
        }
        // The list is made as tall as all its rows. Two rows with a hint of 60 px and a spacing of
        // 4 give 2 * (60 + 8) + 4 = 140 px.
        int height = 0;
        for (int i = 0; i < m_templates->count(); ++i)
            height += m_templates->sizeHintForRow(i) + 2 * m_templates->spacing();
        m_templates->setFixedHeight(std::max(0, height + 4));
        m_templates->setVisible(!m_shown.isEmpty());
    }
    m_next->setBusy(false);
    m_next->setAllowed(selected.has_value() && !loading);
}

} // namespace vesparo
