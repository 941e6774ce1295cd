/*
 * Shows who has access to one case and lets the user share it, change a grant or remove one. User
 * actions become events on the permission holder, and its states come back through
 * onPermissionState, which picks the page to show, refills the list and announces results. The
 * user settings supply the groups offered in the chooser. Whether sharing is possible is worked
 * out in updateShareButton, which has to run after any change to the input, the kind or the
 * holder's state. Editing and overwrite questions run as coroutines with their own copies, and the
 * destructor closes the holder.
 */
#include "presentation/home/cases/share_case_window.h"

#include "bloc/case_permission/case_permission_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/email_validator.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/cases/outlined_combo_box.h"
#include "presentation/home/cases/share_item.h"
#include "presentation/home/cases/share_item_delegate.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Edits one grant in the access window and sends the edit; nothing when the window is closed otherwise.
// The holder is held here: the share window may close while the access window is open.
QCoro::Task<> editAccess(QPointer<QWidget> context, std::shared_ptr<CasePermissionBloc> bloc,
                         QString permissionId, AccessEntity access)
{
    try {
        auto shown = showAccessControlWindow(context, access);
        // The coroutine rests here until the access window is done. Its parameters are taken by
        // value, so they live on in the coroutine and do not depend on the share window or its
        // rows.
        const std::optional<AccessEntity> edited = co_await std::move(shown);
        // Sent with what the window opened with, which the holder judges the stored grant against.
        if (edited)
            bloc->add(UpdateCasePermissionEvent{permissionId, *edited, access});
    } catch (...) {
        // The window's own failure: nothing was sent.
    }
}

// A value outside the listed levels also ends up as "None".
QString levelName(AccessType level)
{
    switch (level) {
    case AccessType::read:
        return u"Read"_s;
    case AccessType::write:
        return u"Write"_s;
    case AccessType::none:
        break;
    }
    return u"None"_s;
}

// Someone else changed a level the user changed too: asked, naming what the other person set; "Yes" sends
// the user's levels over the ones the question showed.
QCoro::Task<> askToOverwriteAccess(QPointer<QWidget> context, std::shared_ptr<CasePermissionBloc> bloc,
                                   AccessConflict conflict)
{
    QStringList lines;
    // The strings are the feature names looked up in conflict.features. The labels below follow
    // the same order, and the loop counts to 3, so a new feature needs an entry in both lists and
    // a higher bound.
    const std::pair<const char16_t *, FeatureType> features[] = {{u"document", FeatureType::document},
                                                                 {u"report", FeatureType::report},
                                                                 {u"contact", FeatureType::contact}};
    const QStringList labels{u"Documents"_s, u"Reports"_s, u"Contact"_s};
    // Only features in conflict get a line: if just "report" is listed and its stored level is
    // read, the question shows "Reports: Read".
    for (int i = 0; i < 3; ++i) {
        if (conflict.features.contains(QString::fromUtf16(features[i].first)))
            lines << labels.at(i) + u": "_s + levelName(conflict.stored.of(features[i].second));
    }
    const QString question = ShareCaseWindow::kAccessChangedElsewhere + u"\n\n"_s +
                             ShareCaseWindow::kAccessReplaced + u"\n"_s + lines.join(u'\n');
    // After this wait only the coroutine's own copies are used. Any answer other than yes sends
    // nothing.
    const bool overwrite = co_await confirm(context, question);
    if (overwrite)
        bloc->add(UpdateCasePermissionEvent{conflict.permissionId, conflict.mine, conflict.stored});
}

} // namespace

// bloc and userSettings must not be null, as both are connected and sent events here. handleError
// and the callbacks may be empty and are tested before each call.
ShareCaseWindow::ShareCaseWindow(QString caseId, QString caseName, std::shared_ptr<CasePermissionBloc> bloc,
                                 std::shared_ptr<UserSettingsBloc> userSettings, ErrorHandler handleError,
                                 Callbacks callbacks, QWidget *parent)
    : QFrame(parent)
    , m_caseId(std::move(caseId))
    , m_caseName(std::move(caseName))
    , m_bloc(std::move(bloc))
    , m_userSettings(std::move(userSettings))
    , m_handleError(std::move(handleError))
    , m_callbacks(std::move(callbacks))
    , m_kindChooser(new OutlinedComboBox(this))
    , m_kindInput(new QStackedWidget(this))
    , m_email(new QLineEdit(m_kindInput))
    , m_groupChooser(new OutlinedComboBox(m_kindInput))
    , m_share(new QPushButton(u"Share"_s, this))
    , m_granteeStack(new QStackedWidget(this))
    , m_loading(new MyCircleLoading(m_granteeStack))
    , m_empty(new QLabel(u"This case is not shared with anyone"_s, m_granteeStack))
    , m_list(new QListView(m_granteeStack))
    , m_model(new ShareItemModel(this))
    , m_delegate(new ShareItemDelegate(this))
{
    setObjectName(u"ShareCaseWindow"_s);
    setProperty("variant", u"dialog"_s);
    // Its size, or less on a small window.
    setMaximumSize(kSize);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);

    auto *heading = new QLabel(title(), this);
    heading->setObjectName(u"ShareCaseTitle"_s);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(textFont(text_styles::kHeadline));
    setForeground(heading, t.color(t.strongText));
    heading->setWordWrap(true);
    column->addWidget(heading);

    // The share row: the kind of grantee, its address or group, and "Share".
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_kindChooser->setObjectName(u"ShareKindChooser"_s);
    // The item data carries the kind that the activated handler reads back. The order matters too:
    // setKind relies on User being index 0 and Group index 1.
    m_kindChooser->addItem(u"User"_s, int(PermissionType::user));
    m_kindChooser->addItem(u"Group"_s, int(PermissionType::group));
    m_kindChooser->setFixedSize(100, 40);
    row->addWidget(m_kindChooser);
    m_email->setObjectName(u"ShareEmailField"_s);
    m_email->setPlaceholderText(u"Enter an email"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setFixedHeight(40);
    m_groupChooser->setObjectName(u"ShareGroupChooser"_s);
    m_groupChooser->setPlaceholderText(u"Select a group to share"_s);
    m_groupChooser->setFixedHeight(40);
    // One input shows at a time, but both exist throughout, which is how each keeps its content
    // when the kind is switched.
    m_kindInput->addWidget(m_email);
    m_kindInput->addWidget(m_groupChooser);
    m_kindInput->setFixedHeight(40);
    row->addWidget(m_kindInput, 1);
    m_share->setObjectName(u"ShareButton"_s);
    m_share->setFixedSize(80, 40);
    m_share->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_share);
    column->addLayout(row);

    auto *who = new QLabel(u"Who has access to this case?"_s, this);
    who->setFont(t.titleMedium());
    setForeground(who, t.color(t.strongText));
    column->addWidget(who);

    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("variant", u"secondary"_s);
    m_list->setObjectName(u"GranteeList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // The view may measure one row and use that size for all of them, so the delegate has to give
    // every row the same height.
    m_list->setUniformItemSizes(true);
    // Without selection the view still has a current row, and that is what eventFilter acts on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    // Mouse moves are reported without a pressed button, and the hover attribute on the viewport
    // adds repaints as the pointer enters and leaves.
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);
    m_granteeStack->addWidget(m_loading);
    m_granteeStack->addWidget(m_empty);
    m_granteeStack->addWidget(m_list);
    column->addWidget(m_granteeStack, 1);

    auto *hint =
        new InfoTooltip(u"How case sharing works"_s,
                        u"Only people you share this case with can access it — even if they’re in your "
                        u"organization.\nWhen anyone builds a report in this case, credits from your "
                        u"organization will be used."_s,
                        this);
    column->addWidget(hint);

    connect(m_kindChooser, &QComboBox::activated, this,
            [this](int index) { setKind(PermissionType(m_kindChooser->itemData(index).toInt())); });
    connect(m_email, &QLineEdit::textChanged, this, &ShareCaseWindow::updateShareButton);
    // Enter in the field goes by the button's state, so an invalid address is not sent.
    connect(m_email, &QLineEdit::returnPressed, this, [this] {
        if (m_share->isEnabled())
            share();
    });
    // The choice is remembered by id and not by index, because onUserSettings empties and refills
    // the chooser.
    connect(m_groupChooser, &QComboBox::activated, this, [this](int index) {
        m_groupId = index >= 0 ? std::optional(m_groupChooser->itemData(index).toString()) : std::nullopt;
        updateShareButton();
    });
    connect(m_share, &QPushButton::clicked, this, &ShareCaseWindow::share);
    connect(m_delegate, &ShareItemDelegate::accessControlRequested, this,
            &ShareCaseWindow::openAccessControl);
    connect(m_delegate, &ShareItemDelegate::removeRequested, this, &ShareCaseWindow::confirmRemove);
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &ShareCaseWindow::onPermissionState);
    connect(m_userSettings.get(), &BlocBase::stateChanged, this, &ShareCaseWindow::onUserSettings);

    // Sent after the connections above, so no state that follows from these two events is missed.
    m_bloc->add(LoadCasePermissionEvent{m_caseId});
    // Fresh groups for the group chooser.
    m_userSettings->add(LoadUserGroupsEvent{});
    // Both handlers run once by hand: the signals report later changes only, and the page and the
    // button need a starting state.
    onUserSettings();
    onPermissionState();
}

QSize ShareCaseWindow::sizeHint() const { return kSize; }

ShareCaseWindow::~ShareCaseWindow()
{
    // The holder belongs to this opening only.
    m_bloc->close();
}

QString ShareCaseWindow::title() const { return u"Share \""_s + m_caseName + u"\" with others"_s; }

// Switches the input shown. Any kind other than group is taken as user.
void ShareCaseWindow::setKind(PermissionType kind)
{
    // What was typed or chosen for the other kind stays for when the user switches back.
    m_kind = kind == PermissionType::group ? PermissionType::group : PermissionType::user;
    // Keeps the chooser in step when the kind is set from code. setCurrentIndex does not emit
    // activated, so this does not call back into setKind.
    m_kindChooser->setCurrentIndex(m_kind == PermissionType::group ? 1 : 0);
    m_kindInput->setCurrentWidget(m_kind == PermissionType::group ? static_cast<QWidget *>(m_groupChooser)
                                                                  : m_email);
    // The button now has to judge the other input.
    updateShareButton();
}

QWidget *ShareCaseWindow::granteeArea() const { return m_granteeStack->currentWidget(); }

// Refills the chooser with the groups the user owns and finds the earlier choice again by id. If
// the settings are not in their updated state, the chooser is left empty and the choice is
// dropped.
void ShareCaseWindow::onUserSettings()
{
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_userSettings->state());
    // Clearing and adding entries would otherwise emit index changes for steps in between.
    const QSignalBlocker quiet(m_groupChooser);
    m_groupChooser->clear();
    int current = -1;
    if (settings) {
        for (const auto &group : settings->groups) {
            if (!group.isOwner)
                continue;
            // Taken before the entry is added, so the count is the index it will get. The loop
            // position would not do, as groups not owned are skipped: with A not owned, B owned
            // and C owned and chosen, C gets index 1.
            if (m_groupId && group.id == *m_groupId)
                current = m_groupChooser->count();
            m_groupChooser->addItem(group.name, group.id);
        }
    }
    // A chosen group the user no longer owns is no longer a choice.
    if (current < 0)
        m_groupId.reset();
    m_groupChooser->setCurrentIndex(current);
    updateShareButton();
}

// Handles each new state of the permission holder in two steps: first the page and the button,
// then at most one notice about what just happened.
void ShareCaseWindow::onPermissionState()
{
    const auto &state = m_bloc->state();
    // An error goes to the handler and leaves the page and the inputs as they are.
    if (const auto *failed = std::get_if<CasePermissionErrorState>(&state)) {
        if (m_handleError)
            m_handleError(failed->error);
        return;
    }
    const auto *loaded = std::get_if<CasePermissionLoadedState>(&state);
    // Progress shows both before the first load and whenever a loaded state is marked as loading.
    if (!loaded || loaded->loading) {
        m_granteeStack->setCurrentWidget(m_loading);
    } else if (loaded->groups.isEmpty() && loaded->users.isEmpty()) {
        m_granteeStack->setCurrentWidget(m_empty);
    } else {
        // Groups come first, then users. The delegate and the keyboard refer to these rows by
        // number, so the model is the one place that ties a row to its grant.
        QList<ShareItem> items;
        items.reserve(loaded->groups.size() + loaded->users.size());
        for (const auto &grant : loaded->groups)
            items << ShareItem::fromGroup(grant);
        for (const auto &grant : loaded->users)
            items << ShareItem::fromUser(grant);
        m_model->setItems(std::move(items));
        m_granteeStack->setCurrentWidget(m_list);
    }
    updateShareButton();
    if (!loaded)
        return;
    // The flags are tested in this order and only the first one set is acted on, so a conflict
    // takes precedence over any success message.
    if (loaded->changedElsewhere) {
        // The returned task is not awaited: the question stays open on its own while this handler
        // returns.
        askToOverwriteAccess(QPointer<QWidget>(this), m_bloc, *loaded->changedElsewhere);
    } else if (loaded->shareCaseSuccess) {
        // Emptied only now that the service took it: a failed share leaves the address to send again.
        m_email->clear();
        m_groupId.reset();
        m_groupChooser->setCurrentIndex(-1);
        // Clearing the address updates the button through textChanged, but resetting the group
        // from code emits no activated signal. Without this call the button would stay on after
        // sharing with a group.
        updateShareButton();
        // The window is used again for the message right after the callback, so the callback must
        // not delete it. The same holds for the two below.
        if (m_callbacks.onShared)
            m_callbacks.onShared();
        showSnackBar(this, u"Your Case has been shared"_s);
    } else if (loaded->changePermissionSuccess) {
        if (m_callbacks.onPermissionUpdated)
            m_callbacks.onPermissionUpdated();
        showSnackBar(this, u"The permission has been updated"_s);
    } else if (loaded->removeAccessSuccess) {
        if (m_callbacks.onAccessRemoved)
            m_callbacks.onAccessRemoved();
        showSnackBar(this, u"The access has been removed"_s);
    }
}

// The button is on only if the grants are loaded, no loading is in progress, and the current kind
// has its input: a valid address for a user, a chosen group for a group. Input left in the other
// kind does not count.
void ShareCaseWindow::updateShareButton()
{
    const auto *loaded = std::get_if<CasePermissionLoadedState>(&m_bloc->state());
    const bool ready = loaded && !loaded->loading;
    bool given = false;
    if (m_kind == PermissionType::user) {
        // The address as typed must be valid: a blank around it makes it invalid.
        const QString text = m_email->text();
        given = !text.trimmed().isEmpty() && isValidEmail(text);
    } else {
        given = m_groupId.has_value();
    }
    m_share->setEnabled(ready && given);
}

void ShareCaseWindow::share()
{
    // Checked here as well, so a call that does not come from the button is held to the same
    // conditions.
    if (!m_share->isEnabled())
        return;
    if (m_kind == PermissionType::user)
        m_bloc->add(ShareCaseToUserEvent{m_email->text().trimmed()});
    else if (m_groupId)
        m_bloc->add(ShareCaseToGroupEvent{*m_groupId});
    updateShareButton();
}

void ShareCaseWindow::openAccessControl(int row)
{
    // The row number comes from outside the model, from the delegate or the keyboard, so it is
    // checked before itemAt.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const ShareItem &item = m_model->itemAt(row);
    // The id and the access are copied into the coroutine's parameters, so the list may be
    // refilled while the access window is open. The task is left to run by itself.
    editAccess(QPointer<QWidget>(this), m_bloc, item.permissionId, item.access);
}

// Asks first, and sends the removal only from the dialog's confirming button.
void ShareCaseWindow::confirmRemove(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    auto *overlay = OverlayHost::of(this);
    if (!overlay)
        return;
    const ShareItem &item = m_model->itemAt(row);
    // The dialog's handlers must close a route that does not exist until showDialog returns. They
    // share this holder, which is filled in at the end, and the QPointer inside turns null if the
    // route is destroyed first.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    auto *dialog = new WarningDialog(
        u"Are you sure you want to remove this "_s + (item.isGroup ? u"group"_s : u"person"_s) +
            u"'s access?"_s,
        [route] {
            if (*route)
                (*route)->pop(false);
        },
        [route, bloc = m_bloc, id = item.permissionId] {
            // Uses the id copied when the question was opened. The row could stand for another
            // grant by now if the list was refilled in the meantime.
            bloc->add(DeleteCasePermissionEvent{id});
            if (*route)
                (*route)->pop(true);
        });
    *route = overlay->showDialog(dialog);
}

bool ShareCaseWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The row buttons from the keyboard: Enter or Space for the access window, Delete for removal.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Without a current row this is -1, and the keys below keep their normal meaning in the
        // list.
        const int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
        // Key_Return is the main key and Key_Enter the one on the keypad, so both are tested.
        if (row >= 0 &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            openAccessControl(row);
            // Returning true ends the event here, so the list does not act on the same key as
            // well.
            return true;
        }
        if (row >= 0 && key->key() == Qt::Key_Delete) {
            confirmRemove(row);
            return true;
        }
    }
    // All other events, and keys not handled above, go on as usual.
    return QFrame::eventFilter(watched, event);
}

} // namespace vesparo
