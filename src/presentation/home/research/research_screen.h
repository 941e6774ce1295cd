#pragma once

#include "presentation/home/research/research_context.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedWidget;

namespace vesparo {

class Chatroom;
class ClockTimer;
class ConversationListArea;
class SourceFileViewer;

namespace research {
class SelectedFilesArea;
class SourceFilesArea;
} // namespace research

// The research page's body: the conversation list, the chat room and either the file panels or a cited
// source file side by side (the chat room alone on narrow windows), and the reload of the open
// conversation every 5 s while its stored history ends with a question.
class ResearchScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 870;
    static constexpr int kWideWidth = 1280;
    static constexpr std::chrono::milliseconds kPollInterval{5000};

    ResearchScreen(const ResearchContext &context, QWidget *parent = nullptr);
    ~ResearchScreen() override;

    Chatroom *chatroom() const { return m_chatroom; }
    ConversationListArea *conversationList() const { return m_list; }
    research::SourceFilesArea *sourceFilesArea() const { return m_sourceArea; }
    research::SelectedFilesArea *selectedFilesArea() const { return m_selectedArea; }
    SourceFileViewer *viewer() const { return m_viewer; }
    QWidget *sideColumn() const { return m_side; }
    bool isPolling() const;
    bool isShowingSource() const { return m_showingSource; }
    // The panels' heights for a column of height `columnHeight` with `expanded` panels open.
    static double expandedHeight(double columnHeight, int expanded);

private:
    void onConversationState();
    void onDirectoryState();
    void relayout();
    void layoutPanels();
    void startMessagePolling();
    void stopMessagePolling();
    void pollTick();

    ResearchContext m_context;
    QSet<int> m_expanded{0, 1};
    std::unique_ptr<ClockTimer> m_timer;
    ConversationListArea *m_list;
    Chatroom *m_chatroom;
    QStackedWidget *m_right;
    QWidget *m_side;
    research::SourceFilesArea *m_sourceArea;
    research::SelectedFilesArea *m_selectedArea;
    SourceFileViewer *m_viewer;
    bool m_showingSource = false;
    struct LayoutKey {
        int width = 0;
        int windowWidth = 0;
        int height = 0;
        bool source = false;
        bool loadingSource = false;
        std::optional<std::pair<QString, qint64>> file;
        bool operator==(const LayoutKey &) const = default;
    };
    std::optional<LayoutKey> m_layoutKey;
};

// The page at "/home/research": it makes the page's own file selection, and turns selection changes,
// deletions and received answers into usage events and a snack bar.
class ResearchManagement final : public QWidget {
    Q_OBJECT
public:
    // `context.directory` is made here when absent.
    ResearchManagement(ResearchContext context, std::shared_ptr<GlobalDirectoryBloc> directory,
                       QWidget *parent = nullptr);
    ~ResearchManagement() override;
    ResearchScreen *screen() const { return m_screen; }
    const std::shared_ptr<GlobalDirectoryBloc> &directory() const { return m_context.directory; }

private:
    void onConversationState();
    void onDirectoryState();
    ResearchContext m_context;
    ResearchScreen *m_screen;
};

} // namespace vesparo
