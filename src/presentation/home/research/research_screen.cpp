/*
 * Runs the research page: ResearchScreen arranges the columns and polls for answers, while
 * ResearchManagement around it reports what happened. Both listen to the same two blocs, one for
 * conversations and one for the file directory, and act by adding events whose results come back
 * as new states. A conversation state leads to a new layout, to polling being started or stopped,
 * and to the opened conversation's files being selected. The directory must be in the context
 * before the screen is made, because the screen connects to it and loads it in its constructor.
 */
#include "presentation/home/research/research_screen.h"

#include "bloc/conversation/conversation_bloc.h"
#include "bloc/global_directory/global_directory_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/clock.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/research/chatroom.h"
#include "presentation/home/research/conversation_list_area.h"
#include "presentation/home/research/source_files_area.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace global_directory;

ResearchScreen::ResearchScreen(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_list(new ConversationListArea(context, {.width = 360}))
    , m_chatroom(new Chatroom(context))
    , m_right(new QStackedWidget())
    , m_side(new QWidget())
    , m_sourceArea(new research::SourceFilesArea(context))
    , m_selectedArea(new research::SelectedFilesArea(context))
    , m_viewer(new SourceFileViewer())
{
    setObjectName(u"ResearchScreen"_s);
    // The columns' fixed widths must not hold the window wide: a narrower window switches the layout.
    setMinimumSize(1, 1);
    // startMessagePolling() makes its timer from this clock without a check, so the copy kept here
    // must not stay null.
    if (!m_context.clock)
        m_context.clock = Clock::system();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    row->addWidget(m_chatroom, 1);
    row->addWidget(m_right);
    m_side->setObjectName(u"researchSideColumn"_s);
    m_side->setAttribute(Qt::WA_StyledBackground);
    m_side->setStyleSheet(u"#researchSideColumn { border-left: 1px solid %1; background: white; }"_s.arg(
        cssColour(kMyLightTheme.lightGrey)));
    auto *column = new QVBoxLayout(m_side);
    // The one pixel at the left keeps the panels from covering the column's border.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_sourceArea);
    column->addWidget(m_selectedArea);
    column->addStretch();
    m_right->addWidget(m_side);
    m_right->addWidget(m_viewer);
    // Closing only tells the bloc. The viewer gives way to the side column when the resulting
    // state reaches relayout(). The lambda holds the bloc and not the screen.
    m_viewer->setOnClose([bloc = m_context.conversations] { bloc->add(CloseSourceFileEvent{}); });

    // The connections come before the first events, so that no state these bring about is missed.
    connect(m_context.conversations.get(), &BlocBase::stateChanged, this,
            &ResearchScreen::onConversationState);
    connect(m_context.directory.get(), &BlocBase::stateChanged, this, &ResearchScreen::onDirectoryState);
    m_context.directory->add(LoadDirectoryEvent{std::nullopt, true, false, true});
    m_context.conversations->add(InitConversationsEvent{});
    // The conversation bloc is shared with the rest of the application and may already hold a
    // state, so the first layout does not wait for a change.
    relayout();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] { relayout(); });
}

ResearchScreen::~ResearchScreen() { stopMessagePolling(); }

// Divides the column so that the open panels share what two 51 pixel headers leave, each adding
// its own header back. For a column of 900 with both open, (900 - 102) / 2 + 51 gives 450 each.
// With one open it gets 849, which leaves 51 for the shut one.
double ResearchScreen::expandedHeight(double columnHeight, int expanded)
{
    // Avoids the division by zero. A shut panel does not use this height.
    if (expanded == 0)
        return 0;
    return (columnHeight - 102) / expanded + 51;
}

bool ResearchScreen::isPolling() const { return m_timer && m_timer->isActive(); }

// Brings all columns in line with the window's width and the conversation state. It runs on every
// size change and every updated conversation state, and so returns early when its inputs are the
// same as last time.
void ResearchScreen::relayout()
{
    // The switches follow the window's width, the columns share the screen's own.
    const int width = this->width();
    const int windowWidth = window() ? window()->width() : width;
    // Both limits are exclusive: a window of 870 still shows the columns, and one of 1280 already
    // has the wide ones. At 1000 the window is compact but not narrow, so the side columns are
    // 260.
    const bool narrow = windowWidth < kNarrowWidth;
    const bool compact = windowWidth < kWideWidth;
    const int side = compact ? 260 : 360;
    const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
    // A file still loading counts as shown, so the viewer takes its place before the file has
    // arrived.
    m_showingSource = state && (state->sourceFile.has_value() || state->loadingSourceFile);
    // Every streamed chunk brings a state: only a change of what this layout reads does any work.
    const auto sourceKey =
        state && state->sourceFile
            ? std::optional(std::pair{state->sourceFile->id, state->sourcePage.value_or(0)})
            : std::nullopt;
    // Whatever else this method comes to read must join the key, or a change of it alone is
    // skipped. The file counts by its id and page, a missing page being the same as page 0.
    const LayoutKey key{width,    windowWidth, height(), m_showingSource, state && state->loadingSourceFile,
                        sourceKey};
    if (m_layoutKey && *m_layoutKey == key)
        return;
    m_layoutKey = key;
    m_chatroom->setNarrow(narrow);
    m_list->setVisible(!narrow);
    m_right->setVisible(!narrow);
    // The list takes its new options before targetWidth() is read below, so the viewer's width is
    // worked out from where the list is going and not from where its animation stands. With the
    // list shut, a screen 1200 wide gives the viewer 600.
    m_list->setOptions({.width = side, .isCollapsed = m_showingSource});
    if (m_showingSource) {
        m_right->setCurrentWidget(m_viewer);
        // The viewer takes as much width as the chat room.
        const int chatWidth = (width - m_list->targetWidth()) / 2;
        m_right->setFixedWidth(std::max(0, chatWidth));
        // Holds whenever a source is shown, since m_showingSource is true only with a state.
        if (state) {
            m_viewer->setPageHeight(SourceFileViewer::pageHeightForWidth(chatWidth));
            m_viewer->setInitialPage(state->sourcePage ? std::optional<int>(int(*state->sourcePage))
                                                       : std::nullopt);
            m_viewer->setFile(state->sourceFile);
            m_viewer->setLoading(state->loadingSourceFile);
        }
    } else {
        m_right->setCurrentWidget(m_side);
        m_right->setFixedWidth(side);
    }
    layoutPanels();
}

// Gives both panels their height and expansion from m_expanded, where 0 is the source files and 1
// the selected files. The panels share one height, so opening or shutting either means setting
// both again.
void ResearchScreen::layoutPanels()
{
    const double height = expandedHeight(this->height(), int(m_expanded.size()));
    const auto options = [this, height](int number) {
        return research::ExpandablePanel::Options{
            .expandedHeight = height,
            .isExpanded = m_expanded.contains(number),
            .isCollapsible = true,
            .onExpansionChanged =
                [this, number](bool open) {
                    // m_expanded is the only record the screen keeps of this: the panel asks for a
                    // change here and shows it once layoutPanels() hands it new options.
                    if (open)
                        m_expanded.insert(number);
                    else
                        m_expanded.remove(number);
                    // Without a key the next relayout() runs in full.
                    m_layoutKey.reset();
                    layoutPanels();
                },
        };
    };
    m_sourceArea->setOptions(options(0));
    m_selectedArea->setOptions(options(1));
}

// Follows the conversation bloc. States of another kind are ignored and leave the layout and a
// running timer as they are.
void ResearchScreen::onConversationState()
{
    const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
    if (!state)
        return;
    relayout();
    // Called for each state, also during streaming. Starting is a no-op while the timer runs, so a
    // flow of states does not keep pushing the next poll back.
    if (state->isAwaitingAnswer && state->selectedConversationId)
        startMessagePolling();
    else
        stopMessagePolling();
    // Opening a conversation replaces nothing directly: it asks the directory bloc to select the
    // files stored with that conversation. If the id is not in the list, nothing is asked.
    if (state->conversationSelectedSuccess && state->selectedConversationId) {
        for (const auto &conversation : state->conversations) {
            if (conversation.conversationId == *state->selectedConversationId) {
                m_context.directory->add(LoadSelectedFilesByFileIdsEvent{conversation.fileIds});
                break;
            }
        }
    }
}

// Makes the same request as onConversationState(), for the case where the conversation was already
// open when the directory finished loading. Between them the two handlers cover either order of
// arrival.
void ResearchScreen::onDirectoryState()
{
    const auto *loaded = std::get_if<DirectoryLoadedState>(&m_context.directory->state());
    if (!loaded || !loaded->directoryLoaded)
        return;
    const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
    if (!state || !state->selectedConversationId)
        return;
    for (const auto &conversation : state->conversations) {
        if (conversation.conversationId == *state->selectedConversationId) {
            m_context.directory->add(LoadSelectedFilesByFileIdsEvent{conversation.fileIds});
            break;
        }
    }
}

void ResearchScreen::startMessagePolling()
{
    if (isPolling())
        return;
    // The timer is made on first use and kept, so it is connected once. Connecting at each start
    // would make every tick poll several times.
    if (!m_timer) {
        m_timer = m_context.clock->createTimer();
        connect(m_timer.get(), &ClockTimer::timeout, this, &ResearchScreen::pollTick);
    }
    m_timer->start(kPollInterval, false);
}

void ResearchScreen::stopMessagePolling()
{
    if (m_timer)
        m_timer->stop();
}

// Reloads the open conversation's messages. The result comes back through onConversationState(),
// which stops the timer once no answer is awaited.
void ResearchScreen::pollTick()
{
    // The conversation open now, not the one open when the timer started: a switch between two awaiting
    // conversations must not leave the new one unpolled.
    const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
    if (!state || !state->selectedConversationId || !state->isAwaitingAnswer)
        return;
    m_context.conversations->add(LoadChatMessagesEvent{*state->selectedConversationId, false});
}

// The directory argument takes the place of whatever the context held and is used at once, so it
// must not be null.
ResearchManagement::ResearchManagement(ResearchContext context,
                                       std::shared_ptr<GlobalDirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_screen(nullptr)
{
    setObjectName(u"ResearchManagement"_s);
    m_context.directory = std::move(directory);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    // Connected before the screen exists, because the screen's constructor already adds events to
    // both blocs. The two handlers must therefore not rely on m_screen.
    connect(m_context.directory.get(), &BlocBase::stateChanged, this, &ResearchManagement::onDirectoryState);
    connect(m_context.conversations.get(), &BlocBase::stateChanged, this,
            &ResearchManagement::onConversationState);
    m_screen = new ResearchScreen(m_context);
    layout->addWidget(m_screen);
}

// Runs before Qt deletes the child screen, which still holds its own reference to the directory.
// The conversation bloc is left open, since it is shared beyond this page.
ResearchManagement::~ResearchManagement()
{
    // The selection ends with the page.
    m_context.directory->close();
}

// Passes directory failures to the error handler and changes of the selection to usage tracking.
void ResearchManagement::onDirectoryState()
{
    // Said once for the page, whichever of its explorers (the column's, the narrow sheet's) asked.
    if (const auto *error = std::get_if<DirectoryErrorState>(&m_context.directory->state())) {
        if (m_context.handleError)
            m_context.handleError(error->error);
        return;
    }
    const auto *loaded = std::get_if<DirectoryLoadedState>(&m_context.directory->state());
    if (!loaded || !loaded->selectedFilesChanged)
        return;
    // The event carries the whole selection and not the difference, so clearing it sends an empty
    // list.
    QList<QString> ids;
    for (const auto &file : loaded->selectedFiles)
        ids << file.id;
    m_context.trackEvent(user_event_names::kResearchSelectedFilesChanged,
                         JsonMap{{u"selected_files"_s, JsonValue(ids)}});
}

// Nothing is remembered between states, so each state that carries a flag is reported. The two
// flags are tested separately, and one state can bring both reports.
void ResearchManagement::onConversationState()
{
    const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
    if (!state)
        return;
    if (state->deleteConversationSuccess) {
        m_context.trackEvent(user_event_names::kResearchConversationDeleted);
        showSnackBar(this, u"The conversation has been deleted"_s);
    }
    if (state->conversationUpdated)
        m_context.trackEvent(user_event_names::kResearchMessageReceived);
}

} // namespace vesparo
