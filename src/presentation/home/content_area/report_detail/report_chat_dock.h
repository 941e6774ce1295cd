#pragma once

#include "presentation/home/content_area/report_detail/report_chatroom.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class OverlayRoute;
class ReportDetailBloc;
class SourceFileViewer;
class UnsavedDrafts;
class UserEventBloc;

namespace report_detail {
struct ReportDetailLoadedState;
}

// The report's chat: docked beside the report on a wide window (rebuilt each time it docks), or popped
// out into a bottom sheet that, when opened on a wide window, shows the cited source file beside the
// chat. What the user typed moves with the chat between the two.
class ReportChatDock final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportChatDock)
public:
    struct Services {
        std::shared_ptr<ReportDetailBloc> bloc;
        std::shared_ptr<UserEventBloc> userEvents; // optional
        // The route path shown now, the page of the usage events.
        std::function<QString()> currentPath;
        // The window has room for the chat beside the report.
        std::function<bool()> isWide;
        // The report may be written (the chat's "add to a new section").
        std::function<bool()> canWrite;
        // A followed citation, the page as written.
        std::function<void(const QString &fileId, const QString &page)> followCitation;
        // After the sheet has opened, with its source viewer in place.
        std::function<void()> sheetOpened;
        // Where the chat's input is kept for the same user's next chat of the report (optional).
        std::shared_ptr<UnsavedDrafts> drafts = {};
    };

    static constexpr int kWidth = 315;

    explicit ReportChatDock(Services services, QWidget *parent = nullptr);
    ~ReportChatDock() override;

    // Docks, undocks and unlocks the chat for `state`.
    void showState(const report_detail::ReportDetailLoadedState &state);
    // The docked chat's Pop Out.
    void popOut();
    void openSheet();

    ReportChatroom *dockedChat() const { return m_dockedChat; }
    ReportChatroom *sheetChat() const { return m_sheetChat; }
    SourceFileViewer *sheetSourceViewer() const;
    OverlayRoute *sheetRoute() const { return m_sheetRoute; }

private:
    ReportChatroom::Callbacks chatCallbacks(const QString &page);
    // What the chat torn down last held, for the one built next.
    std::optional<ReportChatroom::Input> takeCarriedInput();
    void carryInput(ReportChatroom *chat);
    void track(const QString &eventName);
    const report_detail::ReportDetailLoadedState *loaded() const;

    Services m_services;
    QPointer<ReportChatroom> m_dockedChat;
    bool m_inSheet = false;
    QPointer<OverlayRoute> m_sheetRoute;
    bool m_sheetOpenedWide = false;
    QPointer<ReportChatroom> m_sheetChat;
    QPointer<SourceFileViewer> m_sheetViewer;
    std::optional<ReportChatroom::Input> m_carriedInput;
};

} // namespace vesparo
