#pragma once

#include "domain/entities/conversation/conversation.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QListView;
class QStackedWidget;
class QVariantAnimation;

namespace vesparo {

class ConversationBloc;
class HoverToEnlargedIcon;
class IconView;
class MyCircleLoading;
class PopupMenuAnchor;
struct ResearchContext;

// The user's research conversations, in the service's order.
class ConversationListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, SelectedRole };
    using QAbstractListModel::QAbstractListModel;
    void setConversations(const QList<Conversation> &conversations, const std::optional<QString> &selected);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Conversation> m_conversations;
    std::optional<QString> m_selected;
};

// One row: the name on one line (bold and black when open), the menu button at the right.
class ConversationListItem final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 48;
    static QRect menuRect(const QRect &row);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The "Conversations" panel: the left column of the research page, or the content of its narrow sheet.
class ConversationListArea final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // Unbounded (0) in the narrow sheet.
        int width = 0;
        bool isCollapsed = false;
        std::function<void()> onClose = {};
    };
    ConversationListArea(const ResearchContext &context, Options options, QWidget *parent = nullptr);
    ~ConversationListArea() override;

    void setOptions(Options options);
    // The width the panel animates to (0 while shut).
    int targetWidth() const;
    QListView *list() const { return m_list; }
    ConversationListModel *model() const { return m_model; }
    bool isNewChatActive() const;
    HoverToEnlargedIcon *newChatIcon() const { return m_newChat; }
    bool isShowingLoading() const;
    bool isVeiled() const;
    // Opens the row's menu, as its button does.
    void openMenu(int row);
    QWidget *openMenuWidget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void startNewChat();
    void onDeleted(const QString &conversationId);

    std::shared_ptr<ConversationBloc> m_bloc;
    std::function<void()> m_trackNewChat;
    Options m_options;
    QWidget *m_inner;
    HoverToEnlargedIcon *m_newChat;
    IconView *m_newChatInert;
    QStackedWidget *m_stack;
    QListView *m_list;
    ConversationListModel *m_model;
    QWidget *m_veil;
    PopupMenuAnchor *m_menu;
    QVariantAnimation *m_animation;
};

} // namespace vesparo
