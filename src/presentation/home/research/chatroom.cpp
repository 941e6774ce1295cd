/*
 * Turns the states of the conversation and directory engines into the chat page, and what the user
 * does there into events for them. Chatroom picks one of four stacked pages from the conversation
 * state and fills the message rows; the selected files come from the directory state and decide
 * whether a question may be sent. Typing goes two ways: KeptInput stores it as a draft, and
 * syncMentionedFiles brings the file selection in line with the mentions. A send is noted in
 * KeptInput before the question event is added, and a later conversation state settles it as
 * accepted or handed back. The two inputs, one for a new chat and one for an open conversation,
 * have separate drafts but share both engines.
 */
#include "presentation/home/research/chatroom.h"

#include "bloc/conversation/conversation_bloc.h"
#include "bloc/global_directory/global_directory_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/string_functions.h"
#include "domain/entities/conversation/chat_texts.h"
#include "domain/entities/conversation/interrupted_answer.h"
#include "presentation/components/chat/chat_input_field.h"
#include "presentation/components/chat/chat_message_list_view.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/markdown_view/citation_link.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/source_file_viewer/source_file_viewer.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/research/ui_fuctions.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

using global_directory::DirectoryLoadedState;

namespace research {

QList<MentionOption> mentionOptionsOf(const ConversationUpdatedState &state)
{
    QList<MentionOption> options;
    for (const auto &[path, files] : state.filesByFolder) {
        for (const auto &file : files) {
            // A file in another state than ready is not offered as a mention, though it stays in
            // the folder list that syncMentionedFiles walks.
            if (file.status != u"ready"_s)
                continue;
            // The id travels in the option's data under file_id. syncMentionedFiles and
            // Chatroom::syncInput read it back under the same key, so the three places must change
            // together.
            options << MentionOption{path + u"/"_s + file.name, QJsonObject{{u"file_id"_s, file.id}},
                                     u"description"_s};
        }
    }
    return options;
}

// Rows hold plain pointers to the state's messages and do not own them, so a row must not be used
// once its message is gone. Order matters: stored messages first, then the progress text, then the
// waiting row, so the latest activity stands at the bottom.
QList<ChatRowData> chatRowsOf(const ConversationUpdatedState &state)
{
    QList<ChatRowData> rows;
    // Checked before the progress and waiting rows, so a state that is answering but has no
    // message yet gives an empty list and not a lone waiting row.
    if (state.messages.isEmpty())
        return rows;
    for (const auto &message : state.messages) {
        if (message->kind() == ChatMessage::Kind::Question) {
            rows << ChatRowData{ChatRowData::Kind::Question, message.get(), message->message};
        } else if (message->kind() == ChatMessage::Kind::Answer) {
            // The kind was tested just above, which is what permits the static_cast. An
            // interrupted answer gets false for both flags, so it counts neither as still arriving
            // nor as complete; otherwise the two flags are opposites, true and false while the
            // answer grows, false and true once it is final.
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
    if (state.researchMessage)
        rows << ChatRowData{ChatRowData::Kind::Research, nullptr, state.researchMessage->message};
    if (state.isAnswering)
        rows << ChatRowData{ChatRowData::Kind::Replying, nullptr, {}};
    return rows;
}

// Works by comparing two sets of ids, those mentioned in the input and those the selection already
// holds because of a mention. Files selected by hand carry no selectedByMention mark and stay out
// of the comparison.
void syncMentionedFiles(const ResearchContext &context, const QString &text,
                        const QList<MentionData> &mentions)
{
    const auto *state = std::get_if<ConversationUpdatedState>(&context.conversations->state());
    const auto *directory = std::get_if<DirectoryLoadedState>(&context.directory->state());
    // Blank text changes nothing. The input empties itself on a send, and without this test that
    // would drop the mentioned files from the selection, leaving the next question without them.
    if (!state || !directory || text.trimmed().isEmpty())
        return;
    QSet<QString> mentioned;
    for (const auto &mention : mentions) {
        const auto id = mention.data.value(u"file_id"_s);
        if (id.isString())
            mentioned << id.toString();
        else if (id.isDouble())
            mentioned << QString::number(id.toDouble());
    }
    QSet<QString> current;
    for (const auto &file : directory->selectedFiles) {
        if (file.selectedByMention)
            current << file.id;
    }
    // Most keystrokes leave the mentions as they were. Stopping here spares the directory an
    // event, and the tracking a false change, for each typed letter.
    if (mentioned == current)
        return;
    // In the order the files were first offered, each id once, with its latest entry's name.
    QList<FileSelection> files;
    // Maps a file id to its index in files, so a file found in two folders gives one entry. With
    // id 7 as a.pdf in the first folder and b.pdf in the second, the result is a single entry at
    // the first place, named b.pdf.
    QHash<QString, qsizetype> placeOf;
    for (const auto &[path, folderFiles] : state->filesByFolder) {
        for (const auto &file : folderFiles) {
            if (!mentioned.contains(file.id))
                continue;
            if (const auto place = placeOf.constFind(file.id); place != placeOf.cend()) {
                files[*place].name = file.name;
            } else {
                placeOf.insert(file.id, files.size());
                files << FileSelection{file.id, file.name, true};
            }
        }
    }
    context.directory->add(global_directory::ReplaceSelectedMentionedFilesEvent{files});
    context.trackEvent(user_event_names::kResearchMentionedFilesChanged);
}

} // namespace research

namespace {
// A directory that is not loaded counts as having nothing selected, which keeps sending disabled
// until it is.
bool hasSelectedFiles(const GlobalDirectoryBloc &directory)
{
    const auto *loaded = std::get_if<DirectoryLoadedState>(&directory.state());
    return loaded && !loaded->selectedFiles.isEmpty();
}

QList<FileSelection> selectedFiles(const GlobalDirectoryBloc &directory)
{
    const auto *loaded = std::get_if<DirectoryLoadedState>(&directory.state());
    return loaded ? loaded->selectedFiles : QList<FileSelection>();
}
} // namespace

KeptInput::KeptInput(const ResearchContext &context, QString name)
    : m_context(context)
    , m_name(std::move(name))
{}

// Run from the initialiser lists of NewChatPage and Chatroom, where m_kept must stay declared
// before m_input because members are built in declaration order. It also notes whether the draft
// had mentions, so that syncRestoredMentions can select their files later, when the engines are
// ready.
ChatInputField *KeptInput::makeInput() const
{
    const auto draft = m_context.drafts ? m_context.drafts->chatDraft(m_name) : std::nullopt;
    if (!draft)
        return new ChatInputField();
    m_restoredMentions = !draft->mentions.isEmpty();
    return new ChatInputField(ChatInputField::Initial{draft->text, draft->mentions, draft->cursorOffset});
}

// Called for each change the input reports. Without a drafts store nothing is kept and the input
// works as usual.
void KeptInput::changed(const QString &text, const QList<MentionData> &mentions, qsizetype cursorOffset)
{
    if (!m_context.drafts)
        return;
    // The input empties itself on a send: the question stays kept until the service has it.
    if (m_sending && text.isEmpty())
        return;
    m_context.drafts->keepChat(m_name, {text, mentions, cursorOffset});
}

// Must run before the question event is added: onState ignores states while m_sending is empty, so
// an answer that came at once would otherwise go unnoticed and the draft would stay.
void KeptInput::sent(const QString &message) { m_sending = message; }

// Settles a pending send by comparing question texts. An error that carries this question ends the
// wait and leaves the draft, an updated state that accepts it ends the wait and rewrites the
// draft, and any other state leaves the send pending.
void KeptInput::onState(const ChatInputField &input)
{
    if (!m_sending)
        return;
    const auto &state = m_context.conversations->state();
    if (const auto *error = std::get_if<ConversationErrorState>(&state)) {
        // Handed back to its input, which reports it as typed again.
        if (error->unsentQuestion == m_sending)
            m_sending.reset();
        return;
    }
    const auto *loaded = std::get_if<ConversationUpdatedState>(&state);
    // Both inputs hear the same conversation states. Matching the text keeps one from settling on
    // a question that the other one sent, unless both texts are the same.
    if (!loaded || loaded->acceptedQuestion != m_sending)
        return;
    m_sending.reset();
    // The service has the question: what is kept is what the input holds now (typed since, or nothing).
    if (m_context.drafts)
        m_context.drafts->keepChat(m_name, {input.textArea()->toPlainText(), input.placedMentions(),
                                            input.textArea()->textCursor().position()});
}

namespace {
// An input that started from kept mentions selects their files once both the files and the selection are
// there, as typing them did.
void syncRestoredMentions(const ResearchContext &context, KeptInput &kept, const ChatInputField &input)
{
    if (!kept.hasRestoredMentions() ||
        !std::holds_alternative<ConversationUpdatedState>(context.conversations->state()) ||
        !std::holds_alternative<DirectoryLoadedState>(context.directory->state()))
        return;
    // Cleared before the selection is changed, since that change brings a new directory state,
    // which leads back here. The flag makes the restoring happen once, so files the user deselects
    // afterwards are not selected again.
    kept.restoredMentionsSynced();
    research::syncMentionedFiles(context, input.textArea()->toPlainText(), input.placedMentions());
}
} // namespace

TopActionBar::TopActionBar(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_conversations(new QToolButton(this))
    , m_sourceFiles(new QToolButton(this))
{
    setObjectName(u"TopActionBar"_s);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the rounded bar would be invisible.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        u"#TopActionBar { background: %1; border-radius: 8px; }"_s.arg(cssColour(kMyLightTheme.surfaceTint)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    const auto setUp = [](QToolButton *button, QStringView iconName, const QString &tip) {
        button->setIcon(icon(iconName, kMyLightTheme.color(kMyLightTheme.primary)));
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setIconSize({22, 22});
        button->setCursor(Qt::PointingHandCursor);
    };
    setUp(m_conversations, u"forum", u"Conversations"_s);
    setUp(m_sourceFiles, u"folder", u"Source Files"_s);
    row->addWidget(m_conversations);
    row->addWidget(m_sourceFiles);
    // The context is copied into both handlers, because the constructor's reference may be gone by
    // the time of a click.
    connect(m_conversations, &QToolButton::clicked, this,
            [this, context] { UiFuctions::showConversationsBottomSheet(this, context); });
    connect(m_sourceFiles, &QToolButton::clicked, this,
            [this, context] { UiFuctions::showSourceFileBottomSheet(this, context); });
}

// Widgets are created without a parent here and get one when their layout is attached, so each one
// made in the initialiser list has to be added to a layout below.
NewChatPage::NewChatPage(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_kept(std::make_unique<KeptInput>(context, kDraftName))
    , m_title(new QLabel(u"What do you want to know from your files?"_s))
    , m_input(m_kept->makeInput())
    , m_infoRow(new QWidget())
    , m_info(new QLabel(u"To start a new conversation, please select a least one source file"_s))
    , m_gap(new QWidget())
    , m_narrowRow(new QWidget())
    , m_sourceFiles(new QPushButton(u"Source Files"_s))
    , m_check(new IconView(u"check_circle"_s, 20, kMyLightTheme.color(kThemeColours.successBright)))
{
    setObjectName(u"NewChatPage"_s);
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *column = new QWidget();
    column->setMaximumWidth(600);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    setForeground(m_title, kMyLightTheme.color(kMyLightTheme.primary));
    layout->addWidget(m_title);
    layout->addSpacing(20);
    layout->addWidget(m_input);
    auto *infoLayout = new QHBoxLayout(m_infoRow);
    infoLayout->setContentsMargins(20, 10, 20, 0);
    infoLayout->addWidget(new IconView(u"info"_s, 18, kMyLightTheme.color(kMyLightTheme.secondaryText)));
    m_info->setWordWrap(true);
    setForeground(m_info, kMyLightTheme.color(kMyLightTheme.secondaryText));
    infoLayout->addWidget(m_info, 1);
    layout->addWidget(m_infoRow);
    m_gap->setFixedHeight(20);
    layout->addWidget(m_gap);
    auto *narrowLayout = new QHBoxLayout(m_narrowRow);
    narrowLayout->setContentsMargins(20, 6, 20, 0);
    m_sourceFiles->setIcon(icon(u"folder", kMyLightTheme.color(kMyLightTheme.primary)));
    m_sourceFiles->setFlat(true);
    m_sourceFiles->setStyleSheet(u"QPushButton { border: none; background: transparent; color: %1; }"_s.arg(
        cssColour(kMyLightTheme.primary)));
    m_sourceFiles->setCursor(Qt::PointingHandCursor);
    narrowLayout->addWidget(m_sourceFiles);
    narrowLayout->addWidget(m_check);
    narrowLayout->addStretch();
    layout->addWidget(m_narrowRow);
    // At most 600 px wide, centred: the stretches take what the column may not.
    auto *centre = new QHBoxLayout();
    centre->addStretch(1);
    // With 1000 px to share, the column stops at its 600 and each stretch gets about 200. With 500
    // px, the factor of 1000 against 1 gives the column nearly all of it.
    centre->addWidget(column, 1000);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    connect(m_sourceFiles, &QPushButton::clicked, this,
            [this] { UiFuctions::showSourceFileBottomSheet(this, m_context); });
    // No conversation id is passed, and that is what makes this question start a conversation. The
    // selection is read at the moment of sending, so it includes files that mentions added while
    // typing.
    m_input->setOnSend([this](const UserMessage &message) {
        m_context.trackEvent(user_event_names::kResearchMessageSent);
        m_kept->sent(message.message);
        m_context.conversations->add(
            AskQuestionEvent{selectedFiles(*m_context.directory), std::nullopt, message});
    });
    m_input->setOnChanged(
        [this](const QString &text, const QList<MentionData> &mentions, qsizetype cursorOffset) {
            m_kept->changed(text, mentions, cursorOffset);
            research::syncMentionedFiles(m_context, text, mentions);
        });
    // Only directory states are wired to sync here. For conversation states Chatroom calls sync
    // itself when it shows this page, so new mention options arrive that way.
    connect(m_context.directory.get(), &BlocBase::stateChanged, this, &NewChatPage::sync);
    // Needed even while this page is hidden: once its question opens a conversation, Chatroom
    // shows another page, yet the draft kept under this page's name still has to be settled.
    connect(m_context.conversations.get(), &BlocBase::stateChanged, this,
            [this] { m_kept->onState(*m_input); });
    // Also does the first sync, so the rows have their right visibility before the page is shown.
    setNarrow(false);
}

NewChatPage::~NewChatPage() = default;

void NewChatPage::setNarrow(bool narrow)
{
    m_narrow = narrow;
    QFont font = kMyLightTheme.titleLarge();
    // A font sized in points reports a pixel size of -1 and then gets 18. Otherwise the narrow
    // title is 4 px smaller but at least 12: 22 becomes 18, and 14 becomes 12, not 10.
    if (narrow)
        font.setPixelSize(std::max(12, font.pixelSize() > 0 ? font.pixelSize() - 4 : 18));
    m_title->setFont(font);
    sync();
}

// Brings the page in line with the current states and can be repeated at will, as each step sets a
// value outright. With no file selected the info row shows; with one selected on a wide page the
// fixed gap takes its place; on a narrow page the source files row shows as well, with the check
// mark once something is selected.
void NewChatPage::sync()
{
    const bool selected = hasSelectedFiles(*m_context.directory);
    // In any other conversation state the options from the last loaded one stay in place.
    if (const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state()))
        m_input->setMentionOptions(research::mentionOptionsOf(*state));
    m_input->setCanSend(selected);
    // May select files through the directory. The state that follows runs sync again, which then
    // enables sending, so the order after setCanSend does no harm.
    syncRestoredMentions(m_context, *m_kept, *m_input);
    m_infoRow->setVisible(!selected);
    m_gap->setVisible(selected && !m_narrow);
    m_narrowRow->setVisible(m_narrow);
    m_check->setVisible(selected);
}

// Builds both inputs at once and keeps them for the life of the widget. Switching pages only
// changes the stack's index, so text typed in one input survives a visit to the other page.
Chatroom::Chatroom(const ResearchContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_kept(std::make_unique<KeptInput>(context, kDraftName))
    , m_topBar(new TopActionBar(context))
    , m_stack(new QStackedWidget())
    , m_newChat(new NewChatPage(context))
    , m_list(new ChatMessageListView())
    , m_input(m_kept->makeInput())
{
    setObjectName(u"Chatroom"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    auto *barRow = new QHBoxLayout();
    barRow->setContentsMargins(12, 0, 0, 0);
    barRow->addWidget(m_topBar);
    barRow->addStretch();
    layout->addLayout(barRow);
    layout->addWidget(m_stack, 1);

    auto *loading = new QWidget();
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new MyLoadingFadingLine(), 0, Qt::AlignCenter);
    auto *conversation = new QWidget();
    auto *column = new QVBoxLayout(conversation);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(m_list, 1);
    column->addSpacing(10);
    auto *inputColumn = new QWidget();
    inputColumn->setMaximumWidth(ChatMessageListView::kMaxColumnWidth + 40);
    auto *inputLayout = new QVBoxLayout(inputColumn);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    inputLayout->setSpacing(10);
    inputLayout->addWidget(m_input);
    auto *hint = new QWidget();
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(22, 0, 20, 0);
    hintRow->addWidget(new IconView(u"lightbulb"_s, 16, kMyLightTheme.color(kMyLightTheme.secondaryText)));
    auto *hintText = new QLabel(u"Use @ to mention a File"_s);
    setForeground(hintText, kMyLightTheme.color(kMyLightTheme.secondaryText));
    hintRow->addWidget(hintText, 1);
    inputLayout->addWidget(hint);
    auto *centre = new QHBoxLayout();
    centre->addStretch(1);
    centre->addWidget(inputColumn, 1000);
    centre->addStretch(1);
    column->addLayout(centre);
    // The order of these four calls fixes the indexes that sync, syncInput and page() use: 0
    // blank, 1 loading, 2 new chat, 3 conversation. A page inserted between them would shift the
    // ones after it.
    m_stack->addWidget(new QWidget());
    m_stack->addWidget(loading);
    m_stack->addWidget(m_newChat);
    m_stack->addWidget(conversation);

    m_list->setOnLink([this](const QString &href) { openLink(href); });
    m_list->setOnCopy([this](const QString &text) { copyAnswer(text); });
    m_input->setOnSend([this](const UserMessage &message) {
        // The state is looked up on each send, not captured when the handler is set, because the
        // open conversation changes during the widget's life.
        const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
        m_context.trackEvent(user_event_names::kResearchMessageSent);
        m_kept->sent(message.message);
        m_context.conversations->add(AskQuestionEvent{selectedFiles(*m_context.directory),
                                                      state ? state->selectedConversationId : std::nullopt,
                                                      message});
    });
    m_input->setOnStop([this] {
        // Passes the id of the running question as the state has it now, or none when the state is
        // not a loaded one.
        const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
        m_context.trackEvent(user_event_names::kResearchMessageStopped);
        m_context.conversations->add(StopQuestionEvent{state ? state->questionId : std::nullopt});
    });
    m_input->setOnChanged(
        [this](const QString &text, const QList<MentionData> &mentions, qsizetype cursorOffset) {
            m_kept->changed(text, mentions, cursorOffset);
            research::syncMentionedFiles(m_context, text, mentions);
        });
    connect(m_context.conversations.get(), &BlocBase::stateChanged, this, &Chatroom::sync);
    connect(m_context.conversations.get(), &BlocBase::stateChanged, this,
            [this] { m_kept->onState(*m_input); });
    // A changed selection affects the mention order and whether sending is allowed, not which page
    // shows or its rows, so the lighter syncInput is enough.
    connect(m_context.directory.get(), &BlocBase::stateChanged, this, &Chatroom::syncInput);
    setNarrow(false);
    sync();
}

Chatroom::~Chatroom() = default;

// The bar is for the narrow layout alone. The new-chat page is told too, even when hidden, so it
// has the right look when it comes up.
void Chatroom::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_topBar->setVisible(narrow);
    m_newChat->setNarrow(narrow);
}

int Chatroom::page() const { return m_stack->currentIndex(); }

OverlayRoute *Chatroom::sourceSheet() const { return m_sourceSheet; }

// Chooses the page by testing in a fixed order: error, not loaded, loading, no conversation,
// conversation. Loading comes before the conversation id, so a conversation being fetched shows
// the loading line and not its old messages or the new-chat page.
void Chatroom::sync()
{
    const auto &state = m_context.conversations->state();
    if (const auto *error = std::get_if<ConversationErrorState>(&state)) {
        // A question refused before it was sent goes back to the input it was asked from.
        if (error->unsentQuestion && !m_input->giveBack(*error->unsentQuestion))
            m_newChat->input()->giveBack(*error->unsentQuestion);
        if (m_context.handleError)
            m_context.handleError(error->error);
        // Leaves before the stack is touched, so an error keeps the current page and its messages
        // on screen.
        return;
    }
    const auto *loaded = std::get_if<ConversationUpdatedState>(&state);
    if (!loaded) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (loaded->chatroomLoading) {
        m_stack->setCurrentIndex(1);
        return;
    }
    if (!loaded->selectedConversationId) {
        // Synced before it is shown, as the page does not listen to conversation states for its
        // mention options.
        m_newChat->sync();
        m_stack->setCurrentIndex(2);
        return;
    }
    m_stack->setCurrentIndex(3);
    m_list->setRows(research::chatRowsOf(*loaded));
    syncInput();
}

// Updates the conversation's input from both engines. It runs after the rows are set and on every
// directory state, whichever page is showing.
void Chatroom::syncInput()
{
    const auto *state = std::get_if<ConversationUpdatedState>(&m_context.conversations->state());
    if (!state)
        return;
    const auto options = research::mentionOptionsOf(*state);
    QSet<QString> selectedIds;
    for (const auto &file : selectedFiles(*m_context.directory))
        selectedIds << file.id;
    // The mention options whose files are already selected, in the order of the full list. They
    // are given to the input in addition to that list, not taken out of it: with files 1, 2 and 3
    // offered and 2 selected, priority holds 2 and options holds all three.
    QList<MentionOption> priority;
    for (const auto &option : options) {
        if (selectedIds.contains(option.data.value(u"file_id"_s).toString()))
            priority << option;
    }
    m_input->setPriorityOptions(priority);
    m_input->setMentionOptions(options);
    m_input->setAnswering(state->isAnswering);
    // Three conditions must hold together: no answer running, no conversation loading, and at
    // least one file selected, by hand or by mention.
    m_input->setCanSend(!state->isAnswering && !state->chatroomLoading && !selectedIds.isEmpty());
    syncRestoredMentions(m_context, *m_kept, *m_input);
    if (m_stack->currentIndex() == 2)
        m_newChat->sync();
}

// Splits links in two: those parseCitationLink recognises open a file in the viewer, all others go
// to openServiceTextLink. Without a configured viewer address the parser's own default applies.
void Chatroom::openLink(const QString &href)
{
    const LinkTarget target = m_context.viewerBaseUrl.isEmpty()
                                  ? parseCitationLink(href)
                                  : parseCitationLink(href, m_context.viewerBaseUrl);
    if (target.kind != LinkTarget::Kind::External) {
        // A page that is not a whole number opens the file at its first page.
        bool ok = false;
        const double page = target.page.toDouble(&ok);
        // "12" gives page 12, while an empty text, "abc", "0" and "inf" give 1. The upper limit
        // keeps the number well inside the range of int, to which the sheet converts the state's
        // page.
        const qint64 number = ok && std::isfinite(page) && page >= 1 && page < 1e9 ? qint64(page) : 1;
        // The file is requested first and the sheet opened after; the sheet follows the engine's
        // states, so it fills in whenever the file arrives.
        m_context.conversations->add(SelectSourceFileEvent{target.fileId, number});
        if (m_narrow)
            showSourceFileBottomSheet();
        return;
    }
    // Any other link is held to the rule of every link in the service's text, as in a section.
    openServiceTextLink(QUrl(href, QUrl::StrictMode));
}

// The clipboard gets the text as simplifySourceLink returns it, not the answer's raw text with its
// citation links.
void Chatroom::copyAnswer(const QString &text)
{
    m_context.trackEvent(user_event_names::kResearchMessageCopied);
    QGuiApplication::clipboard()->setText(StringFunctions::simplifySourceLink(text, m_context.viewerBaseUrl));
    showSnackBar(this, u"The message is copied to clipboard"_s);
}

// Shows the engine's current source file in a sheet that keeps following the engine until it is
// closed. It takes the overlay of its own window, or else the primary one, and does nothing when
// there is neither.
void Chatroom::showSourceFileBottomSheet()
{
    auto *host = OverlayHost::of(this);
    if (!host)
        host = OverlayHost::primary();
    if (!host)
        return;
    auto *frame = new QWidget();
    frame->setObjectName(u"sourceViewerSheet"_s);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(u"#sourceViewerSheet { background: white; border-top-left-radius: 12px; "
                         u"border-top-right-radius: 12px; }"_s);
    // Measured once at opening; later window resizes do not change the sheet. A window 800 high
    // gives a sheet of 740 and pages of 660, while one of 220 falls back to the minimums, 200 and
    // 100.
    const int screen = host->window()->height();
    frame->setFixedHeight(std::max(200, screen - 60));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 12, 0, 0);
    auto *viewer = new SourceFileViewer();
    layout->addWidget(viewer);
    // The close handler is needed before the route exists. Both share this holder, which is empty
    // until the last line of the method fills it; the QPointer inside turns null when the route is
    // destroyed, and a late close then does nothing.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    viewer->setOnClose([route] {
        // The engine keeps the file open: widening the window shows it beside the chat.
        if (*route)
            (*route)->pop();
    });
    const auto sync = [viewer, bloc = m_context.conversations, screen] {
        const auto *state = std::get_if<ConversationUpdatedState>(&bloc->state());
        viewer->setVisible(state != nullptr);
        if (!state)
            return;
        // Height and page are handed over before the file, so the viewer already has them when
        // setFile runs.
        viewer->setPageHeight(std::max(100, screen - 140));
        viewer->setInitialPage(state->sourcePage ? std::optional<int>(int(*state->sourcePage))
                                                 : std::nullopt);
        viewer->setFile(state->sourceFile);
        viewer->setLoading(state->loadingSourceFile);
    };
    // The frame is the context object, so the connection ends with the sheet and the captured
    // viewer, a child of the frame, is not used after it is deleted.
    connect(m_context.conversations.get(), &BlocBase::stateChanged, frame, sync);
    // Fills the viewer from the present state; waiting for the next state change could leave the
    // sheet empty if the file is already loaded.
    sync();
    m_sourceSheet = host->showBottomSheet(frame, OverlayOptions{.scrollControlled = true});
    *route = m_sourceSheet;
}

} // namespace vesparo
