/*
 * Shows the list of conversations and turns clicks into select, delete and new-chat events for the
 * conversation engine. Nothing is changed locally: the engine's next state comes back through
 * sync, which refills the model, moves the highlight and shows or hides the loading veil. Rows are
 * painted by a delegate and have no widgets of their own, so an event filter on the list's
 * viewport works out whether a click hit the menu icon or the row. The panel can also slide
 * between its given width and zero, driven by setOptions.
 */
#include "presentation/home/research/conversation_list_area.h"

#include "bloc/conversation/conversation_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "presentation/components/hover_to_enlarged_icon.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/popup_menu_anchor.h"
#include "presentation/home/research/research_context.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace vesparo {

// Chooses the mildest update that fits. An unchanged list emits nothing, one of equal length
// reports all its rows as changed, and one of another length resets the model. With 20 rows, a
// rename or a new selection keeps the scroll position and repaints; a deletion leaves 19 and
// resets.
void ConversationListModel::setConversations(const QList<Conversation> &conversations,
                                             const std::optional<QString> &selected)
{
    if (conversations == m_conversations && selected == m_selected)
        return;
    if (conversations.size() == m_conversations.size()) {
        m_conversations = conversations;
        m_selected = selected;
        // An empty list has no last row to name. This happens when just the selected id changes
        // while there are no conversations.
        if (!m_conversations.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_conversations.size()) - 1));
        return;
    }
    beginResetModel();
    m_conversations = conversations;
    m_selected = selected;
    endResetModel();
}

int ConversationListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_conversations.size());
}

QVariant ConversationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_conversations.size())
        return {};
    const auto &conversation = m_conversations.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return conversation.conversationName;
    case IdRole:
        return conversation.conversationId;
    case SelectedRole:
        // When nothing is selected the optional is empty and compares unequal to every id, so no
        // row is highlighted.
        return m_selected == conversation.conversationId;
    default:
        return {};
    }
}

// The one source for the menu icon's place: paint draws it there, eventFilter tests clicks against
// it and openMenu anchors the popup to it. In a row spanning x 0 to 299 it covers 259 to 288,
// centred vertically.
QRect ConversationListItem::menuRect(const QRect &row)
{
    return {row.right() - 40, row.center().y() - 15, 30, 30};
}

void ConversationListItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The view uses one painter for all rows, so font and pen are put back at the end.
    painter->save();
    const QRect rect = option.rect;
    const bool selected = index.data(ConversationListModel::SelectedRole).toBool();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    // Selection wins over hover, so the open conversation keeps its grey under the pointer.
    painter->fillRect(rect, selected  ? kMyLightTheme.color(kMyLightTheme.lightGrey)
                            : hovered ? kMyLightTheme.color(kMyLightTheme.surfaceTint)
                                      : QColor(Qt::white));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                      kMyLightTheme.color(kMyLightTheme.lightGrey));
    painter->setFont(textFont(selected ? text_styles::kBodyBold : text_styles::kBody));
    painter->setPen(selected ? kMyLightTheme.color(kMyLightTheme.strongText)
                             : kMyLightTheme.color(kMyLightTheme.secondaryText));
    const QRect menu = menuRect(rect);
    // Starts 16 px in and ends 10 px before the menu icon. For a row 300 wide that is 259 - 10 -
    // 16 = 233 px, and a longer name is cut with an ellipsis. The font has to be set before this
    // point, since the cut is measured with the painter's current metrics.
    const QRect text(rect.left() + 16, rect.top(), menu.left() - 10 - rect.left() - 16, rect.height());
    painter->drawText(
        text, Qt::AlignVCenter | Qt::AlignLeft,
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    paintMaterialIcon(*painter, QRectF(menu).adjusted(5, 5, -5, -5), u"more_vert",
                      kMyLightTheme.color(kMyLightTheme.secondaryText));
    painter->restore();
}

QSize ConversationListItem::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The same height for each row is what allows setUniformItemSizes on the list, which then
    // measures one row and not all of them.
    return {200, kRowHeight};
}

ConversationListArea::ConversationListArea(const ResearchContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    , m_bloc(context.conversations)
    , m_inner(new QWidget(this))
    , m_newChat(new HoverToEnlargedIcon(u"add_comment"_s, 24, 28, [this] { startNewChat(); }))
    , m_newChatInert(new IconView(u"add_comment"_s, 24, kMyLightTheme.color(kMyLightTheme.secondaryText)))
    , m_stack(new QStackedWidget())
    , m_list(new QListView())
    , m_model(new ConversationListModel(this))
    , m_veil(new QWidget())
    , m_menu(new PopupMenuAnchor(this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(u"ConversationListArea"_s);
    // Copies the context into the handler, as the constructor's reference does not outlive the
    // call.
    m_trackNewChat = [context] {
        context.trackEvent(user_event_names::kResearchNewConversationButtonClicked);
    };
    m_inner->setObjectName(u"conversationListInner"_s);
    m_inner->setAttribute(Qt::WA_StyledBackground);
    m_inner->setStyleSheet(u"#conversationListInner { background: white; border-right: 1px solid %1; }"_s.arg(
        cssColour(kMyLightTheme.lightGrey)));
    auto *layout = new QVBoxLayout(m_inner);
    // The right margin of 1 px leaves the inner panel's border uncovered by the list.
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);
    auto *header = new QWidget();
    header->setFixedHeight(50);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 12, 0);
    row->addWidget(new IconView(u"forum"_s, 22, kMyLightTheme.color(kMyLightTheme.primary)));
    auto *title = new QLabel(u"Conversations"_s);
    title->setFont(textFont(text_styles::kBodyBold));
    setForeground(title, kMyLightTheme.color(kMyLightTheme.primary));
    row->addWidget(title, 1);
    m_newChat->setToolTip(u"New Conversation"_s);
    m_newChat->setFixedSize(32, 32);
    m_newChatInert->setFixedSize(32, 32);
    // The active and the inert icon have the same size and sync shows one of them at a time, so
    // the header does not move when they swap.
    row->addWidget(m_newChat);
    row->addWidget(m_newChatInert);
    layout->addWidget(header);
    auto *line = new QFrame();
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1;"_s.arg(cssColour(kMyLightTheme.lightGrey)));
    layout->addWidget(line);

    auto *loadingPage = new QWidget();
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new MyCircleLoading(), 0, Qt::AlignCenter);
    auto *listPage = new QWidget();
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_list);
    m_list->setObjectName(u"conversationList"_s);
    m_list->setModel(m_model);
    // A view does not take ownership of its delegate, hence the list as parent.
    m_list->setItemDelegate(new ConversationListItem(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Hover is painted from State_MouseOver; tracking brings move events without a pressed button.
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the list itself would
    // miss the clicks.
    m_list->viewport()->installEventFilter(this);
    // Lies over the list and is in no layout, so sync and resizeEvent have to give it its size. At
    // 179 of 255 the white is about 70 percent opaque and the old list shows through.
    m_veil->setParent(listPage);
    m_veil->setStyleSheet(u"background: rgba(255, 255, 255, 179);"_s);
    m_veil->hide();
    m_stack->addWidget(loadingPage);
    m_stack->addWidget(listPage);
    layout->addWidget(m_stack, 1);

    m_animation->setDuration(300);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // A slide may still be running when new options take the fixed width away; without this
        // test its next step would fix the width again.
        if (m_options.width > 0)
            setFixedWidth(value.toInt());
    });
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &ConversationListArea::sync);
    setOptions(std::move(options));
    sync();
}

ConversationListArea::~ConversationListArea() = default;

int ConversationListArea::targetWidth() const { return m_options.isCollapsed ? 0 : m_options.width; }

// With no positive width the panel takes whatever room its parent gives. Otherwise it jumps to the
// target when hidden or first set up, slides when the target has changed, and leaves a running
// slide to the same target alone. The content is hidden at once on a collapse, so just the empty
// panel slides shut.
void ConversationListArea::setOptions(Options options)
{
    // Both values describe the old options and have to be read before these are overwritten.
    const int before = targetWidth();
    const bool first = !m_options.onClose && m_options.width == 0 && !m_options.isCollapsed;
    m_options = std::move(options);
    m_inner->setVisible(!m_options.isCollapsed);
    if (m_options.width <= 0) {
        // Lifts both limits that an earlier setFixedWidth left behind.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    const int target = targetWidth();
    if (first || !isVisible()) {
        m_animation->stop();
        setFixedWidth(target);
    } else if (target != before) {
        m_animation->stop();
        // Starts from the present width, not the old target. If a panel of 280 is reopened while
        // its collapse has reached 140, it grows from 140 and does not jump.
        m_animation->setStartValue(width());
        m_animation->setEndValue(target);
        m_animation->start();
    } else if (m_animation->state() != QAbstractAnimation::Running) {
        setFixedWidth(target);
    }
}

// True while a conversation is open. With none open the new-chat page is already showing, so the
// button has nothing to do.
bool ConversationListArea::isNewChatActive() const
{
    const auto *state = std::get_if<ConversationUpdatedState>(&m_bloc->state());
    return state && state->selectedConversationId.has_value();
}

bool ConversationListArea::isShowingLoading() const { return m_stack->currentIndex() == 0; }
bool ConversationListArea::isVeiled() const { return !m_veil->isHidden(); }

void ConversationListArea::sync()
{
    const auto *state = std::get_if<ConversationUpdatedState>(&m_bloc->state());
    const bool active = isNewChatActive();
    m_newChat->setVisible(active);
    m_newChatInert->setVisible(!active);
    if (!state) {
        // An error state is followed at once by the loaded one: keep showing the list meanwhile.
        if (!std::holds_alternative<ConversationErrorState>(m_bloc->state()))
            m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    m_model->setConversations(state->conversations, state->selectedConversationId);
    // The list page may have been resized since the last layout pass, so the veil is fitted again
    // before it is shown, then raised above the list, its sibling.
    m_veil->setGeometry(m_veil->parentWidget()->rect());
    m_veil->setVisible(state->conversationListLoading);
    m_veil->raise();
}

void ConversationListArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int innerWidth =
        m_options.width > 0 ? std::max(width(), std::min(m_options.width, width())) : width();
    // The inner panel is in no layout of this widget; each width step of the slide reaches it
    // through here.
    m_inner->setGeometry(0, 0, m_options.width > 0 ? std::max(innerWidth, 0) : width(), height());
    m_veil->setGeometry(m_veil->parentWidget()->rect());
}

void ConversationListArea::startNewChat()
{
    if (!isNewChatActive())
        return;
    m_trackNewChat();
    m_bloc->add(SelectConversationEvent{std::nullopt});
    // Called last, after the event is added, and nothing of this object is used afterwards.
    if (m_options.onClose)
        m_options.onClose();
}

void ConversationListArea::openMenu(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return;
    // The handler keeps the id and not the row, because the list may change while the menu is open
    // and the row could then belong to another conversation.
    const QString id = index.data(ConversationListModel::IdRole).toString();
    const QRect rect = ConversationListItem::menuRect(m_list->visualRect(index));
    SafePopupMenuButton::Config config;
    config.itemBuilder = [] {
        return QList<PopupMenuEntry>{
            PopupMenuItem{.value = u"delete"_s,
                          .text = u"Delete"_s,
                          .iconName = u"delete"_s,
                          .iconColor = kMyLightTheme.color(kMyLightTheme.secondaryText)}};
    };
    config.onSelected = [this, id](const QVariant &value) {
        if (value.toString() == u"delete"_s)
            onDeleted(id);
    };
    // visualRect gives viewport coordinates, so the viewport has to be the widget the menu is
    // anchored to.
    m_menu->open(m_list->viewport(), rect, std::move(config));
}

QWidget *ConversationListArea::openMenuWidget() const { return m_menu->isOpen() ? m_menu->menu() : nullptr; }

// Asks first and deletes on a yes. The question outlives this call, so the coroutine gets all it
// needs as parameters, which are copied into its frame; captures would live in the temporary
// lambda and be gone after the first wait. It holds the engine by shared pointer, so a yes still
// takes effect if this widget has been destroyed meanwhile.
void ConversationListArea::onDeleted(const QString &conversationId)
{
    QPointer<ConversationListArea> self(this);
    auto bloc = m_bloc;
    [](QPointer<ConversationListArea> guard, std::shared_ptr<ConversationBloc> target,
       QString id) -> QCoro::Task<> {
        const bool yes = co_await confirm(guard, u"Are you sure you want to delete this conversation?"_s);
        if (yes)
            target->add(DeleteConversationEvent{id});
    }(self, bloc, conversationId);
}

// Acts on a left release over a row: inside menuRect it opens the menu, elsewhere it selects the
// conversation and then calls onClose if there is one. Opening the menu does not call onClose, so
// the list stays up for it.
bool ConversationListArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            if (ConversationListItem::menuRect(m_list->visualRect(index))
                    .contains(mouse->position().toPoint())) {
                openMenu(index.row());
            } else {
                m_bloc->add(SelectConversationEvent{index.data(ConversationListModel::IdRole).toString()});
                if (m_options.onClose)
                    m_options.onClose();
            }
            // Consumes the release, so the list view does not handle it too. Other buttons and
            // clicks below the last row pass through untouched.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
