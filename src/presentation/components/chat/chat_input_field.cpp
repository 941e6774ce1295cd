#include "presentation/components/chat/chat_input_field.h"

#include "presentation/components/chat/chat_input_rules.h"
#include "presentation/components/icon_button.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
constexpr int kButtonSize = 34;
constexpr int kMaxLines = 6;
// Questions whose refusal may still come back; more than one is out only when the owner queues them.
constexpr qsizetype kKeptSent = 8;

} // namespace

ChatInputField::ChatInputField()
    : ChatInputField(Initial{}, nullptr)
{}

ChatInputField::ChatInputField(Initial initial, QWidget *parent)
    : QFrame(parent)
    , m_text(new QPlainTextEdit(this))
    , m_submit(makeIconButton({.iconSize = 20,
                               .tooltip = u"Submit"_s,
                               .objectName = u"submitButton"_s,
                               .fixedSize = {kButtonSize, kButtonSize}},
                              this))
    , m_stop(makeIconButton({.iconSize = 20,
                             .tooltip = u"Stop"_s,
                             .objectName = u"stopButton"_s,
                             .fixedSize = {kButtonSize, kButtonSize}},
                            this))
    , m_initial(std::move(initial))
{
    setObjectName(u"ChatInputField"_s);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 0, 20, 0);
    auto *box = new QFrame(this);
    box->setObjectName(u"chatInputBox"_s);
    box->setStyleSheet(
        u"#chatInputBox { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
            cssColour(kMyLightTheme.disabledGrey)));
    outer->addWidget(box);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(4);
    m_text->setParent(box);
    m_text->setObjectName(u"chatTextArea"_s);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setStyleSheet(u"QPlainTextEdit { background: transparent; border: none; }"_s);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setFont(kMyLightTheme.bodyMedium());
    m_text->setPlaceholderText(u"Type your message..."_s);
    // A screen reader names a field by its name or its label, never by its hint.
    m_text->setAccessibleName(u"Message"_s);
    m_text->setTabChangesFocus(true);
    m_text->document()->setDocumentMargin(4);
    row->addWidget(m_text, 1, Qt::AlignBottom);
    m_submit->setParent(box);
    m_stop->setParent(box);
    m_submit->setIcon(icon(u"send", kMyLightTheme.color(kMyLightTheme.primary)));
    m_stop->setIcon(icon(u"stop_circle", kMyLightTheme.color(kMyLightTheme.primary)));
    row->addWidget(m_submit, 0, Qt::AlignBottom);
    row->addWidget(m_stop, 0, Qt::AlignBottom);
    m_stop->hide();
    m_stop->setEnabled(false);

    connect(m_submit, &QToolButton::clicked, this, [this] { sendMessage(); });
    connect(m_stop, &QToolButton::clicked, this, [this] {
        if (m_onStop)
            m_onStop();
    });

    // What the owner restores, without a report.
    if (!m_initial.text.isEmpty())
        setTextQuietly(m_initial.text, std::nullopt);
    m_controller.setText(m_text->toPlainText());
    m_reportedText = m_text->toPlainText();
    m_mentions = m_initial.mentions;
    reapplyMentionStyling();
    paintMentions();

    connect(m_text, &QPlainTextEdit::textChanged, this, &ChatInputField::onTextChanged);
    connect(m_text, &QPlainTextEdit::cursorPositionChanged, this, &ChatInputField::onTextChanged);
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    // The height follows the text's layout, which changes after the text did: a paste is laid out when
    // it is first drawn, and all of it again when the area's width changes. Queued: the layout tells it
    // while it draws.
    connect(m_text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ChatInputField::updateHeight, Qt::QueuedConnection);
    updateButtons();
    updateHeight();
}

ChatInputField::~ChatInputField()
{
    if (m_card)
        delete m_card.data();
}

void ChatInputField::setCanSend(bool canSend)
{
    m_canSend = canSend;
    updateButtons();
}

void ChatInputField::setAnswering(bool isAnswering)
{
    m_answering = isAnswering;
    updateButtons();
}

void ChatInputField::setHintText(const QString &hint)
{
    m_text->setPlaceholderText(hint.isEmpty() ? u"Type your message..."_s : hint);
    updateHeight();
}

void ChatInputField::setPriorityOptions(QList<MentionOption> options) { m_priority = std::move(options); }
void ChatInputField::setMentionOptions(QList<MentionOption> options) { m_options = std::move(options); }

void ChatInputField::setOnStop(std::function<void()> action)
{
    m_onStop = std::move(action);
    updateButtons();
}

QListWidget *ChatInputField::suggestionList() const
{
    return m_card && m_card->isVisible() ? m_list : nullptr;
}

bool ChatInputField::enabledSendMessage() const
{
    return m_canSend && !m_text->toPlainText().trimmed().isEmpty();
}

void ChatInputField::updateButtons()
{
    m_submit->setVisible(!m_answering);
    m_stop->setVisible(m_answering);
    m_submit->setEnabled(enabledSendMessage());
    m_stop->setEnabled(bool(m_onStop));
}

int ChatInputField::laidOutLines() const
{
    // The plain-text layout lays a changed block out only when it is drawn or measured (docs/qt-traps.md);
    // until then the block counts one line however long it is, and a paste is drawn after this count was
    // taken. The blocks that decide the height are measured here, which lays them out at the area's width.
    QAbstractTextDocumentLayout *layout = m_text->document()->documentLayout();
    int lines = 0;
    QTextBlock block = m_text->document()->begin();
    for (; block.isValid() && lines <= kMaxLines; block = block.next()) {
        if (!block.isVisible())
            continue;
        layout->blockBoundingRect(block);
        lines += std::max(1, block.lineCount());
    }
    return lines;
}

void ChatInputField::updateHeight()
{
    // Measuring lays blocks out, which tells the layout's size again.
    if (std::exchange(m_sizing, true))
        return;
    // An empty input shows its hint instead, which may wrap too and must not be cut.
    int lines = std::max(1, laidOutLines());
    if (m_text->document()->isEmpty() && !m_text->placeholderText().isEmpty()) {
        const int room = m_text->contentsRect().width() - 2 * int(m_text->document()->documentMargin());
        if (room > 0) {
            const QFontMetrics hint(m_text->font());
            const QRect needed =
                hint.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, m_text->placeholderText());
            lines = std::max(lines, (needed.height() + hint.lineSpacing() - 1) / hint.lineSpacing());
        }
    }
    const int shown = std::clamp(lines, 1, kMaxLines);
    m_text->setVerticalScrollBarPolicy(lines > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(m_text->font());
    const int height = shown * metrics.lineSpacing() + 2 * int(m_text->document()->documentMargin()) +
                       2 * m_text->frameWidth() + 6;
    if (m_text->height() != height)
        m_text->setFixedHeight(height);
    m_sizing = false;
}

void ChatInputField::setTextQuietly(const QString &text, std::optional<qsizetype> cursor)
{
    const bool was = std::exchange(m_paused, true);
    m_text->setPlainText(text);
    if (cursor) {
        auto c = m_text->textCursor();
        c.setPosition(int(std::clamp<qsizetype>(*cursor, 0, text.size())));
        m_text->setTextCursor(c);
    }
    m_paused = was;
}

void ChatInputField::onTextChanged()
{
    if (m_paused)
        return;
    if (m_text->toPlainText() == m_reportedText && m_text->textCursor().position() == m_reportedCursor)
        return;
    m_paused = true;
    // A lone line break or blanks never stay in the input.
    const QString typed = m_text->toPlainText();
    if (!typed.isEmpty() && typed.trimmed().isEmpty())
        m_text->setPlainText(QString());
    m_controller.setText(m_text->toPlainText());
    m_controller.updateMentions();
    syncMentionsWithController();
    reapplyMentionStyling();
    m_paused = false;
    paintMentions();

    const qsizetype cursor = m_text->textCursor().position();
    const auto query = chat_input::mentionQuery(m_controller.text(), cursor);
    if (query) {
        const auto filtered = chat_input::filterOptions(m_priority, m_options, *query);
        if (filtered.size() > 0) {
            m_shownOptions = filtered.priority + filtered.others;
            m_shownPriorityCount = filtered.priority.size();
            showSuggestions();
        } else {
            hideSuggestions();
        }
    } else {
        hideSuggestions();
    }
    report();
    updateButtons();
    updateHeight();
}

void ChatInputField::report() { report(m_controller.text(), m_text->textCursor().position()); }

void ChatInputField::report(const QString &text, qsizetype cursor)
{
    m_reportedText = text;
    m_reportedCursor = cursor;
    if (m_onChanged)
        m_onChanged(text, m_mentions, cursor);
}

void ChatInputField::syncMentionsWithController()
{
    QList<MentionData> placed;
    for (const auto &span : m_controller.mentions()) {
        const auto option = chat_input::optionFor(span.text.mid(1), m_priority, m_options);
        if (option)
            placed << MentionData{span.start, span.end, span.text, option->data, span.color};
    }
    m_mentions = placed;
}

void ChatInputField::reapplyMentionStyling()
{
    for (const auto &mention : std::as_const(m_mentions))
        m_controller.addMentionWithColor(mention.start, mention.end, mention.text);
}

void ChatInputField::paintMentions()
{
    // Extra selections colour the runs without touching the text's own formats, so what is typed after
    // a mention is never blue.
    QList<QTextEdit::ExtraSelection> selections;
    QTextCharFormat format;
    format.setForeground(QColor::fromRgba(kMentionColor));
    format.setFontWeight(QFont::Medium);
    for (const auto &segment : m_controller.buildTextSpan()) {
        if (!segment.mention)
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_text->document());
        selection.cursor.setPosition(int(segment.start));
        selection.cursor.setPosition(int(segment.start + segment.length), QTextCursor::KeepAnchor);
        selection.format = format;
        selections << selection;
    }
    m_text->setExtraSelections(selections);
}

void ChatInputField::showSuggestions()
{
    if (!window() || !isVisible()) {
        hideSuggestions();
        return;
    }
    if (!m_card) {
        m_card = new QFrame(window());
        m_card->setObjectName(u"mentionSuggestions"_s);
        m_card->setStyleSheet(u"#mentionSuggestions { background: white; border-radius: 8px; }"
                              u"QListWidget { border: none; background: transparent; outline: none; }"
                              u"QListWidget::item { padding-left: 8px; }"_s);
        auto *shadow = new QGraphicsDropShadowEffect(m_card);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 3);
        shadow->setColor(QColor(0, 0, 0, 70));
        m_card->setGraphicsEffect(shadow);
        auto *layout = new QVBoxLayout(m_card);
        layout->setContentsMargins(0, 4, 0, 4);
        m_list = new QListWidget(m_card);
        m_list->setObjectName(u"mentionSuggestionList"_s);
        m_list->setIconSize({20, 20});
        m_list->setCursor(Qt::PointingHandCursor);
        m_list->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_list);
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { pickSuggestion(m_list->row(item)); });
    }
    m_list->clear();
    for (qsizetype i = 0; i < m_shownOptions.size(); ++i) {
        const auto &option = m_shownOptions.at(i);
        const bool priority = i < m_shownPriorityCount;
        if (i == m_shownPriorityCount && m_shownPriorityCount > 0) {
            // A 1 px divider between the two groups.
            auto *divider = new QListWidgetItem();
            divider->setFlags(Qt::NoItemFlags);
            divider->setSizeHint({0, 1});
            divider->setBackground(kMyLightTheme.color(kMyLightTheme.lightGrey));
            m_list->addItem(divider);
        }
        auto *item = new QListWidgetItem(
            icon(option.icon, priority ? QColor::fromRgba(kMentionColor)
                                       : kMyLightTheme.color(kMyLightTheme.secondaryText)),
            option.label);
        item->setSizeHint({0, chat_input::kSuggestionRowHeight});
        item->setData(Qt::UserRole, int(i));
        if (i == 0)
            item->setBackground(kMyLightTheme.color(kMyLightTheme.surfaceTint));
        m_list->addItem(item);
    }
    placeSuggestions();
    m_card->show();
    m_card->raise();
}

void ChatInputField::placeSuggestions()
{
    if (!m_card)
        return;
    const auto offset = chat_input::suggestionOffset(m_shownOptions.size());
    const QPoint anchor = m_text->mapTo(window(), QPoint(0, 0));
    const int rows = int(std::min<qsizetype>(m_shownOptions.size(), 5));
    const int height =
        std::min(rows * chat_input::kSuggestionRowHeight + 8, chat_input::kSuggestionListMaxHeight + 8);
    m_card->setGeometry(anchor.x() + offset.x(), anchor.y() + offset.y(), std::max(0, width() - 40), height);
}

void ChatInputField::hideSuggestions()
{
    if (m_card)
        m_card->hide();
}

void ChatInputField::pickSuggestion(int row)
{
    if (!m_list || row < 0 || row >= m_list->count())
        return;
    const QVariant index = m_list->item(row)->data(Qt::UserRole);
    if (!index.isValid())
        return;
    insertMention(m_shownOptions.value(index.toInt()));
}

void ChatInputField::insertMention(const MentionOption &option)
{
    const auto insertion =
        chat_input::insertMention(m_text->toPlainText(), m_text->textCursor().position(), option.label);
    if (!insertion)
        return;
    m_paused = true;
    m_text->setPlainText(insertion->text);
    m_controller.setText(insertion->text);
    m_controller.addMentionWithColor(insertion->start, insertion->end, u"@"_s + option.label);
    m_mentions << MentionData{insertion->start, insertion->end, u"@"_s + option.label, option.data,
                              QColor::fromRgba(kMentionColor)};
    auto cursor = m_text->textCursor();
    cursor.setPosition(int(insertion->cursor));
    m_text->setTextCursor(cursor);
    m_paused = false;
    paintMentions();
    hideSuggestions();
    if (!m_text->hasFocus())
        m_text->setFocus();
    // Taking the focus may move the cursor once this step is over.
    QTimer::singleShot(0, this, [this, at = insertion->cursor] {
        if (m_text->textCursor().position() != at && at <= m_text->toPlainText().size()) {
            auto c = m_text->textCursor();
            c.setPosition(int(at));
            m_text->setTextCursor(c);
        }
    });
    report(insertion->text, insertion->cursor);
    updateButtons();
    updateHeight();
}

bool ChatInputField::sendMessage()
{
    const QString text = m_text->toPlainText();
    if (text.trimmed().isEmpty())
        return false;
    const UserMessage message{chat_input::processedText(text, m_mentions),
                              chat_input::mentionedOptions(m_mentions, m_priority, m_options)};
    // A question the chats refuse as too large comes back to the input at once: it stays where it is
    // instead, since emptying the input and filling it again lays a long text out twice more (seconds for
    // a paste of a hundred kilobytes).
    const bool refused = chat_input::tooLargeToAsk(message.message);
    m_sent.append({message.message, text, m_mentions, refused});
    if (m_sent.size() > kKeptSent)
        m_sent.removeFirst();
    if (m_onSend)
        m_onSend(message);
    if (refused)
        return true;
    m_paused = true;
    m_controller.clear();
    m_mentions.clear();
    m_text->setPlainText(QString());
    m_paused = false;
    paintMentions();
    hideSuggestions();
    report(QString(), 0);
    updateButtons();
    updateHeight();
    return false;
}

bool ChatInputField::giveBack(const QString &message)
{
    const auto found = std::find_if(m_sent.crbegin(), m_sent.crend(),
                                    [&](const Sent &sent) { return sent.message == message; });
    if (found == m_sent.crend())
        return false;
    const Sent sent = *found;
    m_sent.erase(std::next(found).base());
    // It never left: the input holds it, with whatever was typed since.
    if (sent.kept)
        return true;

    QString text = sent.text;
    QList<MentionData> mentions = sent.mentions;
    const QString typed = m_text->toPlainText();
    if (!typed.trimmed().isEmpty()) {
        // Mentions do not move with the text: those typed since are placed again behind the question.
        const qsizetype shift = text.size() + 1;
        text += u'\n' + typed;
        for (MentionData mention : std::as_const(m_mentions)) {
            mention.start += shift;
            mention.end += shift;
            mentions << mention;
        }
    }
    m_paused = true;
    m_text->setPlainText(text);
    m_controller.clear();
    m_controller.setText(text);
    m_mentions = mentions;
    reapplyMentionStyling();
    auto cursor = m_text->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_text->setTextCursor(cursor);
    m_paused = false;
    paintMentions();
    hideSuggestions();
    report(text, cursor.position());
    updateButtons();
    updateHeight();
    return true;
}

bool ChatInputField::eventFilter(QObject *watched, QEvent *event)
{
    // Files dragged from the desktop are not text: the area would type their names and answer the
    // source with its proposed action, which for a file manager may be a move.
    if (watched == m_text->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop)) {
        auto *drag = static_cast<QDropEvent *>(event);
        const QMimeData *mime = drag->mimeData();
        const QList<QUrl> urls = mime && mime->hasUrls() ? mime->urls() : QList<QUrl>();
        if (std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); })) {
            drag->ignore();
            return true;
        }
    }
    // Text and a wrapped hint need more lines as the text area narrows. Measured once the area has laid
    // its text out at the new width, which it does after this filter.
    if (watched == m_text && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent *>(event)->oldSize().width() != m_text->width())
        QMetaObject::invokeMethod(this, &ChatInputField::updateHeight, Qt::QueuedConnection);
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The key still reaches the text area; a line break left in the emptied input is reset. A question
        // kept in the input takes no line break.
        if (chat_input::isSendKey(*key) && enabledSendMessage() && sendMessage())
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ChatInputField::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    QTimer::singleShot(0, this, [this] {
        if (m_initial.cursorOffset && *m_initial.cursorOffset <= m_text->toPlainText().size()) {
            auto cursor = m_text->textCursor();
            cursor.setPosition(int(*m_initial.cursorOffset));
            m_text->setTextCursor(cursor);
        }
        if (m_initial.autofocus)
            m_text->setFocus();
    });
}

void ChatInputField::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_card && m_card->isVisible())
        placeSuggestions();
}

void ChatInputField::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    if (m_card && m_card->isVisible())
        placeSuggestions();
}

} // namespace vesparo
