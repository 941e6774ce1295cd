/*
 * Builds the report's chat panel and keeps it in step with the report bloc. A state change runs
 * onState, which refreshes the rows, the mention options, the loading display and whether the
 * input takes typing. User actions go the other way: first to the owner's optional callback, then,
 * for sending, stopping and restarting, to the bloc as an event. Typed text is kept both in the
 * bloc's state and in an optional drafts store keyed by case and report, with m_sending protecting
 * a question that is still on its way. Separate geometry code lifts the input clear of floating
 * cards.
 */
#include "presentation/home/content_area/report_detail/report_chatroom.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "core/string_functions.h"
#include "domain/entities/conversation/chat_texts.h"
#include "domain/entities/conversation/interrupted_answer.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/markdown_view/citation_link.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/url_launcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

namespace {

// Copies saved mentions field by field into the input field's type, keeping order and positions.
// toSaved is the exact reverse, so a field added to one type has to be carried in both or it is
// lost on the round trip through the bloc.
QList<MentionData> toMentionData(const QList<ChatInputMention> &saved)
{
    QList<MentionData> out;
    for (const auto &m : saved)
        out.append(MentionData{m.start, m.end, m.text, m.data});
    return out;
}

QList<ChatInputMention> toSaved(const QList<MentionData> &mentions)
{
    QList<ChatInputMention> out;
    for (const auto &m : mentions)
        out.append(ChatInputMention{m.start, m.end, m.text, m.data});
    return out;
}

} // namespace

// m_input stays null until the starting text has been worked out further down, so nothing before
// that point may touch it. Widgets are parented here and freed by Qt with the panel.
ReportChatroom::ReportChatroom(std::shared_ptr<ReportDetailBloc> bloc, Callbacks callbacks,
                               std::optional<Input> initial, QWidget *parent,
                               std::shared_ptr<UnsavedDrafts> drafts)
    : QWidget(parent)
    , m_bloc(std::move(bloc))
    , m_callbacks(std::move(callbacks))
    , m_newChat(makeIconButton(
          {.icon = u"edit"_s, .iconSize = 20, .tooltip = u"New Chat"_s, .objectName = u"newChatButton"_s},
          this))
    , m_dockBack(makeIconButton({.icon = u"fullscreen_exit"_s,
                                 .iconSize = 20,
                                 .tooltip = u"Dock Back"_s,
                                 .objectName = u"dockBackButton"_s},
                                this))
    , m_popOut(makeIconButton({.icon = u"open_in_new"_s,
                               .iconSize = 20,
                               .tooltip = u"Pop Out"_s,
                               .objectName = u"popOutButton"_s},
                              this))
    , m_exit(makeIconButton(
          {.icon = u"close"_s, .iconSize = 20, .tooltip = u"Exit"_s, .objectName = u"exitButton"_s}, this))
    , m_body(new QStackedWidget(this))
    , m_list(new ChatMessageListView(this))
    , m_connecting(new MyLoadingFadingLine(std::chrono::milliseconds(500), this))
    , m_input(nullptr)
{
    setObjectName(u"ReportChatroom"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 6, 8, 6);
    auto *chatIcon = new QLabel(header);
    chatIcon->setPixmap(icon(u"chat"_s, kMyLightTheme.color(kMyLightTheme.primary)).pixmap(20, 20));
    headerRow->addWidget(chatIcon);
    auto *title = new QLabel(u"Report Tallix"_s, header);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(m_newChat);
    headerRow->addWidget(m_dockBack);
    headerRow->addWidget(m_popOut);
    headerRow->addWidget(m_exit);
    // Which of the two buttons shows depends on the callbacks given at construction; it is not
    // looked at again later, so changing the mode means building a new panel.
    m_dockBack->setVisible(bool(m_callbacks.onDockBack));
    m_popOut->setVisible(bool(m_callbacks.onPopOut));
    column->addWidget(header);
    auto *rule = new QFrame(this);
    rule->setProperty("variant", u"divider"_s);
    column->addWidget(rule);

    // This page has to be added first: onState and isShowingLoading rely on index 0 being the
    // loading page and index 1 the conversation.
    auto *loadingPage = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), loadingPage), 0,
                             Qt::AlignTop | Qt::AlignHCenter);
    m_body->addWidget(loadingPage);
    m_listPage = new QWidget(m_body);
    m_listLayout = new QVBoxLayout(m_listPage);
    m_listLayout->setContentsMargins(20, 10, 20, 10);
    m_listLayout->setSpacing(0);
    // The loading line lies over the top of the list, not in a row of its own.
    m_connecting->setParent(m_listPage);
    // Hidden explicitly so that showing the page does not show the line too; from here on its
    // visibility follows the state's connecting flag.
    m_connecting->hide();
    m_listPage->installEventFilter(this);
    m_list->setObjectName(u"reportChatMessages"_s);
    m_list->setAnswerOptions({.showActions = true, .offerAddToNewSection = true});
    m_listLayout->addWidget(m_list, 1);
    m_body->addWidget(m_listPage);
    // Does nothing yet if the panel is not in a visible window; event() tries again on a parent
    // change or show.
    followWindowForPadding();
    column->addWidget(m_body, 1);

    m_drafts = std::move(drafts);
    // The start is chosen in order: the input handed over, then the one saved in the loaded state,
    // then a kept draft. Without a loaded state the second choice is empty.
    Input start = initial ? *initial : [this] {
        const auto *s = loaded();
        return s ? Input{s->chatInputText, toMentionData(s->chatInputMentions), s->chatInputOffset} : Input{};
    }();
    // The name is set before onState runs below, so followDraft sees it as already known and does
    // not restore the draft a second time.
    if (const auto *s = loaded(); m_drafts && s)
        m_draftName = draftNameOf(*s);
    // A question a refused session took away with the report (the holder went with it) is here again.
    if (!initial && start.text.isEmpty() && !m_draftName.isEmpty()) {
        if (const auto kept = m_drafts->chatDraft(m_draftName))
            start = Input{kept->text, kept->mentions, int(kept->cursorOffset)};
    }
    // A handed-over input counts even when it is empty, so text the user has just cleared is not
    // brought back from the drafts. The last argument is true for a panel that can dock back.
    m_input = new ChatInputField(
        ChatInputField::Initial{start.text, start.mentions, start.cursorOffset, bool(m_callbacks.onDockBack)},
        this);
    m_input->setObjectName(u"reportChatInput"_s);
    m_input->setHintText(u"Ask questions about your report"_s);
    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(12, 10, 12, 10);
    inputRow->addWidget(m_input, 1);
    column->addLayout(inputRow);

    auto *tip = new QWidget(this);
    auto *tipRow = new QHBoxLayout(tip);
    tipRow->setContentsMargins(12, 0, 12, 8);
    auto *bulb = new QLabel(tip);
    bulb->setPixmap(icon(u"lightbulb"_s, kMyLightTheme.color(kMyLightTheme.secondaryText)).pixmap(16, 16));
    tipRow->addWidget(bulb);
    auto *tipText = new QLabel(u"Use @ to mention a Section or a File"_s, tip);
    tipText->setStyleSheet(u"color: %1;"_s.arg(kMyLightTheme.color(kMyLightTheme.secondaryText).name()));
    tipRow->addWidget(tipText, 1);
    column->addWidget(tip);
    // Room under the input for the window's floating upload and download cards, which stand at the
    // window's bottom right over whatever lies there.
    m_floatRoom = new QWidget(this);
    // Starts at zero height and is resized by makeRoomForFloatingCards. As the last row of the
    // column, any height it gains pushes the input and the tip upwards.
    m_floatRoom->setFixedHeight(0);
    column->addWidget(m_floatRoom);

    connect(m_newChat, &QToolButton::clicked, this, [this] { newChat(); });
    connect(m_dockBack, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onDockBack)
            m_callbacks.onDockBack();
    });
    connect(m_popOut, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onPopOut)
            m_callbacks.onPopOut();
    });
    connect(m_exit, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onExit)
            m_callbacks.onExit();
    });
    m_list->setOnLink([this](const QString &href) { openLink(href); });
    m_list->setOnCopy([this](const QString &text) { copyAnswer(text); });
    m_list->setOnAddToNewSection([this](const QString &text) { addAnswerToNewSection(text); });
    m_input->setOnSend([this](const UserMessage &message) { send(message); });
    m_input->setOnStop([this] { stop(); });
    m_input->setOnChanged([this](const QString &text, const QList<MentionData> &mentions,
                                 qsizetype cursorOffset) { onInputChanged(text, mentions, cursorOffset); });
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &ReportChatroom::onState);
    // The signal reports later changes only, so the current state is applied once by hand. This
    // comes last because onState uses the list, the input and the header buttons.
    onState();
}

// Saves nothing to the bloc; text not yet passed on by saveInput or onInputChanged is missing from
// its state afterwards.
ReportChatroom::~ReportChatroom() = default;

// Null in any state but the loaded one. The pointer leads into the bloc's own state, so fetch it
// anew after anything that may change that state rather than storing it.
const ReportDetailLoadedState *ReportChatroom::loaded() const
{
    return std::get_if<ReportDetailLoadedState>(&m_bloc->state());
}

// A section is identified by its header text, a file by its id. A file "a.pdf" in folder
// "Evidence" is offered as "Evidence/a.pdf", while its payload carries just the file_id.
QList<MentionOption> ReportChatroom::mentionOptions(const ReportDetailLoadedState &state)
{
    QList<MentionOption> options;
    for (const auto &section : state.markdownSections)
        options.append({section.header, QJsonObject{{u"section"_s, section.header}}, u"notes"_s});
    for (const auto &[folder, files] : state.mentionFiles) {
        for (const auto &file : files)
            options.append(
                {folder + u"/"_s + file.name, QJsonObject{{u"file_id"_s, file.id}}, u"description"_s});
    }
    return options;
}

QList<ChatRowData> ReportChatroom::rowsOf(const ReportDetailLoadedState &state)
{
    QList<ChatRowData> rows;
    for (const auto &message : state.messages) {
        // Null entries are skipped here, yet they still count for the emptiness test below.
        if (!message)
            continue;
        if (message->kind() == ChatMessage::Kind::Question) {
            rows << ChatRowData{ChatRowData::Kind::Question, message.get(), message->message};
        } else if (message->kind() == ChatMessage::Kind::Answer) {
            // The cast relies on kind() having just said Answer. An interrupted answer passes
            // false for both flags, whereas any other answer has exactly one of them true,
            // depending on isFinal.
            const auto *answer = static_cast<const AnswerMessage *>(message.get());
            // An answer whose connection broke off is shown as far as it came, with a note.
            if (answer->isInterrupted)
                rows << ChatRowData{ChatRowData::Kind::Answer, message.get(),
                                    chat::interruptedAnswerText(answer->message), false, false};
            else
                rows << ChatRowData{ChatRowData::Kind::Answer, message.get(), answer->message,
                                    !answer->isFinal, answer->isFinal};
        }
    }
    // With no messages there is nothing to research or reply to, so neither of the two trailing
    // rows is added, even if the state has them set. Otherwise research comes before the replying
    // row.
    if (state.messages.isEmpty())
        return rows;
    if (state.researchMessage)
        rows << ChatRowData{ChatRowData::Kind::Research, nullptr, state.researchMessage->message};
    if (state.isAnswering)
        rows << ChatRowData{ChatRowData::Kind::Replying, nullptr, {}};
    return rows;
}

// The options are replaced as a whole, so the two that do not change have to be repeated here.
// addAnswerToNewSection tests m_canWrite itself as well and does not depend on the greyed button.
void ReportChatroom::setCanWriteReports(bool canWrite)
{
    if (m_canWrite == canWrite)
        return;
    m_canWrite = canWrite;
    m_list->setAnswerOptions(
        {.showActions = true, .offerAddToNewSection = true, .addToNewSectionEnabled = canWrite});
}

QPlainTextEdit *ReportChatroom::input() const { return m_input->textArea(); }

// Reads the widgets rather than the state, so it includes edits the bloc has not been told about.
ReportChatroom::Input ReportChatroom::currentInput() const
{
    return {m_input->textArea()->toPlainText(), m_input->placedMentions(),
            m_input->textArea()->textCursor().position()};
}

// Has to run while the panel still exists, since it reads the live input. Mentions are converted
// to the form the bloc's state stores.
void ReportChatroom::saveInput()
{
    const Input input = currentInput();
    m_bloc->add(SaveChatInputStateEvent{input.text, toSaved(input.mentions), input.cursorOffset});
}

bool ReportChatroom::isShowingLoading() const { return m_body->currentIndex() == 0; }

// Picks the list's side padding once and then leaves it alone, so resizing the window later does
// not shift the conversation. The return before m_paddingFixed is set is what allows another try
// while the panel is unplaced.
void ReportChatroom::followWindowForPadding()
{
    // Decided once, by the window the panel first finds itself in (it is often built before it is placed).
    if (m_paddingFixed || !parentWidget() || !window()->isVisible())
        return;
    m_paddingFixed = true;
    // Both conditions must hold for the wider padding: with onDockBack set, a window 935 wide
    // gives 32 and one 934 wide gives 20. Without onDockBack it is 20 at any width.
    const int side = m_callbacks.onDockBack && window()->width() > kWideChatAbove ? 32 : 20;
    m_listLayout->setContentsMargins(side, 10, side, 10);
}

int ReportChatroom::listSidePadding() const { return m_listLayout->contentsMargins().left(); }

// Placement events look for cards and settle the padding; size and position events just recompute
// the room. The base class still gets each event, as normal widget handling depends on it.
bool ReportChatroom::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        followWindowForPadding();
        watchFloatingCards();
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        makeRoomForFloatingCards();
    return QWidget::event(event);
}

// Finds the cards by object name anywhere under the window, so renaming those widgets breaks the
// link. The contains test keeps a card from being listed twice when the panel is shown again.
void ReportChatroom::watchFloatingCards()
{
    QWidget *top = window();
    if (!top || top == this)
        return;
    for (const QString &name : {u"FileUploadWindow"_s, u"ReportDownloadWindow"_s}) {
        for (auto *card : top->findChildren<QWidget *>(name)) {
            if (m_floating.contains(card))
                continue;
            m_floating.append(card);
            card->installEventFilter(this);
        }
    }
    makeRoomForFloatingCards();
}

// Computes how far visible cards reach up into the panel from its bottom edge and gives the spacer
// that height. With several cards the tallest intrusion wins; with none, or when the panel is
// hidden, the room returns to 0.
void ReportChatroom::makeRoomForFloatingCards()
{
    // A chat in a sheet lies above the cards; only the docked chat shares the window's corner with them.
    if (!m_floatRoom)
        return;
    int room = 0;
    QWidget *top = window();
    if (top && top != this && isVisible() && !OverlayRoute::of(this)) {
        // Both rectangles are put in the top window's coordinates, since panel and card may have
        // different parents.
        const QRect mine(mapTo(top, QPoint(0, 0)), size());
        const int bottom = mine.bottom();
        for (const auto &card : std::as_const(m_floating)) {
            if (!card || !card->isVisible() || card->window() != top)
                continue;
            const QRect box(card->mapTo(top, QPoint(0, 0)), card->size());
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. A panel at y
            // 100 and 600 high has bottom 699; a card whose top is 620 needs 699 - 620 + 1 = 80.
            if (box.right() >= mine.left() && box.left() <= mine.right() && box.top() <= bottom)
                room = std::max(room, bottom - box.top() + 1);
        }
    }
    // At most half the panel is given up: for a height of 600, a need of 500 becomes 300, which
    // leaves space for the conversation and the input.
    room = std::min(room, std::max(0, height() / 2));
    // Unchanged heights are skipped because setting one asks for a new layout, and this runs from
    // within resize and move events.
    if (m_floatRoom->height() != room)
        m_floatRoom->setFixedHeight(room);
}

bool ReportChatroom::eventFilter(QObject *watched, QEvent *event)
{
    auto *watchedWidget = qobject_cast<QWidget *>(watched);
    // Cards are watched, not controlled: their events are passed on after the room is recomputed.
    // Destroyed cards stay in the list as null pointers, which the computation skips.
    if (watchedWidget && m_floating.contains(watchedWidget)) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            makeRoomForFloatingCards();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_listPage &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        const QRect area = m_list->geometry();
        m_connecting->setGeometry(area.left(), area.top(), area.width(), m_connecting->sizeHint().height());
        m_connecting->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ReportChatroom::onState()
{
    // A question refused before it was sent goes back to the input.
    if (const auto *error = std::get_if<ReportDetailErrorState>(&m_bloc->state());
        error && error->unsentQuestion) {
        // Only a refusal of the very question being waited for ends the wait; any unsent question
        // is given back to the input either way.
        if (error->unsentQuestion == m_sending)
            m_sending.reset();
        m_input->giveBack(*error->unsentQuestion);
    }
    const auto *s = loaded();
    if (!s) {
        // Outside the loaded state the whole panel is disabled but keeps its last contents, and it
        // is enabled again at the next loaded state.
        setEnabled(false);
        return;
    }
    // Must come before the test below: if the state now belongs to another report, this drops
    // m_sending, so the old question's acceptance cannot overwrite the new report's draft.
    followDraft();
    if (m_sending && s->acceptedQuestion == m_sending) {
        // The service has the question: what is kept is what the input holds now (typed since, or nothing).
        m_sending.reset();
        const Input now = currentInput();
        // m_drafts needs no null test here, because send sets m_sending only when there is a
        // drafts store and a draft name.
        m_drafts->keepChat(m_draftName, {now.text, now.mentions, now.cursorOffset});
    }
    setEnabled(true);
    m_options = mentionOptions(*s);
    m_newChat->setEnabled(!s->messages.isEmpty());
    m_body->setCurrentIndex(s->isLoading ? 0 : 1);
    m_connecting->setVisible(s->connecting);
    if (s->connecting) {
        // The line is in no layout, so its place is set by hand: the list's top edge and width, at
        // its own preferred height, raised so the list does not cover it.
        const QRect area = m_list->geometry();
        m_connecting->setGeometry(area.left(), area.top(), area.width(), m_connecting->sizeHint().height());
        m_connecting->raise();
    }
    m_list->setRows(rowsOf(*s));
    m_input->setMentionOptions(m_options);
    m_input->setAnswering(s->isAnswering);
    const bool open = !s->isAnswering && !s->isLoading;
    m_input->setCanSend(open);
    // Read-only rather than disabled, so text already typed can still be selected while an answer
    // or the report is loading.
    m_input->textArea()->setReadOnly(!open);
}

// For case "c1" and report "r1" the name is "report/c1/r1/chat". An empty result means there is no
// report to keep a draft for, and callers then keep nothing.
QString ReportChatroom::draftNameOf(const ReportDetailLoadedState &state)
{
    if (!state.report || state.report->id.isEmpty())
        return {};
    return u"report/"_s + state.report->caseId + u"/"_s + state.report->id + u"/chat"_s;
}

// Switches to the draft of the report now loaded. An unchanged name returns early, so repeated
// state changes do not touch the input.
void ReportChatroom::followDraft()
{
    const auto *s = loaded();
    if (!m_drafts || !s)
        return;
    const QString name = draftNameOf(*s);
    if (name.isEmpty() || name == m_draftName)
        return;
    const bool first = m_draftName.isEmpty();
    m_draftName = name;
    // A pending question belonged to the previous name and must not hold back changes kept under
    // the new one.
    m_sending.reset();
    // Known only now (the report was still loading): an empty input takes what was kept.
    if (first && m_input->textArea()->toPlainText().isEmpty()) {
        if (const auto kept = m_drafts->chatDraft(name))
            m_input->giveBack(kept->text);
    }
}

// The draft is updated on each change, the bloc only when the number of mentions differs from its
// state. With one mention saved, typing plain words reaches the draft alone; adding a second
// mention sends text, mentions and cursor to the bloc.
void ReportChatroom::onInputChanged(const QString &text, const QList<MentionData> &mentions,
                                    qsizetype cursorOffset)
{
    // The input empties itself on a send: the question stays kept until the service has it.
    if (m_drafts && !m_draftName.isEmpty() && !(m_sending && text.isEmpty()))
        m_drafts->keepChat(m_draftName, {text, mentions, cursorOffset});
    // The holder keeps the input when its mentions change; the rest is saved when the panel goes.
    const auto *s = loaded();
    if (!s || mentions.size() == s->chatInputMentions.size())
        return;
    if (m_callbacks.onMentionsChanged)
        m_callbacks.onMentionsChanged();
    m_bloc->add(SaveChatInputStateEvent{text, toSaved(mentions), int(cursorOffset)});
}

void ReportChatroom::send(const UserMessage &message)
{
    const auto *s = loaded();
    // Trimming serves just this test, so a message of spaces is dropped while a real one goes out
    // with its spacing intact.
    if (!s || s->isAnswering || s->isLoading || message.message.trimmed().isEmpty())
        return;
    if (m_callbacks.onMessageSent)
        m_callbacks.onMessageSent();
    // Set before the event is added, so a state change that arrives during the add already finds
    // the question marked as pending.
    if (m_drafts && !m_draftName.isEmpty())
        m_sending = message.message;
    m_bloc->add(AskQuestionEvent{message.message});
}

void ReportChatroom::stop()
{
    const auto *s = loaded();
    if (!s)
        return;
    if (m_callbacks.onMessageStopped)
        m_callbacks.onMessageStopped();
    m_bloc->add(StopQuestionEvent{s->currentQuestionId});
}

QCoro::Task<> ReportChatroom::newChat()
{
    // The panel may be destroyed while the dialog waits for an answer. The guard is tested before
    // any member is used after co_await.
    QPointer<ReportChatroom> self(this);
    const bool yes = co_await confirm(this, u"Do you want to clear the conversation and start a new chat?"_s);
    if (!self || !yes)
        co_return;
    if (m_callbacks.onNewChat)
        m_callbacks.onNewChat();
    m_bloc->add(RestartConversationEvent{});
}

void ReportChatroom::openLink(const QString &href)
{
    const LinkTarget target = parseCitationLink(href);
    // A citation ends here even when no callback is set, so it never falls through to being opened
    // as an outside link.
    if (target.kind != LinkTarget::Kind::External) {
        if (m_callbacks.onClickSourceFile)
            m_callbacks.onClickSourceFile(target.fileId, target.page);
        return;
    }
    // Any other link is held to the rule of every link in the service's text, as in a section.
    openServiceTextLink(QUrl(href, QUrl::StrictMode));
}

void ReportChatroom::copyAnswer(const QString &answer)
{
    if (m_callbacks.onCopied)
        m_callbacks.onCopied();
    // The clipboard gets the answer with its source links simplified, unlike a new section, which
    // receives the answer unchanged. The copy happens even if there is no overlay host to show the
    // notice.
    QGuiApplication::clipboard()->setText(StringFunctions::simplifySourceLink(answer));
    if (auto *host = OverlayHost::of(this))
        host->showSnackBar(u"The message is copied to clipboard"_s);
}

void ReportChatroom::addAnswerToNewSection(const QString &answer)
{
    const auto *s = loaded();
    auto *host = OverlayHost::of(this);
    // m_sectionWindow empties itself when the window is destroyed, so a second request is ignored
    // while one window exists and works again afterwards. The usage callback fires only past these
    // tests.
    if (!s || !host || m_sectionWindow || !m_canWrite)
        return;
    if (m_callbacks.onMessageToNewSection)
        m_callbacks.onMessageToNewSection();
    // The headers are those of the state at opening time; equal headers collapse into one entry.
    QSet<QString> headers;
    for (const auto &section : s->markdownSections)
        headers.insert(section.header);
    // The section keeps the answer's citations in full.
    auto *window = AddMarkdownSectionWindow::forReport(m_bloc, headers, answer);
    window->setObjectName(u"chatAddSectionWindow"_s);
    m_sectionWindow = window;
    host->showDialog(window);
}

} // namespace vesparo
