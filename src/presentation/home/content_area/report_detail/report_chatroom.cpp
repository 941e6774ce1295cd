#include "presentation/home/content_area/report_detail/report_chatroom.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/string_functions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

namespace {

QToolButton *headerButton(const QString &name, const QString &iconName, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon(iconName, kMyLightTheme.color(kMyLightTheme.primary)));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

int ReportChatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReportChatModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (row.kind) {
        case RowKind::Question:
            return QString(u"You: "_s + row.text);
        case RowKind::Answer:
            return StringFunctions::simplifySourceLink(row.text);
        case RowKind::Progress:
            return row.text;
        case RowKind::Replying:
            return u"..."_s;
        }
        return {};
    case Qt::TextAlignmentRole:
        return row.kind == RowKind::Question ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ForegroundRole:
        return row.kind == RowKind::Progress || row.kind == RowKind::Replying
                   ? QVariant(kMyLightTheme.color(kMyLightTheme.secondaryText))
                   : QVariant();
    case KindRole:
        return int(row.kind);
    case FinalRole:
        return row.isFinal;
    default:
        return {};
    }
}

void ReportChatModel::setConversation(QList<ChatMessagePtr> messages, ChatMessagePtr progress, bool answering)
{
    QList<Row> rows;
    for (const auto &message : messages) {
        if (!message)
            continue;
        if (message->kind() == ChatMessage::Kind::Question)
            rows.append({RowKind::Question, message->message});
        else if (message->kind() == ChatMessage::Kind::Answer)
            rows.append(
                {RowKind::Answer, message->message, static_cast<const AnswerMessage &>(*message).isFinal});
    }
    if (progress)
        rows.append({RowKind::Progress, progress->message});
    if (answering)
        rows.append({RowKind::Replying, QString()});
    // Rows only grow while an answer streams; a new conversation replaces them.
    const bool sameStart = rows.size() >= m_rows.size();
    if (!sameStart || m_rows.isEmpty()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    const int oldCount = int(m_rows.size());
    const QList<Row> tail = rows.mid(oldCount);
    for (int i = 0; i < oldCount; ++i) {
        const Row &next = rows.at(i);
        Row &current = m_rows[i];
        if (current.kind != next.kind || current.text != next.text || current.isFinal != next.isFinal) {
            current = next;
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
    if (!tail.isEmpty()) {
        beginInsertRows({}, oldCount, oldCount + int(tail.size()) - 1);
        m_rows.append(tail);
        endInsertRows();
    }
}

std::optional<QString> ReportChatModel::finalAnswerAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).kind != RowKind::Answer || !m_rows.at(row).isFinal)
        return std::nullopt;
    return m_rows.at(row).text;
}

ReportChatroom::ReportChatroom(std::shared_ptr<ReportDetailBloc> bloc, Callbacks callbacks,
                               std::optional<Input> initial, QWidget *parent)
    : QWidget(parent)
    , m_bloc(std::move(bloc))
    , m_callbacks(std::move(callbacks))
    , m_newChat(headerButton(u"newChatButton"_s, u"edit"_s, u"New Chat"_s, this))
    , m_dockBack(headerButton(u"dockBackButton"_s, u"fullscreen_exit"_s, u"Dock Back"_s, this))
    , m_popOut(headerButton(u"popOutButton"_s, u"open_in_new"_s, u"Pop Out"_s, this))
    , m_exit(headerButton(u"exitButton"_s, u"close"_s, u"Exit"_s, this))
    , m_body(new QStackedWidget(this))
    , m_list(new QListView(this))
    , m_model(new ReportChatModel(this))
    , m_connecting(new MyLoadingFadingLine(std::chrono::milliseconds(500), this))
    , m_input(new QPlainTextEdit(this))
    , m_send(headerButton(u"sendButton"_s, u"send"_s, u"Send"_s, this))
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
    m_dockBack->setVisible(bool(m_callbacks.onDockBack));
    m_popOut->setVisible(bool(m_callbacks.onPopOut));
    column->addWidget(header);
    auto *rule = new QFrame(this);
    rule->setProperty("variant", u"divider"_s);
    column->addWidget(rule);

    auto *loadingPage = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new MyLoadingFadingLine(std::chrono::milliseconds(500), loadingPage), 0,
                             Qt::AlignTop | Qt::AlignHCenter);
    m_body->addWidget(loadingPage);
    auto *listPage = new QWidget(m_body);
    auto *listLayout = new QVBoxLayout(listPage);
    const int side = m_callbacks.onDockBack && window() && window()->width() > 934 ? 32 : 20;
    listLayout->setContentsMargins(side, 10, side, 10);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_connecting);
    m_connecting->hide();
    m_list->setObjectName(u"reportChatMessages"_s);
    m_list->setModel(m_model);
    m_list->setWordWrap(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setUniformItemSizes(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSpacing(6);
    listLayout->addWidget(m_list, 1);
    m_body->addWidget(listPage);
    column->addWidget(m_body, 1);

    // The answer actions act on the chosen answer.
    auto *actions = new QWidget(this);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(20, 0, 20, 0);
    auto *copy = headerButton(u"copyAnswerButton"_s, u"content_copy"_s, u"Copy"_s, actions);
    auto *toSection =
        headerButton(u"addToNewSectionButton"_s, u"playlist_add"_s, u"Add To New Section"_s, actions);
    actionRow->addStretch(1);
    actionRow->addWidget(copy);
    actionRow->addWidget(toSection);
    column->addWidget(actions);

    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(12, 10, 12, 10);
    m_input->setObjectName(u"reportChatInput"_s);
    m_input->setPlaceholderText(u"Ask questions about your report"_s);
    m_input->setFixedHeight(64);
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(m_send);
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

    const Input start = initial ? *initial : [this] {
        const auto *s = loaded();
        return s ? Input{s->chatInputText, s->chatInputMentions, s->chatInputOffset} : Input{};
    }();
    m_input->setPlainText(start.text);
    QTextCursor cursor = m_input->textCursor();
    cursor.setPosition(std::clamp(start.cursorOffset, 0, int(start.text.size())));
    m_input->setTextCursor(cursor);
    m_mentions = start.mentions;
    m_savedMentionCount = int(start.mentions.size());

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
    connect(m_send, &QToolButton::clicked, this, [this] {
        const auto *s = loaded();
        if (s && s->isAnswering)
            stop();
        else
            send();
    });
    connect(copy, &QToolButton::clicked, this, [this] { copyAnswer(m_list->currentIndex().row()); });
    connect(toSection, &QToolButton::clicked, this,
            [this] { addAnswerToNewSection(m_list->currentIndex().row()); });
    connect(m_input, &QPlainTextEdit::textChanged, this, &ReportChatroom::onTextChanged);
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &ReportChatroom::onState);
    onState();
}

ReportChatroom::~ReportChatroom() = default;

const ReportDetailLoadedState *ReportChatroom::loaded() const
{
    return std::get_if<ReportDetailLoadedState>(&m_bloc->state());
}

QList<MentionOption> ReportChatroom::mentionOptions(const ReportDetailLoadedState &state)
{
    QList<MentionOption> options;
    for (const auto &section : state.markdownSections)
        options.append({section.header, QJsonObject{{u"section"_s, section.header}}});
    for (const auto &[folder, files] : state.mentionFiles) {
        for (const auto &file : files)
            options.append({folder + u"/"_s + file.name, QJsonObject{{u"file_id"_s, file.id}}});
    }
    return options;
}

ReportChatroom::Input ReportChatroom::currentInput() const
{
    return {m_input->toPlainText(), m_mentions, m_input->textCursor().position()};
}

void ReportChatroom::saveInput()
{
    const Input input = currentInput();
    m_bloc->add(SaveChatInputStateEvent{input.text, input.mentions, input.cursorOffset});
}

bool ReportChatroom::isShowingLoading() const { return m_body->currentIndex() == 0; }

void ReportChatroom::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_callbacks.onDockBack && !m_focused) {
        m_focused = true;
        m_input->setFocus();
    }
}

void ReportChatroom::onState()
{
    const auto *s = loaded();
    if (!s) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    m_options = mentionOptions(*s);
    m_newChat->setEnabled(!s->messages.isEmpty());
    m_body->setCurrentIndex(s->isLoading ? 0 : 1);
    m_connecting->setVisible(s->connecting);
    const bool atBottom = m_list->verticalScrollBar() == nullptr ||
                          m_list->verticalScrollBar()->value() >= m_list->verticalScrollBar()->maximum() - 4;
    m_model->setConversation(s->messages, s->researchMessage, s->isAnswering);
    if (atBottom)
        m_list->scrollToBottom();
    m_input->setReadOnly(s->isAnswering || s->isLoading);
    m_input->setEnabled(!s->isAnswering && !s->isLoading);
    m_send->setIcon(
        icon(s->isAnswering ? u"stop_circle"_s : u"send"_s, kMyLightTheme.color(kMyLightTheme.primary)));
    m_send->setToolTip(s->isAnswering ? u"Stop"_s : u"Send"_s);
    m_send->setEnabled(s->isAnswering || !s->isLoading);
}

void ReportChatroom::onTextChanged()
{
    // The holder keeps the input only when its mentions change; the rest is saved when the panel goes.
    if (m_mentions.size() == m_savedMentionCount)
        return;
    m_savedMentionCount = int(m_mentions.size());
    if (m_callbacks.onMentionsChanged)
        m_callbacks.onMentionsChanged();
    saveInput();
}

void ReportChatroom::send()
{
    const auto *s = loaded();
    const QString text = m_input->toPlainText();
    if (!s || s->isAnswering || s->isLoading || text.trimmed().isEmpty())
        return;
    if (m_callbacks.onMessageSent)
        m_callbacks.onMessageSent();
    m_bloc->add(AskQuestionEvent{text});
    m_input->clear();
    m_mentions.clear();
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
    QPointer<ReportChatroom> self(this);
    const bool yes = co_await confirm(this, u"Do you want to clear the conversation and start a new chat?"_s);
    if (!self || !yes)
        co_return;
    if (m_callbacks.onNewChat)
        m_callbacks.onNewChat();
    m_bloc->add(RestartConversationEvent{});
}

void ReportChatroom::copyAnswer(int row)
{
    const auto answer = m_model->finalAnswerAt(row);
    if (!answer)
        return;
    if (m_callbacks.onCopied)
        m_callbacks.onCopied();
    QGuiApplication::clipboard()->setText(StringFunctions::simplifySourceLink(*answer));
    if (auto *host = OverlayHost::of(this))
        host->showSnackBar(u"The message is copied to clipboard"_s);
}

void ReportChatroom::addAnswerToNewSection(int row)
{
    const auto answer = m_model->finalAnswerAt(row);
    const auto *s = loaded();
    auto *host = OverlayHost::of(this);
    if (!answer || !s || !host || m_sectionWindow)
        return;
    if (m_callbacks.onMessageToNewSection)
        m_callbacks.onMessageToNewSection();
    QSet<QString> headers;
    for (const auto &section : s->markdownSections)
        headers.insert(section.header);
    // The section keeps the answer's citations in full.
    auto bloc = m_bloc;
    const QString content = *answer;
    auto *window = new AddMarkdownSectionWindow(headers, [bloc, content](const QString &header) {
        bloc->add(AddMarkdownSectionEvent{header, content});
    });
    window->setObjectName(u"chatAddSectionWindow"_s);
    m_sectionWindow = window;
    host->showDialog(window);
}

} // namespace vesparo
