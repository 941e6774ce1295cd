#pragma once

#include "domain/entities/conversation/mention_span.h"
#include "domain/entities/conversation/user_message.h"
#include "presentation/components/chat/mention_text_editing_controller.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <optional>

class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace vesparo {

// The message input of the AI chats: one to six lines in a rounded box, mentions typed with "@" and
// picked from a list above the input, and a button that sends or, while an answer streams, stops.
// Return sends (Shift+Return, the keypad's Enter and a held key do not). The owner hands in the options
// and flags as its state changes and hears every change through `onChanged`.
class ChatInputField final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatInputField)
public:
    struct Initial {
        QString text;
        QList<MentionData> mentions;
        std::optional<qsizetype> cursorOffset;
        bool autofocus = false;
    };
    using ChangedCallback =
        std::function<void(const QString &text, const QList<MentionData> &mentions, qsizetype cursorOffset)>;

    ChatInputField();
    explicit ChatInputField(Initial initial, QWidget *parent = nullptr);
    ~ChatInputField() override;

    void setCanSend(bool canSend);
    void setAnswering(bool isAnswering);
    void setHintText(const QString &hint);
    void setPriorityOptions(QList<MentionOption> options);
    void setMentionOptions(QList<MentionOption> options);
    void setOnSend(std::function<void(const UserMessage &)> action) { m_onSend = std::move(action); }
    // Without one the Stop button is disabled.
    void setOnStop(std::function<void()> action);
    void setOnChanged(ChangedCallback action) { m_onChanged = std::move(action); }

    QPlainTextEdit *textArea() const { return m_text; }
    QToolButton *submitButton() const { return m_submit; }
    QToolButton *stopButton() const { return m_stop; }
    // The open suggestion list, or null.
    QListWidget *suggestionList() const;
    QFrame *suggestionCard() const { return m_card; }
    const QList<MentionData> &placedMentions() const { return m_mentions; }
    const MentionTextEditingController &controller() const { return m_controller; }
    bool enabledSendMessage() const;
    // Picks row `row` of the open list, as a click does.
    void pickSuggestion(int row);
    // Puts a question sent from this input back into it, as it was typed (mentions included), when the
    // owner learns that it was refused before it went anywhere: `message` is the text `onSend` was given.
    // What was typed since stays, after it. False when this input sent no such question lately.
    bool giveBack(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void onTextChanged();
    void syncMentionsWithController();
    void reapplyMentionStyling();
    void paintMentions();
    void showSuggestions();
    void hideSuggestions();
    void placeSuggestions();
    void insertMention(const MentionOption &option);
    // Whether the text stays in the input: a question too large to ask is refused where it is.
    bool sendMessage();
    void setTextQuietly(const QString &text, std::optional<qsizetype> cursor);
    void updateButtons();
    void updateHeight();
    // Lines of the text as wrapped at the area's width, counted up to one more than the input shows.
    int laidOutLines() const;
    void report();
    void report(const QString &text, qsizetype cursor);

    QPlainTextEdit *m_text;
    QToolButton *m_submit;
    QToolButton *m_stop;
    QPointer<QFrame> m_card;
    QListWidget *m_list = nullptr;
    MentionTextEditingController m_controller;
    QList<MentionData> m_mentions;
    QList<MentionOption> m_priority;
    QList<MentionOption> m_options;
    QList<MentionOption> m_shownOptions;
    qsizetype m_shownPriorityCount = 0;
    bool m_canSend = false;
    bool m_answering = false;
    bool m_paused = false;
    bool m_sizing = false;
    // What the owner was last told: one edit fires both the text and the cursor signal, and the
    // second one must not report the same edit again.
    QString m_reportedText;
    qsizetype m_reportedCursor = -1;
    Initial m_initial;
    // The last questions sent, as typed, until the owner may give one back.
    struct Sent {
        QString message;
        QString text;
        QList<MentionData> mentions;
        bool kept = false; // refused where it stood: the input still holds it
    };
    QList<Sent> m_sent;
    bool m_firstShown = false;
    std::function<void(const UserMessage &)> m_onSend;
    std::function<void()> m_onStop;
    ChangedCallback m_onChanged;
};

} // namespace vesparo
