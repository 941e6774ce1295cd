#pragma once

#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/mention_span.h"
#include "domain/entities/conversation/user_message.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;
class QToolButton;

namespace vesparo {

class ChatInputField;
class ChatMessageListView;
class ReportDetailBloc;
class UnsavedDrafts;
struct ChatRowData;

namespace report_detail {
struct ReportDetailLoadedState;
}

// The report chat: header buttons, the conversation, the input with its mention options and the tip line.
// Everything shown comes from the report detail holder's latest loaded state; the panel is rebuilt when it
// moves between docked and popped out, and whoever tears it down saves its input first (`saveInput`), so
// that typed text follows it.
class ReportChatroom final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportChatroom)
public:
    struct Callbacks {
        std::function<void(const QString &, const QString &)> onClickSourceFile;
        std::function<void()> onPopOut;   // optional: shows Pop Out
        std::function<void()> onDockBack; // optional: shows Dock Back and takes the focus
        std::function<void()> onExit;
        std::function<void()> onNewChat;
        std::function<void()> onCopied;
        std::function<void()> onMessageToNewSection;
        std::function<void()> onMessageSent;
        std::function<void()> onMessageStopped;
        std::function<void()> onMentionsChanged;
    };
    // Input to start from instead of the state's saved one (what the panel torn down just before held).
    struct Input {
        QString text;
        QList<MentionData> mentions;
        int cursorOffset = 0;
    };

    // `drafts` keeps what the input holds for the same user's next chat of the report (after a refused
    // session): a chat starts from it when it has nothing else to start from.
    ReportChatroom(std::shared_ptr<ReportDetailBloc> bloc, Callbacks callbacks,
                   std::optional<Input> initial = std::nullopt, QWidget *parent = nullptr,
                   std::shared_ptr<UnsavedDrafts> drafts = {});
    ~ReportChatroom() override;

    // The report's sections in report order, then every mention file folder by folder.
    static QList<MentionOption> mentionOptions(const report_detail::ReportDetailLoadedState &state);
    static QList<ChatRowData> rowsOf(const report_detail::ReportDetailLoadedState &state);

    // Whether the user may write the case's reports: Add To New Section is greyed otherwise.
    void setCanWriteReports(bool canWrite);

    Input currentInput() const;
    // Keeps the input in the holder, for the panel built next.
    void saveInput();

    // What the controls do, callable from tests as a click would.
    void send(const UserMessage &message);
    void stop();
    QCoro::Task<> newChat();
    void copyAnswer(const QString &answer);
    void addAnswerToNewSection(const QString &answer);
    void openLink(const QString &href);

    QToolButton *newChatButton() const { return m_newChat; }
    QToolButton *dockBackButton() const { return m_dockBack; }
    QToolButton *popOutButton() const { return m_popOut; }
    QToolButton *exitButton() const { return m_exit; }
    ChatInputField *inputField() const { return m_input; }
    QPlainTextEdit *input() const;
    ChatMessageListView *messageList() const { return m_list; }
    QList<MentionOption> offeredMentions() const { return m_options; }
    bool isShowingLoading() const;

    // The list's side padding: 32 when docked in a window wider than 934 px when the panel was placed.
    int listSidePadding() const;
    QWidget *connectingLine() const { return m_connecting; }
    static constexpr int kWideChatAbove = 934;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindowForPadding();
    void watchFloatingCards();
    void makeRoomForFloatingCards();
    void onState();
    void onInputChanged(const QString &text, const QList<MentionData> &mentions, qsizetype cursorOffset);
    // The input's key among the drafts: its report's.
    static QString draftNameOf(const report_detail::ReportDetailLoadedState &state);
    void followDraft();
    const report_detail::ReportDetailLoadedState *loaded() const;

    std::shared_ptr<ReportDetailBloc> m_bloc;
    Callbacks m_callbacks;
    QList<MentionOption> m_options;
    bool m_canWrite = true;
    QToolButton *m_newChat;
    QToolButton *m_dockBack;
    QToolButton *m_popOut;
    QToolButton *m_exit;
    QStackedWidget *m_body;
    ChatMessageListView *m_list;
    QWidget *m_connecting;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    bool m_paddingFixed = false;
    QWidget *m_floatRoom = nullptr;
    QList<QPointer<QWidget>> m_floating;
    ChatInputField *m_input;
    QPointer<QWidget> m_sectionWindow;
    std::shared_ptr<UnsavedDrafts> m_drafts;
    QString m_draftName;
    // Sent and not yet the service's: what is kept stays the question until then.
    std::optional<QString> m_sending;
};

} // namespace vesparo
