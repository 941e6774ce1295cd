/*
 * Shows the teams of one kind from the state held by the shared UserSettingsBloc, and sends the
 * user's changes to it as events. Every state change arrives in onState: react first handles what
 * happened once, such as a team created or a name refused, and rebuild then sets the widgets from
 * the state and the selection. The selection is an id plus a copy of the entry, kept here and not
 * in the state. A name window sends through sendName, which remembers the event so that a later
 * outcome can be matched to that window.
 */
#include "presentation/home/organizations/teams_layout.h"

#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/organizations/empty_teams_view.h"
#include "presentation/home/organizations/team_actions_bar.h"
#include "presentation/home/organizations/team_card_delegate.h"
#include "presentation/home/organizations/team_name_window.h"
#include "presentation/home/organizations/team_page.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// At this many owned groups no new one can be made.
constexpr int kMaxOwnedGroups = 5;

// Puts the child between two equal stretches, so it keeps its own size in the middle. The layout
// hands the child over to the box, so a child made without a parent is owned from here on.
QWidget *centred(QWidget *child, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

// Separates a sent create from a sent rename, so that react can match each to its own outcome
// flag.
bool isCreate(const UserSettingsEvent &event)
{
    return std::holds_alternative<CreateOrganizationEvent>(event) ||
           std::holds_alternative<CreateGroupEvent>(event);
}

// Only exactly one is singular: 0 gives "0 members", 1 gives "1 member", 2 gives "2 members".
QString memberCount(qsizetype n) { return QString::number(n) + u" member"_s + (n == 1 ? QString() : u"s"_s); }

// Returns a copy, so the result stays valid after the list it came from is gone; nothing when no
// team has the id.
std::optional<TeamEntry> findTeam(const QList<TeamEntry> &teams, const QString &id)
{
    const auto it = std::find_if(teams.cbegin(), teams.cend(), [&](const auto &t) { return t.id == id; });
    return it == teams.cend() ? std::nullopt : std::optional(*it);
}

} // namespace

// The widgets in the initializer list that start without a parent get one as they are placed
// below. The two panels are built for one form only, so m_narrow is never changed afterwards.
TeamsLayout::TeamsLayout(TeamKind kind, TeamScreenContext context, bool narrow, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_context(std::move(context))
    , m_narrow(narrow)
    , m_stack(new QStackedWidget(this))
    , m_spinner(new MyCircleLoading)
    , m_content(new QWidget)
    , m_bar(new TeamActionsBar(kind, narrow))
    , m_body(new QStackedWidget)
    , m_empty(new EmptyTeamsView(kind, narrow))
    , m_main(new QWidget)
{
    setObjectName(narrow ? u"TeamsLayoutMobile"_s : u"TeamsLayoutDesktop"_s);
    const auto &t = kMyLightTheme;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);
    // The spinner has to be the first page: content() and rebuild take index 0 of this stack to
    // mean that there is nothing to show yet.
    m_stack->addWidget(centred(m_spinner, m_stack));

    m_content->setObjectName(u"TeamsContent"_s);
    m_content->setAutoFillBackground(true);
    QPalette grey = m_content->palette();
    grey.setColor(QPalette::Window, kMyLightTheme.color(kThemeColours.panel));
    m_content->setPalette(grey);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar->setParent(m_content);
    column->addWidget(m_bar);
    m_body->setParent(m_content);
    column->addWidget(m_body, 1);
    m_stack->addWidget(m_content);

    m_empty->setParent(m_body);
    m_body->addWidget(m_empty);
    m_main->setParent(m_body);
    m_body->addWidget(m_main);

    // The panels come before the connections below, because buildListPanel makes the card model
    // and the delegate that those use.
    QWidget *list = buildListPanel();
    QWidget *details = buildDetailsPanel();
    if (narrow) {
        auto *layout = new QVBoxLayout(m_main);
        layout->setContentsMargins(0, 0, 0, 0);
        m_mainStack = new QStackedWidget(m_main);
        // The list is page 0 and the details page 1; details() and rebuild rely on that order.
        m_mainStack->addWidget(list);
        m_mainStack->addWidget(details);
        layout->addWidget(m_mainStack);
    } else {
        auto *layout = new QHBoxLayout(m_main);
        layout->setContentsMargins(24, 8, 24, 20);
        layout->setSpacing(20);
        list->setParent(m_main);
        details->setParent(m_main);
        // The details get twice the list's share of the width left after margins and spacing.
        layout->addWidget(list, 1);
        layout->addWidget(details, 2);
    }
    Q_UNUSED(t);

    connect(m_bar, &TeamActionsBar::createRequested, this, &TeamsLayout::openCreate);
    connect(m_empty, &EmptyTeamsView::createRequested, this, &TeamsLayout::openCreate);
    // The delegate reports a bare row number, so it is checked against the teams the model holds
    // now, and a row outside them is ignored.
    connect(m_cardDelegate, &TeamCardDelegate::tapped, this, [this](int row) {
        if (row >= 0 && row < m_cardModel->teams().size())
            select(m_cardModel->teams().at(row));
    });
    connect(m_cardDelegate, &TeamCardDelegate::editRequested, this, [this](int row) {
        if (row >= 0 && row < m_cardModel->teams().size())
            openEdit(m_cardModel->teams().at(row));
    });
    // Connected before the opening events are added, so that a state emitted while they are being
    // added is not missed.
    connect(m_context.userSettings.get(), &BlocBase::stateChanged, this, &TeamsLayout::onState);

    // Opening asks for the service's current list, whatever other screens loaded before.
    for (const auto &event : TeamEvents{m_kind}.open())
        m_context.userSettings->add(event);
    // Shows what the holder already has, since the opening events may not have led to any new
    // state by now.
    rebuild();
}

// Runs from the zero timer that onState starts. The queued flag is cleared first, so that if the
// holder is still busy, the next state can queue another check.
void TeamsLayout::checkOpeningSettled()
{
    m_settleCheckQueued = false;
    // The holder handles its events in order: once it has nothing left, the opening loads have been
    // answered. A load that changed nothing emits nothing, so this is checked after every state and
    // before every tap rather than waited for.
    if (m_openingSettled || !m_context.userSettings->isIdle())
        return;
    m_openingSettled = true;
    // Settling is not itself a state change, so without this call an open page would not learn of
    // it: grantsSettled reaches the page only through rebuild.
    rebuild();
}

TeamsLayout::~TeamsLayout()
{
    // The layout that takes this one's place knows nothing of a name being sent: a waiting window goes
    // (one not sent yet still sends, and then closes).
    if (m_nameWindow && m_nameWindow->isWaiting())
        m_nameWindow->letGo();
}

// Builds the cards with the info line under them. The caller gets the panel without a parent and
// places it, in the page stack when narrow or beside the details otherwise.
QWidget *TeamsLayout::buildListPanel()
{
    const auto &texts = teamTexts(m_kind);
    m_listPanel = new QWidget;
    m_listPanel->setObjectName(u"TeamListPanel"_s);
    auto *column = new QVBoxLayout(m_listPanel);
    column->setContentsMargins(m_narrow ? 12 : 0, 0, m_narrow ? 12 : 0, m_narrow ? 12 : 0);
    column->setSpacing(8);
    m_listStack = new QStackedWidget(m_listPanel);
    m_listSpinner = new MyCircleLoading;
    // The spinner is page 0 and the cards page 1, which isListLoading and rebuild count on.
    m_listStack->addWidget(centred(m_listSpinner, m_listStack));
    m_cards = new QListView(m_listStack);
    m_cards->setObjectName(u"TeamCards"_s);
    m_cardModel = new TeamCardModel(this);
    m_cardDelegate = new TeamCardDelegate(m_kind, m_narrow, this);
    m_cards->setModel(m_cardModel);
    m_cards->setItemDelegate(m_cardDelegate);
    // The view may then measure one card and use its size for all, so the delegate has to give
    // every row the same size.
    m_cards->setUniformItemSizes(true);
    // The marked card is not the view's own selection: rebuild tells the model which id is
    // selected, so a click must not select anything in the view itself.
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setFrameShape(QFrame::NoFrame);
    // Tracking and the hover attribute let the view follow the pointer and repaint with no button
    // pressed.
    m_cards->setMouseTracking(true);
    m_cards->viewport()->setAttribute(Qt::WA_Hover);
    m_cards->viewport()->setCursor(Qt::PointingHandCursor);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setProperty("variant", u"clear"_s);
    m_listStack->addWidget(m_cards);
    column->addWidget(m_listStack, 1);
    column->addWidget(new InfoTooltip(texts.infoQuestion, texts.infoText, m_listPanel));
    return m_listPanel;
}

// Builds the header for one form only. The narrow form makes m_back and m_editIcon and leaves
// m_count and m_edit null, the desktop form the other way round, so code that uses them has to
// check for null first.
QWidget *TeamsLayout::buildDetailsPanel()
{
    const auto &t = kMyLightTheme;
    const auto &texts = teamTexts(m_kind);
    m_detailsPanel = new QWidget;
    m_detailsPanel->setObjectName(u"TeamDetailsPanel"_s);
    auto *outer = new QVBoxLayout(m_detailsPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    m_detailsStack = new QStackedWidget(m_detailsPanel);
    outer->addWidget(m_detailsStack);

    m_noSelection =
        makeTeamPlaceholder(texts.iconName, texts.selectTitle, texts.selectText, m_narrow, nullptr);
    m_noSelection->setObjectName(u"NoSelectionView"_s);
    m_notFound = new QLabel(texts.notFound);
    m_notFound->setAlignment(Qt::AlignCenter);
    m_notFound->setProperty("variant", u"secondary"_s);
    m_details = new QFrame;
    m_details->setObjectName(u"TeamDetails"_s);
    if (!m_narrow) {
        // A style sheet also applies to the widgets inside, so a frame named DetailsCard placed
        // anywhere in the details gets the same border and corners.
        m_details->setStyleSheet(
            u"QFrame#TeamDetails, QFrame#DetailsCard { background: white; border: 1px solid %1; "
            u"border-radius: 12px; }"_s.arg(t.color(t.lightGrey).name()));
        m_noSelection->setAutoFillBackground(false);
    }
    auto *column = new QVBoxLayout(m_details);
    column->setContentsMargins(m_narrow ? 12 : 24, m_narrow ? 8 : 20, m_narrow ? 12 : 24, m_narrow ? 12 : 20);
    column->setSpacing(m_narrow ? 8 : 16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_name = new QLabel(m_details);
    m_name->setObjectName(u"TeamName"_s);
    // By default a label renders text that looks like markup. A team's name is typed by a user and
    // has to appear exactly as typed.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(textFont(m_narrow ? text_styles::kTitleSemiBold : text_styles::kHeadlineSemiBold));
    m_name->setStyleSheet(u"border: none;"_s);
    setForeground(m_name, t.color(t.strongText));
    // With its width hint ignored, a long name is cut off at the space there is; otherwise its
    // full length would force the whole panel wider.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (m_narrow) {
        m_back = new QToolButton(m_details);
        m_back->setObjectName(u"TeamBackButton"_s);
        m_back->setIcon(icon(u"arrow_back", t.color(t.strongText)));
        m_back->setIconSize(QSize(22, 22));
        m_back->setAutoRaise(true);
        m_back->setCursor(Qt::PointingHandCursor);
        header->addWidget(m_back);
        header->addWidget(m_name, 1);
        m_editIcon = new QToolButton(m_details);
        m_editIcon->setObjectName(u"TeamEditIcon"_s);
        m_editIcon->setIcon(icon(u"edit", t.color(t.secondaryText)));
        m_editIcon->setIconSize(QSize(20, 20));
        m_editIcon->setAutoRaise(true);
        m_editIcon->setToolTip(u"Edit"_s);
        m_editIcon->setCursor(Qt::PointingHandCursor);
        header->addWidget(m_editIcon);
        connect(m_back, &QToolButton::clicked, this, &TeamsLayout::clearSelection);
        // Reads the selection at the time of the click, as these buttons outlive any one selected
        // team.
        connect(m_editIcon, &QToolButton::clicked, this, [this] {
            if (m_selected)
                openEdit(*m_selected);
        });
    } else {
        auto *glyph = new QLabel(m_details);
        glyph->setStyleSheet(u"border: none;"_s);
        glyph->setPixmap(icon(texts.iconName, t.color(t.primary)).pixmap(36, 36));
        header->addWidget(glyph, 0, Qt::AlignTop);
        auto *titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(m_name);
        m_count = new QLabel(m_details);
        m_count->setObjectName(u"TeamMemberCount"_s);
        m_count->setProperty("variant", u"secondary"_s);
        m_count->setStyleSheet(u"border: none;"_s);
        titles->addWidget(m_count);
        header->addLayout(titles, 1);
        m_edit = new QPushButton(icon(u"edit", t.color(t.primary)), u"Edit"_s, m_details);
        m_edit->setObjectName(u"TeamEditButton"_s);
        m_edit->setProperty("variant", u"outlined"_s);
        m_edit->setMinimumSize(90, 36);
        m_edit->setCursor(Qt::PointingHandCursor);
        header->addWidget(m_edit, 0, Qt::AlignTop);
        connect(m_edit, &QPushButton::clicked, this, [this] {
            if (m_selected)
                openEdit(*m_selected);
        });
    }
    column->addLayout(header);
    // Stays empty until rebuild puts the selected team's page in it. The header around it is
    // reused from team to team, while the page is replaced.
    m_pageHolder = new QWidget(m_details);
    auto *pageLayout = new QVBoxLayout(m_pageHolder);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pageHolder, 1);

    m_detailsStack->addWidget(m_noSelection);
    m_detailsStack->addWidget(m_notFound);
    m_detailsStack->addWidget(m_details);
    return m_detailsPanel;
}

// Read back from the stacks rather than kept in a field, so it tells what the last rebuild showed.
// The outer stack is asked first, because the body keeps its current page while the spinner covers
// it.
TeamsLayout::Content TeamsLayout::content() const
{
    if (m_stack->currentIndex() == 0)
        return Content::spinner;
    return m_body->currentWidget() == m_empty ? Content::empty : Content::main;
}

// The details stack has a current page even when it is out of sight, so the outer stacks are asked
// first: on the narrow layout, page 0 is the list and there are no details to report.
TeamsLayout::Details TeamsLayout::details() const
{
    if (content() != Content::main || (m_narrow && m_mainStack->currentIndex() == 0))
        return Details::none;
    if (m_detailsStack->currentWidget() == m_noSelection)
        return Details::noSelection;
    return m_detailsStack->currentWidget() == m_notFound ? Details::notFound : Details::team;
}

// Looks at the list's own stack only. That stack starts on its spinner, so this is also true until
// rebuild first has teams to show.
bool TeamsLayout::isListLoading() const { return m_listStack->currentIndex() == 0; }

// Shows the team at once from the given entry and asks for its members each time, even when the
// team was selected already. Until they arrive, the page works with the members the state has, or
// with none.
void TeamsLayout::select(const TeamEntry &team)
{
    // This has to be checked before the load below is added, because that load would make the
    // holder busy again and hide that the opening loads are done.
    if (!m_openingSettled && m_context.userSettings->isIdle())
        m_openingSettled = true;
    m_selectedId = team.id;
    m_selected = team;
    m_context.userSettings->add(TeamEvents{m_kind}.loadMembers(team.id));
    rebuild();
}

// The id and the entry are dropped together, since rebuild takes an id without an entry for a team
// that was not found. The rebuild also deletes the open page.
void TeamsLayout::clearSelection()
{
    m_selectedId.reset();
    m_selected.reset();
    rebuild();
}

// Does nothing when there is no overlay host to show the window in.
void TeamsLayout::openCreate()
{
    if (!OverlayHost::of(this))
        return;
    // The window can outlive this layout, so the callback holds a guarded pointer to it and its
    // own share of the bloc. Returning true makes the window wait for an answer; once the layout
    // is gone the name is still sent, but false is returned because nobody is left to pass the
    // answer on.
    auto *window = TeamNameWindow::forCreate(
        m_kind, [self = QPointer(this), kind = m_kind, bloc = m_context.userSettings](const QString &name) {
            if (self)
                return self->sendName(TeamEvents{kind}.create(name));
            bloc->add(TeamEvents{kind}.create(name));
            return false;
        });
    // The key keeps the two kinds apart, as in "organization/new/name" and "group/new/name", so a
    // name typed for one does not turn up in the other.
    window->keepIn(m_context.drafts,
                   (m_kind == TeamKind::organization ? u"organization/"_s : u"group/"_s) + u"new/name"_s);
    showNameWindow(window);
}

// Only an owner gets the window, whichever button or card asked for it.
void TeamsLayout::openEdit(const TeamEntry &team)
{
    if (!OverlayHost::of(this) || !team.isOwner)
        return;
    // Stays empty for an organization; only a group can be deleted from this window. The delete
    // goes straight to the bloc and not through sendName, so it is not remembered as the name
    // being waited for.
    std::function<void()> onDelete;
    if (m_kind == TeamKind::group)
        onDelete = [bloc = m_context.userSettings, id = team.id] { bloc->add(DeleteGroupEvent{id}); };
    auto *window = TeamNameWindow::forEdit(
        m_kind, team.name,
        // Sent with the name the window opened with, which the stored one is judged against.
        [self = QPointer(this), kind = m_kind, bloc = m_context.userSettings, id = team.id,
         base = team.name](const QString &name) {
            if (self)
                return self->sendName(TeamEvents{kind}.update(id, name, base));
            bloc->add(TeamEvents{kind}.update(id, name, base));
            return false;
        },
        std::move(onDelete));
    // The team's id is part of the key, as in "group/42/name", so each team has a draft of its
    // own.
    window->keepIn(m_context.drafts, (m_kind == TeamKind::organization ? u"organization/"_s : u"group/"_s) +
                                         team.id + u"/name"_s);
    showNameWindow(window);
}

TeamNameWindow *TeamsLayout::nameWindow() const { return m_nameWindow.data(); }

// Remembers the event before handing it over, so that even an answer given during add finds it.
// The result is always true: the window is to wait.
bool TeamsLayout::sendName(UserSettingsEvent event)
{
    m_nameWrite = event;
    m_context.userSettings->add(std::move(event));
    return true;
}

// Both callers have made sure that there is an overlay host, so it is used here unchecked.
// Forgetting the previous event keeps a late answer to it from closing the new window before that
// has sent anything.
void TeamsLayout::showNameWindow(TeamNameWindow *window)
{
    // The window stays open until the service has taken its name, so that a refused one is still there
    // to send again; one window at a time.
    m_nameWrite.reset();
    m_nameWindow = window;
    OverlayHost::of(this)->showDialog(window);
}

// The order matters: react may change the selection, and rebuild then shows the result.
void TeamsLayout::onState()
{
    if (const auto *state = std::get_if<UserSettingsUpdatedState>(&m_context.userSettings->state()))
        react(*state);
    rebuild();
    // The state is emitted from inside its handler: whether the holder is done shows once it returns.
    if (!m_openingSettled && !m_settleCheckQueued) {
        // One check is queued at a time, however many states arrive before the timer fires.
        m_settleCheckQueued = true;
        QTimer::singleShot(0, this, &TeamsLayout::checkOpeningSettled);
    }
}

// Called from onState alone and not from rebuild, because the outcomes open dialogs, close windows
// and send loads, and a second pass over the same state would do all that again.
void TeamsLayout::react(const UserSettingsUpdatedState &state)
{
    const TeamOutcome outcome = outcomeOf(state, m_kind);
    if (outcome.failedWrite) {
        // Said once, by the screen whose button sent it; what was typed for it stays where it was.
        if (m_context.handleError)
            m_context.handleError(state.error);
        // The whole event is compared, not just its type, so a refused removal or another name
        // leaves the waiting window alone. With nothing sent, m_nameWrite is empty and equals no
        // failed event.
        if (m_nameWindow && m_nameWrite == outcome.failedWrite) {
            m_nameWrite.reset();
            m_nameWindow->refused();
        }
        // An invitation is recognised by its type alone, for either kind of team; other refused
        // changes do not concern the page's invitation form.
        if (m_page && std::visit(
                          [](const auto &e) {
                              using E = std::decay_t<decltype(e)>;
                              return std::is_same_v<E, InviteToOrganizationEvent> ||
                                     std::is_same_v<E, InviteToGroupEvent>;
                          },
                          *outcome.failedWrite))
            m_page->inviteAnswered(false);
    }
    if (outcome.invited && m_page)
        m_page->inviteAnswered(true);
    // The flags do not say which event they answer, so the kind of change decides: a created team
    // finishes a window that sent a create, and an update one that sent a rename. A window still
    // being typed in has no m_nameWrite and stays open.
    if (m_nameWindow && m_nameWrite &&
        ((outcome.created && isCreate(*m_nameWrite)) || (outcome.updated && !isCreate(*m_nameWrite)))) {
        m_nameWrite.reset();
        m_nameWindow->finish();
    }
    // A new team is opened right away. Its entry comes from the outcome itself, so it need not be
    // looked up in the list, and the rebuild after react shows it.
    if (outcome.created && outcome.createdTeam) {
        m_selectedId = outcome.createdTeam->id;
        m_selected = outcome.createdTeam;
        m_context.userSettings->add(TeamEvents{m_kind}.loadMembers(outcome.createdTeam->id));
    }
    // The selection holds a copy, which would go on showing the old name after a rename, so it is
    // read again from the new list.
    if (outcome.updated && m_selectedId) {
        const auto teams = teamsOf(state, m_kind);
        if (auto found = findTeam(teams, *m_selectedId))
            m_selected = found;
        else if (m_narrow && !teams.isEmpty())
            m_selected = teams.first();
    }
    if (outcome.deleted)
        clearSelection();
    if (outcome.left) {
        if (m_kind == TeamKind::organization)
            clearSelection();
        else
            // The group stays shown as it was; leaving may have closed the groups to the user.
            m_context.userSettings->add(RefreshUserModulesEvent{});
    }
}

// Sets every widget from the current state and selection, from the outermost stack inwards, and
// can be called at any time. Each early return leaves the widgets further in as they were, since
// they are out of sight.
void TeamsLayout::rebuild()
{
    const auto *state = std::get_if<UserSettingsUpdatedState>(&m_context.userSettings->state());
    const QList<TeamEntry> teams = state ? teamsOf(*state, m_kind) : QList<TeamEntry>{};
    // The full spinner is for having no teams yet. When a list of, say, three teams is loaded
    // again, they stay in view.
    if (!state || (teams.isEmpty() && isLoadingTeams(*state, m_kind))) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);

    // Teams where the user is just a member do not count towards the limit.
    const qsizetype owned =
        std::count_if(teams.cbegin(), teams.cend(), [](const auto &t) { return t.isOwner; });
    m_bar->setCount(int(teams.size()));
    // For organizations the first argument is true only while the user owns none and nothing is
    // loading. For groups the limit sets the second one: with 4 owned it is true, with 5 false.
    if (m_kind == TeamKind::organization)
        m_bar->setButton(owned == 0 && !state->loading, true);
    else
        m_bar->setButton(true, owned < kMaxOwnedGroups);
    // On the narrow layout the details take the place of the whole list, so its bar goes too.
    m_bar->setVisible(!m_narrow || !m_selectedId);

    if (teams.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    m_body->setCurrentWidget(m_main);

    m_cardModel->setTeams(teams);
    // The narrow layout never shows the list beside the details, so no card is marked there.
    m_cardModel->setSelectedId(m_narrow ? std::nullopt : m_selectedId);
    // Once a team is selected, the cards stay up during a load, so the list does not flicker while
    // the user works in the details.
    m_listStack->setCurrentIndex(state->loading && !m_selectedId ? 0 : 1);

    if (m_narrow)
        m_mainStack->setCurrentIndex(m_selectedId ? 1 : 0);
    if (!m_selectedId) {
        m_detailsStack->setCurrentWidget(m_noSelection);
        // The pointer is cleared along with the delete, because react and page() read it later and
        // a plain pointer does not clear itself.
        if (m_page) {
            delete m_page;
            m_page = nullptr;
        }
        return;
    }
    if (!m_selected) {
        m_detailsStack->setCurrentWidget(m_notFound);
        return;
    }
    m_detailsStack->setCurrentWidget(m_details);
    // Members never loaded and an empty member list look the same from here on: both count as "0
    // members".
    const auto members = membersOf(*state, m_kind, *m_selectedId).value_or(QList<TeamMemberEntry>{});
    m_name->setText(m_selected->name);
    if (m_count)
        m_count->setText(memberCount(members.size()));
    if (m_edit)
        m_edit->setVisible(m_selected->isOwner);
    if (m_editIcon)
        m_editIcon->setVisible(m_selected->isOwner);

    // A page belongs to the team it was made for, so another team needs a new one. For the same
    // team the page is kept and only gets new inputs, so a state change does not throw away what
    // it holds.
    if (m_page && m_page->teamId() != *m_selectedId) {
        delete m_page;
        m_page = nullptr;
    }
    if (!m_page) {
        m_page = new TeamPage(m_kind, m_context, *m_selectedId, m_pageHolder);
        m_pageHolder->layout()->addWidget(m_page);
    }
    TeamPage::Inputs inputs{.isOwner = m_selected->isOwner,
                            .members = members,
                            .loading = state->loading,
                            .allCasesPermission = {},
                            .grantsSettled = m_openingSettled};
    // Only groups are asked for a grant of all cases; for an organization the field stays empty.
    if (m_kind == TeamKind::group)
        inputs.allCasesPermission = allCasesPermissionOf(*state, *m_selectedId);
    m_page->setInputs(std::move(inputs));
}

} // namespace vesparo
