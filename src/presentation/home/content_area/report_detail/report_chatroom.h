#pragma once

#include "domain/entities/conversation/chat_message.h"
#include "domain/entities/conversation/user_message.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListView;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class ReportDetailBloc;

namespace report_detail {
struct ReportDetailLoadedState;
}

// The conversation as rows: each question and answer, then the progress text and the replying line.
class ReportChatModel final : public QAbstractListModel {
public:
    enum Role { KindRole = Qt::UserRole + 1, FinalRole };
    enum class RowKind { Question, Answer, Progress, Replying };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void setConversation(QList<ChatMessagePtr> messages, ChatMessagePtr progress, bool answering);
    // The answer text of the row, when it is a finished answer.
    std::optional<QString> finalAnswerAt(int row) const;

private:
    struct Row {
        RowKind kind;
        QString text;
        bool isFinal = true;
    };
    QList<Row> m_rows;
};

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
        QList<MentionOption> mentions;
        int cursorOffset = 0;
    };

    ReportChatroom(std::shared_ptr<ReportDetailBloc> bloc, Callbacks callbacks,
                   std::optional<Input> initial = std::nullopt, QWidget *parent = nullptr);
    ~ReportChatroom() override;

    // The report's sections in report order, then every mention file folder by folder.
    static QList<MentionOption> mentionOptions(const report_detail::ReportDetailLoadedState &state);

    Input currentInput() const;
    // Keeps the input in the holder, for the panel built next.
    void saveInput();

    // What the controls do, callable from tests as a click would.
    void send();
    void stop();
    QCoro::Task<> newChat();
    void copyAnswer(int row);
    void addAnswerToNewSection(int row);

    QToolButton *newChatButton() const { return m_newChat; }
    QToolButton *dockBackButton() const { return m_dockBack; }
    QToolButton *popOutButton() const { return m_popOut; }
    QToolButton *exitButton() const { return m_exit; }
    QToolButton *sendButton() const { return m_send; }
    QPlainTextEdit *input() const { return m_input; }
    QListView *messageList() const { return m_list; }
    ReportChatModel *model() const { return m_model; }
    QList<MentionOption> offeredMentions() const { return m_options; }
    bool isShowingLoading() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onState();
    void onTextChanged();
    const report_detail::ReportDetailLoadedState *loaded() const;

    std::shared_ptr<ReportDetailBloc> m_bloc;
    Callbacks m_callbacks;
    QList<MentionOption> m_options;
    QList<MentionOption> m_mentions;
    int m_savedMentionCount = 0;
    bool m_focused = false;
    QToolButton *m_newChat;
    QToolButton *m_dockBack;
    QToolButton *m_popOut;
    QToolButton *m_exit;
    QStackedWidget *m_body;
    QListView *m_list;
    ReportChatModel *m_model;
    QWidget *m_connecting;
    QPlainTextEdit *m_input;
    QToolButton *m_send;
    QPointer<QWidget> m_sectionWindow;
};

} // namespace vesparo
