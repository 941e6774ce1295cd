/*
 * Builds the dialog that picks people from an organization and sends them a group invitation, and
 * draws its tickable rows. Data comes in through onState(), which reads the user settings state,
 * settles a pending invitation and picks a first organization, then hands over to refresh(). The
 * user's actions change only the choice, the ticks or the pending invitation and then call
 * refresh() too, so the widgets are redrawn from those members in one place. Ticks are kept as
 * e-mail addresses, not row numbers, and so outlast a rebuild of the list.
 */
#include "presentation/home/groups/import_organization_window.h"

#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/components/drop_down_arrow.h"
#include "presentation/components/member_item.h"
#include "presentation/components/member_item_delegate.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/organizations/member_list_model.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The box starts 12 px into the card and is 18 px wide, so it ends at 30 and leaves a 10 px gap
// before the member row at 40.
constexpr int kCheckWidth = 40;

// A candidate row: a tick box in front of the member row, the whole row one card that lifts under the
// pointer and toggles on a click.
class CandidateDelegate final : public QStyledItemDelegate {
public:
    explicit CandidateDelegate(std::function<void(int)> onToggle, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_member(new MemberItemDelegate(this))
        , m_onToggle(std::move(onToggle))
    {}

    // No width of its own: the viewport gives each row its width, where a kept hint of the offered width
    // would hold rows laid out wide in a window narrowed later.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The extra 8 px are the 4 px that paint() takes off above and below the card, so the card
        // itself keeps the full member row height and neighbouring cards stand 8 px apart.
        return {0, MemberItem::kHeight + 8};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto &t = kMyLightTheme;
        const QRect card = option.rect.adjusted(2, 4, -2, -4);
        const bool hovered = option.state & QStyle::State_MouseOver;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
        // antialiasing would smear it over two pixels.
        path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter->fillPath(path, hovered ? t.color(t.surfaceTint) : QColor(Qt::white));
        painter->setPen(t.color(t.lightGrey));
        painter->drawPath(path);
        painter->restore();

        QStyleOptionButton box;
        box.rect = QRect(card.left() + 12, card.center().y() - 9, 18, 18);
        box.state =
            QStyle::State_Enabled |
            (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        // An option may come without a widget; the application's style then draws the box.
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_CheckBox, &box, painter, widget);

        QStyleOptionViewItem inner(option);
        inner.rect = card.adjusted(kCheckWidth, 0, 0, 0);
        // The card already shows the hover, so the member row is painted without that state.
        inner.state &= ~QStyle::State_MouseOver;
        m_member->paint(painter, inner, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Acts on the release, and only for the left button inside the row. The row number is also
        // the index in m_candidates, because refresh() fills the model in that order. The callback
        // refills the model, so the index must not be used after it.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
                m_onToggle(index.row());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    MemberItemDelegate *m_member;
    std::function<void(int)> m_onToggle;
};

// "Select All": the whole row takes the tap, not only the box and its text.
class RowCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

QPushButton *bottomButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumSize(110, 38);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The stacks are declared before the pages that take them as parent, and members are initialised
// in that order, so keep it in the header. The chooser, the tick box and the buttons start without
// a parent and get one below, once the content widget exists.
ImportOrganizationWindow::ImportOrganizationWindow(QString groupId, QStringList memberEmails,
                                                   TeamScreenContext context, QWidget *parent)
    : QFrame(parent)
    , m_groupId(std::move(groupId))
    , m_memberEmails(std::move(memberEmails))
    , m_context(std::move(context))
    , m_stack(new QStackedWidget(this))
    , m_loading(new MyCircleLoading(m_stack))
    , m_chooser(new QComboBox)
    , m_selectAll(new RowCheckBox(u"Select All"_s))
    , m_listStack(new QStackedWidget)
    , m_list(new QListView(m_listStack))
    , m_model(new MemberListModel(this))
    , m_noMembers(new QLabel(u"No members found"_s, m_listStack))
    , m_blank(new QWidget(m_listStack))
    , m_cancel(bottomButton(u"Cancel"_s, nullptr))
    , m_invite(bottomButton(u"Invite (0)"_s, nullptr))
{
    setObjectName(u"ImportOrganizationWindow"_s);
    setProperty("variant", u"dialog"_s);
    // Labels and stacked widgets are QFrames as well; selecting by object name keeps the rounded
    // corners off them.
    setStyleSheet(u"QFrame#ImportOrganizationWindow { border-radius: 16px; }"_s);
    setMaximumSize(kSize);
    const auto &t = kMyLightTheme;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);

    auto *content = new QWidget(m_stack);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto *chooserRow = new QHBoxLayout;
    chooserRow->setSpacing(10);
    auto *orgIcon = new QLabel(content);
    orgIcon->setPixmap(icon(u"business", t.color(t.primary)).pixmap(24, 24));
    chooserRow->addWidget(orgIcon);
    m_chooser->setParent(content);
    m_chooser->setObjectName(u"ImportOrganizationChooser"_s);
    m_chooser->setProperty("variant", u"field"_s);
    addDropDownArrow(m_chooser);
    m_chooser->setFixedHeight(40);
    m_chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chooserRow->addWidget(m_chooser, 1);
    column->addLayout(chooserRow);

    m_selectAll->setParent(content);
    m_selectAll->setObjectName(u"SelectAll"_s);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_selectAll);

    m_list->setObjectName(u"CandidateList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CandidateDelegate([this](int row) { toggleCandidate(row); }, m_list));
    // Holds because the delegate gives the same size for every row; rows of differing height would
    // be laid out wrongly.
    m_list->setUniformItemSizes(true);
    // The view's own selection is not used: what is ticked lives in m_selected and reaches the
    // rows through the model.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view follow the pointer with no button held, which the hover look in
    // CandidateDelegate::paint() depends on.
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_noMembers->setAlignment(Qt::AlignCenter);
    m_noMembers->setProperty("variant", u"secondary"_s);
    m_listStack->setParent(content);
    m_listStack->addWidget(m_blank);
    m_listStack->addWidget(m_noMembers);
    m_listStack->addWidget(m_list);
    column->addWidget(m_listStack, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_cancel->setParent(content);
    m_cancel->setObjectName(u"ImportCancelButton"_s);
    m_cancel->setProperty("variant", u"outlined"_s);
    buttons->addWidget(m_cancel);
    m_invite->setParent(content);
    m_invite->setObjectName(u"ImportInviteButton"_s);
    buttons->addWidget(m_invite);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The order counts: refresh() shows the content by its index, 1.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(content);

    // Both activated and clicked come from the user's action and not from setCurrentIndex() or
    // setChecked(), so refresh() can set these controls without setting off their handlers again.
    connect(m_chooser, &QComboBox::activated, this, &ImportOrganizationWindow::chooseOrganization);
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { toggleSelectAll(); });
    connect(m_cancel, &QPushButton::clicked, this, &ImportOrganizationWindow::close);
    connect(m_invite, &QPushButton::clicked, this, &ImportOrganizationWindow::invite);
    connect(m_context.userSettings.get(), &BlocBase::stateChanged, this, &ImportOrganizationWindow::onState);
    // The signal reports only later changes, so the state that is already there is taken in by
    // hand.
    onState();
}

ImportOrganizationWindow::~ImportOrganizationWindow() = default;

bool ImportOrganizationWindow::isLoading() const { return m_stack->currentWidget() == m_loading; }

void ImportOrganizationWindow::onState()
{
    const auto *state = std::get_if<UserSettingsUpdatedState>(&m_context.userSettings->state());
    if (!state) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    // A success counts only while this window waits for an answer. The pending invitation is
    // dropped before closing, so a further state arriving meanwhile does not close the window a
    // second time.
    if (m_sent && state->inviteToGroupSuccess) {
        m_sent.reset();
        close();
        return;
    }
    // Only the failure of this very invitation frees the button again; an error from another event
    // leaves it waiting.
    if (m_sent && state->error && state->failedEvent == UserSettingsEvent(*m_sent))
        m_sent.reset();
    m_organizations = teamsOf(*state, TeamKind::organization);
    // Runs once, for the first state that has an organization; later states keep the user's
    // choice.
    if (!m_chosen && !m_organizations.isEmpty()) {
        m_chosen = m_organizations.first();
        // Its members are asked for once this state has been shown.
        QTimer::singleShot(0, this, [bloc = m_context.userSettings, id = m_chosen->id] {
            bloc->add(LoadOrganizationMembersEvent{id});
        });
    }
    refresh();
}

void ImportOrganizationWindow::refresh()
{
    // The controls' handlers call this directly, so the state is checked here as well as in
    // onState().
    const auto *state = std::get_if<UserSettingsUpdatedState>(&m_context.userSettings->state());
    if (!state)
        return;
    m_stack->setCurrentIndex(1);

    {
        // Clearing and refilling moves the current index about; listeners are spared these passing
        // values.
        const QSignalBlocker quiet(m_chooser);
        m_chooser->clear();
        // Stays -1 when the chosen organization is no longer in the list, and the chooser then
        // shows no entry as current.
        int current = -1;
        for (int i = 0; i < m_organizations.size(); ++i) {
            const auto &org = m_organizations.at(i);
            m_chooser->addItem(org.name, org.id);
            m_chooser->setItemData(i, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
            const bool chosen = m_chosen && org.id == m_chosen->id;
            if (chosen) {
                current = i;
                QFont bold = m_chooser->font();
                bold.setBold(true);
                m_chooser->setItemData(i, bold, Qt::FontRole);
            }
        }
        m_chooser->setCurrentIndex(current);
    }

    m_candidates.clear();
    if (m_chosen) {
        const QString me =
            m_context.currentUserId ? m_context.currentUserId().value_or(QString()) : QString();
        // A missing member list is treated as an empty one, which leads to the "No members found"
        // page below.
        const auto members =
            membersOf(*state, TeamKind::organization, m_chosen->id).value_or(QList<TeamMemberEntry>{});
        // Of five members, where one is the user, one has no account id, one is not active and one
        // is already in the group, a single candidate remains.
        for (const auto &m : members) {
            if (m.userId.isEmpty() || m.userId == me || m.status != MemberStatus::active ||
                m_memberEmails.contains(m.email, Qt::CaseSensitive))
                continue;
            m_candidates << m;
        }
    }

    QList<MemberItem> rows;
    QList<bool> ticks;
    // Rows and ticks are filled in the same pass, so entry i of each belongs to candidate i.
    for (const auto &m : m_candidates) {
        rows << MemberItem::importCandidate(m.name, m.email);
        ticks << m_selected.contains(m.email);
    }
    m_model->setItems(std::move(rows), std::move(ticks));

    const bool any = m_chosen && !m_candidates.isEmpty();
    m_selectAll->setVisible(any);
    // With three candidates, three ticks check the box and two leave it unchecked. Without the
    // first condition, zero ticks for zero candidates would count as everything selected.
    m_selectAll->setChecked(any && m_selected.size() == m_candidates.size());
    if (!m_chosen)
        m_listStack->setCurrentWidget(m_blank);
    else if (m_candidates.isEmpty())
        m_listStack->setCurrentWidget(m_noMembers);
    else
        m_listStack->setCurrentWidget(m_list);

    m_invite->setText(u"Invite ("_s + QString::number(m_selected.size()) + u')');
    m_invite->setEnabled(!m_selected.isEmpty() && !m_sent);
}

void ImportOrganizationWindow::chooseOrganization(int index)
{
    // The index is a position in m_organizations, which the chooser lists in the same order; -1,
    // meaning no entry, is ignored.
    if (index < 0 || index >= m_organizations.size())
        return;
    m_chosen = m_organizations.at(index);
    // The ticks belong to the previous organization's people and must go before refresh() counts
    // them for the new one.
    m_selected.clear();
    m_context.userSettings->add(LoadOrganizationMembersEvent{m_chosen->id});
    refresh();
}

void ImportOrganizationWindow::toggleCandidate(int row)
{
    if (row < 0 || row >= m_candidates.size())
        return;
    const QString email = m_candidates.at(row).email;
    if (m_selected.contains(email))
        m_selected.removeAll(email);
    else
        m_selected << email;
    refresh();
}

void ImportOrganizationWindow::toggleSelectAll()
{
    // The box's own new state is not read; the ticks decide. With one of three ticked a click
    // ticks all three, and the next click clears them. refresh() then sets the box to match.
    if (m_selected.size() == m_candidates.size()) {
        m_selected.clear();
    } else {
        // Starting from empty keeps addresses already ticked from being added twice and puts them
        // in list order.
        m_selected.clear();
        for (const auto &m : m_candidates)
            m_selected << m.email;
    }
    refresh();
}

void ImportOrganizationWindow::invite()
{
    // The button is disabled in both of these cases, but this method is public and can be called
    // without it.
    if (m_selected.isEmpty())
        return;
    if (m_sent)
        return;
    // The window and its ticks stay until the service has taken the invitations: a refused one (the
    // groups screen says why) can be sent again.
    m_sent = InviteToGroupEvent{m_groupId, m_selected};
    // m_sent is set before the event goes out, so onState() can match the answer however soon it
    // comes; refresh() then disables the button.
    m_context.userSettings->add(*m_sent);
    refresh();
}

void ImportOrganizationWindow::close()
{
    // Leaves through the overlay route that holds the window; outside an overlay this does
    // nothing. It hides QWidget::close(), so inside this class the name means this method.
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

} // namespace vesparo
