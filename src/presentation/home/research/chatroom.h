#pragma once

#include "presentation/home/research/research_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class ChatInputField;
class ChatMessageListView;
class IconView;
class OverlayRoute;
struct ChatRowData;
struct ConversationUpdatedState;
struct MentionData;
struct MentionOption;

namespace research {

// Every ready file of the engine's folders as a mention option: "folder/name", {"file_id": id}.
QList<MentionOption> mentionOptionsOf(const ConversationUpdatedState &state);
// The message list's rows for a state: the messages, then the progress text, then the waiting dots
// while an answer is awaited; nothing at all without messages.
QList<ChatRowData> chatRowsOf(const ConversationUpdatedState &state);

// Keeps the selection's mention-made files in step with the mentions in the input.
void syncMentionedFiles(const ResearchContext &context, const QString &text,
                        const QList<MentionData> &mentions);

} // namespace research

// Keeps a chat input's text in the window's drafts under `name`, so that the input built in its place
// (after another page, or after a refused session for the same user) starts from it: what the input last
// reported, and from a send on the question it sent, until the chat engine says that the question's frame
// went out (or hands the question back to the input).
class KeptInput final {
public:
    KeptInput(const ResearchContext &context, QString name);
    // What the input starts from.
    ChatInputField *makeInput() const;
    void changed(const QString &text, const QList<MentionData> &mentions, qsizetype cursorOffset);
    void sent(const QString &message);
    void onState(const ChatInputField &input);
    // The input started from kept mentions whose files the selection does not hold yet.
    bool hasRestoredMentions() const { return m_restoredMentions; }
    void restoredMentionsSynced() { m_restoredMentions = false; }

private:
    ResearchContext m_context;
    QString m_name;
    // The question last sent, until its frame went out or it came back.
    std::optional<QString> m_sending;
    mutable bool m_restoredMentions = false;
};

// The narrow window's bar above the chat: the conversation list and the file panels as sheets.
class TopActionBar final : public QWidget {
    Q_OBJECT
public:
    TopActionBar(const ResearchContext &context, QWidget *parent = nullptr);
    QToolButton *conversationsButton() const { return m_conversations; }
    QToolButton *sourceFilesButton() const { return m_sourceFiles; }

private:
    QToolButton *m_conversations;
    QToolButton *m_sourceFiles;
};

// The page shown while no conversation is open: the first question starts one.
class NewChatPage final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDraftName = QStringLiteral("research.newChat");
    NewChatPage(const ResearchContext &context, QWidget *parent = nullptr);
    ~NewChatPage() override;
    void setNarrow(bool narrow);
    void sync();
    ChatInputField *input() const { return m_input; }
    QLabel *infoLabel() const { return m_info; }
    QPushButton *sourceFilesButton() const { return m_sourceFiles; }

private:
    ResearchContext m_context;
    std::unique_ptr<KeptInput> m_kept;
    QLabel *m_title;
    ChatInputField *m_input;
    QWidget *m_infoRow;
    QLabel *m_info;
    QWidget *m_gap;
    QWidget *m_narrowRow;
    QPushButton *m_sourceFiles;
    IconView *m_check;
    bool m_narrow = false;
};

// The middle of the research page: the open conversation's messages over the input, or the new-chat
// page. Questions, stops and opened citations go to the chat engine.
class Chatroom final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDraftName = QStringLiteral("research.conversation");
    Chatroom(const ResearchContext &context, QWidget *parent = nullptr);
    ~Chatroom() override;
    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    ChatMessageListView *messageList() const { return m_list; }
    ChatInputField *input() const { return m_input; }
    NewChatPage *newChatPage() const { return m_newChat; }
    TopActionBar *topBar() const { return m_topBar; }
    // 0 nothing, 1 loading, 2 new chat, 3 the conversation.
    int page() const;
    // A citation or another link of an answer, as a click gives it.
    void openLink(const QString &href);
    void copyAnswer(const QString &text);
    OverlayRoute *sourceSheet() const;

private:
    void sync();
    void syncInput();
    void showSourceFileBottomSheet();

    ResearchContext m_context;
    std::unique_ptr<KeptInput> m_kept;
    bool m_narrow = false;
    TopActionBar *m_topBar;
    QStackedWidget *m_stack;
    NewChatPage *m_newChat;
    ChatMessageListView *m_list;
    ChatInputField *m_input;
    QPointer<OverlayRoute> m_sourceSheet;
};

} // namespace vesparo
