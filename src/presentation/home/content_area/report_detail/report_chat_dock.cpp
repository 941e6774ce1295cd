/*
 * Shows the report's chat either as a fixed-width column beside the report or in a bottom sheet.
 * showState() decides on the column from the window's width, the report's state and m_inSheet,
 * creating or dropping the docked chat to match. A move between the two places builds a new
 * chatroom, and the unsent input travels through m_carriedInput. The result the sheet's route
 * finishes with tells whether the chat was exited or goes back to the dock.
 */
#include "presentation/home/content_area/report_detail/report_chat_dock.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"

#include <QFrame>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

// The bloc, isWide, canWrite and followCitation are used without a check and must be set;
// userEvents, currentPath and sheetOpened may be empty.
ReportChatDock::ReportChatDock(Services services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"chatSidePanel"_s);
    setFixedWidth(kWidth);
    auto *chatLayout = new QHBoxLayout(this);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    chatLayout->setSpacing(0);
    auto *chatRule = new QFrame(this);
    chatRule->setFrameShape(QFrame::VLine);
    chatRule->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.lightGrey).name()));
    chatLayout->addWidget(chatRule);
    // Hidden until showState() finds that the chat belongs here.
    hide();
}

ReportChatDock::~ReportChatDock()
{
    if (m_sheetRoute) {
        // Closing the view leaves the chat open in the holder.
        m_inSheet = false;
        // Disconnected before the pop, as the finished handler would call showState() on a dock
        // that is being destroyed. That handler also saves the input, so this is done by hand
        // below.
        m_sheetRoute->disconnect(this);
        if (m_sheetChat)
            m_sheetChat->saveInput();
        m_sheetRoute->pop(false);
    }
    if (m_dockedChat)
        m_dockedChat->saveInput();
}

const ReportDetailLoadedState *ReportChatDock::loaded() const
{
    return std::get_if<ReportDetailLoadedState>(&m_services.bloc->state());
}

SourceFileViewer *ReportChatDock::sheetSourceViewer() const { return m_sheetViewer; }

void ReportChatDock::track(const QString &eventName)
{
    if (!m_services.userEvents)
        return;
    const QString page = m_services.currentPath ? m_services.currentPath() : QString();
    m_services.userEvents->add(TrackGeneralEvent{page, eventName, std::nullopt});
}

void ReportChatDock::showState(const ReportDetailLoadedState &state)
{
    // A sheet opened for want of room goes once the window has room beside the report: the chat stays
    // open and docks, as "Dock Back" would. One popped out on a wide window stays where the user put it.
    if (m_sheetRoute && !m_sheetRoute->isFinished() && !m_sheetOpenedWide && m_services.isWide()) {
        // The finished handler clears m_inSheet and calls showState() again, which then docks the
        // chat; hence the return. The isFinished() test avoids a second pop of a sheet already
        // closing.
        m_sheetRoute->pop(false);
        return;
    }
    // m_inSheet keeps the column empty while the sheet has the chat, even on a wide window with
    // the chat open.
    const bool docked = m_services.isWide() && state.showTallix && !m_inSheet;
    if (docked && !m_dockedChat) {
        m_dockedChat = new ReportChatroom(m_services.bloc, chatCallbacks(QString()), takeCarriedInput(), this,
                                          m_services.drafts);
        layout()->addWidget(m_dockedChat);
    } else if (!docked && m_dockedChat) {
        // Taken before the chat is dropped, so that the next chatroom can start with what was
        // typed.
        carryInput(m_dockedChat);
        // It may be the sender of the click that moves it.
        m_dockedChat->hide();
        m_dockedChat->deleteLater();
        m_dockedChat = nullptr;
    }
    const bool canWrite = m_services.canWrite();
    for (ReportChatroom *chat : {m_dockedChat.data(), m_sheetChat.data()}) {
        if (chat)
            chat->setCanWriteReports(canWrite);
    }
    setVisible(docked);
}

void ReportChatDock::carryInput(ReportChatroom *chat)
{
    if (!chat)
        return;
    // Kept twice: in the member for the next chatroom, and through the chat's own saveInput().
    // With no chat, an input carried earlier is left alone.
    m_carriedInput = chat->currentInput();
    chat->saveInput();
}

std::optional<ReportChatroom::Input> ReportChatDock::takeCarriedInput()
{
    auto input = std::move(m_carriedInput);
    // A moved-from optional still counts as holding a value, so without the reset the next chat
    // would be given an emptied input.
    m_carriedInput.reset();
    return input;
}

ReportChatroom::Callbacks ReportChatDock::chatCallbacks(const QString &page)
{
    // In a sheet the usage events keep the path the sheet was opened on.
    const auto record = [this, page](const QString &name) {
        if (!m_services.userEvents)
            return;
        // A null page marks the docked chat, whose path is looked up at each event because it may
        // change while the chat is open.
        const QString path = page.isNull() && m_services.currentPath ? m_services.currentPath() : page;
        m_services.userEvents->add(TrackGeneralEvent{path, name, std::nullopt});
    };
    ReportChatroom::Callbacks callbacks;
    callbacks.onClickSourceFile = [this](const QString &fileId, const QString &pageText) {
        m_services.followCitation(fileId, pageText);
    };
    callbacks.onNewChat = [record] {
        record(user_event_names::kReportTallixNewConversationButtonClicked.toString());
    };
    callbacks.onCopied = [record] { record(user_event_names::kReportTallixMessageCopied.toString()); };
    callbacks.onMessageToNewSection = [record] {
        record(user_event_names::kReportTallixMessageToNewSectionButtonClicked.toString());
    };
    callbacks.onMessageSent = [record] { record(user_event_names::kReportTallixMessageSent.toString()); };
    callbacks.onMessageStopped = [record] {
        record(user_event_names::kReportTallixMessageStopped.toString());
    };
    callbacks.onMentionsChanged = [record] {
        record(user_event_names::kReportTallixMentionsChanged.toString());
    };
    // Pop-out and this exit belong to the docked chat; openSheet() sets its own exit and "Dock
    // Back" for the sheet.
    if (page.isNull()) {
        callbacks.onPopOut = [this] { popOut(); };
        callbacks.onExit = [this, record] {
            record(user_event_names::kReportTallixCloseButtonClicked.toString());
            m_services.bloc->add(ExitTallixEvent{});
        };
    }
    return callbacks;
}

void ReportChatDock::popOut()
{
    track(user_event_names::kReportTallixPopOutButtonClicked.toString());
    openSheet();
}

void ReportChatDock::openSheet()
{
    auto *host = OverlayHost::of(this);
    // One sheet at a time: while a route is held, a further request does nothing.
    if (!host || m_sheetRoute)
        return;
    const bool wideAtOpening = m_services.isWide();
    // The width at opening is remembered because showState() docks by itself only a sheet that was
    // opened on a narrow window.
    m_sheetOpenedWide = wideAtOpening;
    const QString openedOn = m_services.currentPath ? m_services.currentPath() : u""_s;
    // Set before showState(), which then removes the docked chat and carries its input, ready for
    // takeCarriedInput() below. In the other order the sheet's chat would start without it.
    m_inSheet = true;
    if (const auto *s = loaded())
        showState(*s);

    auto *sheet = new QWidget;
    sheet->setObjectName(u"reportChatSheet"_s);
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(u"#reportChatSheet { background: white; border-top-left-radius: 12px; "
                         u"border-top-right-radius: 12px; }"_s);
    sheet->setMinimumHeight(window() ? window()->height() - 60 : 400);
    auto *sheetRow = new QHBoxLayout(sheet);
    sheetRow->setContentsMargins(0, 0, 0, 0);
    sheetRow->setSpacing(0);
    if (wideAtOpening) {
        auto *viewer = new SourceFileViewer(sheet);
        viewer->setObjectName(u"chatSheetSourceViewer"_s);
        // A window 900 px high gives pages of 760; one of 300 would give 160 and is raised to 200.
        viewer->setPageHeight(std::max(200, (window() ? window()->height() : 600) - 140));
        viewer->setOnClose([this] { m_services.bloc->add(CloseSourceFileEvent{}); });
        viewer->hide();
        m_sheetViewer = viewer;
        sheetRow->addWidget(viewer, 1);
        auto *rule = new QFrame(sheet);
        rule->setFrameShape(QFrame::VLine);
        sheetRow->addWidget(rule);
    }
    auto callbacks = chatCallbacks(openedOn);
    const auto record = [this, openedOn](const QString &name) {
        if (m_services.userEvents)
            m_services.userEvents->add(TrackGeneralEvent{openedOn, name, std::nullopt});
    };
    // The callbacks are handed to the chat before the route exists, so they keep the address of
    // the member and read it on the click.
    QPointer<OverlayRoute> *routeSlot = &m_sheetRoute;
    callbacks.onExit = [record, routeSlot] {
        record(user_event_names::kReportTallixCloseButtonClicked.toString());
        if (*routeSlot)
            (*routeSlot)->pop(true);
    };
    // Offered only if there was room for a docked chat when the sheet opened.
    if (wideAtOpening)
        callbacks.onDockBack = [record, routeSlot] {
            record(user_event_names::kReportTallixDockBackButtonClicked.toString());
            if (*routeSlot)
                (*routeSlot)->pop(false);
        };
    auto *chat = new ReportChatroom(m_services.bloc, std::move(callbacks), takeCarriedInput(), sheet,
                                    m_services.drafts);
    chat->setCanWriteReports(m_services.canWrite());
    m_sheetChat = chat;
    sheetRow->addWidget(chat, 2);
    m_sheetRoute =
        host->showBottomSheet(sheet, OverlayOptions{.dismissible = true, .scrollControlled = true});
    // True or no result exits the chat, false leaves it open. The input is carried first, while
    // m_sheetChat still points to the chat.
    connect(m_sheetRoute, &OverlayRoute::finished, this, [this](const QVariant &result) {
        carryInput(m_sheetChat);
        // Dragged down or tapped away counts as closed.
        if (!result.isValid() || result.toBool())
            m_services.bloc->add(ExitTallixEvent{});
        // Cleared before showState(), which would otherwise refuse to dock the chat.
        m_inSheet = false;
        m_sheetRoute = nullptr;
        m_sheetChat = nullptr;
        m_sheetViewer = nullptr;
        if (const auto *s = loaded())
            showState(*s);
    });
    // Called last, when the route, the chat and any viewer are in place for the callee to use.
    if (m_services.sheetOpened)
        m_services.sheetOpened();
}

} // namespace vesparo
