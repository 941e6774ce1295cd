/*
 * Asks for a team's name in a dialog that either creates or renames, depending on which of the two
 * factory methods built it. A confirmed name goes from submit to the caller's callback, whose
 * result decides whether the window closes at once or stays locked for an answer. That answer
 * comes through finish or letGo, which close it, or refused, which unlocks it for another try.
 * Closing means popping the overlay route that holds the window. With keepIn, the typed text can
 * also outlive a sign-out.
 */
#include "presentation/home/organizations/team_name_window.h"

#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

// Cancel is offered for organizations alone, and Delete not at all, so m_onDelete stays empty
// here.
TeamNameWindow *TeamNameWindow::forCreate(TeamKind kind, OnName onCreate, QWidget *parent)
{
    const auto &texts = teamTexts(kind);
    auto *window = new TeamNameWindow(texts.createTitle, texts.createHint, texts.createBlank, u"Create"_s,
                                      kind == TeamKind::organization, false, parent);
    window->m_onName = std::move(onCreate);
    return window;
}

// Only a group gets the Delete button; for an organization onDelete is stored but nothing in the
// window calls it. The field starts with the current name.
TeamNameWindow *TeamNameWindow::forEdit(TeamKind kind, const QString &currentName, OnName onUpdate,
                                        std::function<void()> onDelete, QWidget *parent)
{
    const auto &texts = teamTexts(kind);
    auto *window = new TeamNameWindow(texts.editTitle, texts.editHint, u"Required"_s, u"Update"_s, false,
                                      kind == TeamKind::group, parent);
    window->m_field->setText(currentName);
    window->m_onName = std::move(onUpdate);
    window->m_onDelete = std::move(onDelete);
    return window;
}

TeamNameWindow::TeamNameWindow(const QString &title, const QString &hint, const QString &blank,
                               const QString &confirm, bool withCancel, bool withDelete, QWidget *parent)
    : QFrame(parent)
    , m_blank(blank)
    , m_field(new QLineEdit(this))
    , m_error(new QLabel(this))
    , m_confirm(new QPushButton(confirm, this))
{
    setObjectName(u"TeamNameWindow"_s);
    setProperty("variant", u"dialog"_s);
    setMaximumWidth(kWidth);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(u"TeamNameWindowTitle"_s);
    heading->setFont(textFont(text_styles::kHeadline));
    setForeground(heading, t.color(t.strongText));
    column->addWidget(heading);
    column->addSpacing(4);

    m_field->setObjectName(u"TeamNameField"_s);
    m_field->setPlaceholderText(hint);
    m_field->setMinimumHeight(40);
    column->addWidget(m_field);
    applyTextStyle(m_error, text_styles::kFieldError);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (withDelete) {
        m_delete = new QPushButton(icon(u"delete", t.color(t.error)), u"Delete"_s, this);
        m_delete->setObjectName(u"DeleteTeamButton"_s);
        m_delete->setProperty("variant", u"text"_s);
        // Sets the text colour to match the icon, whose colour is fixed when it is made.
        m_delete->setStyleSheet(u"QPushButton { color: %1; }"_s.arg(t.color(t.error).name()));
        m_delete->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(m_delete);
    }
    buttons->addStretch(1);
    if (withCancel) {
        m_cancel = new QPushButton(u"Cancel"_s, this);
        m_cancel->setObjectName(u"CancelTeamNameButton"_s);
        m_cancel->setProperty("variant", u"outlined"_s);
        m_cancel->setMinimumSize(90, 36);
        m_cancel->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(m_cancel);
        connect(m_cancel, &QPushButton::clicked, this, &TeamNameWindow::close);
    }
    m_confirm->setObjectName(u"ConfirmTeamNameButton"_s);
    m_confirm->setMinimumSize(90, 36);
    m_confirm->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &TeamNameWindow::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &TeamNameWindow::submit);
    if (m_delete) {
        connect(m_delete, &QPushButton::clicked, this, [this] {
            // Asks nothing: the window closes and the group goes.
            const auto onDelete = m_onDelete;
            // The callback runs from the local copy, which remains valid even if closing takes the
            // window and its members with it.
            close();
            if (onDelete)
                onDelete();
        });
    }
}

TeamNameWindow::~TeamNameWindow()
{
    // Kept only when a sign-out takes the window away: one closed while signed in, its name taken or not
    // wanted, keeps nothing. (A holder answers a write made after the sign-out as done, though nothing
    // was sent.)
    if (m_drafts)
        m_drafts->keepTextAtSignOut(m_draftKey, m_field->text());
}

// Call it after the factory method: a kept text then replaces the current name that forEdit put in
// the field. The key has to identify the same window before and after the sign-out, as the
// destructor stores under it and this method looks it up. Null drafts turn the keeping off.
void TeamNameWindow::keepIn(std::shared_ptr<UnsavedDrafts> drafts, const QString &key)
{
    m_drafts = std::move(drafts);
    m_draftKey = key;
    if (!m_drafts)
        return;
    if (const auto kept = m_drafts->takeText(key))
        m_field->setText(*kept);
}

// Asks for the full width whatever the contents need, and leaves the height to the layout, which
// grows when the error line shows.
QSize TeamNameWindow::sizeHint() const { return {kWidth, QFrame::sizeHint().height()}; }

void TeamNameWindow::submit()
{
    // The confirm button is disabled while waiting, but Return in the field leads here as well, so
    // the flag keeps one name from being sent twice.
    if (m_waiting)
        return;
    // Spaces around the name are not part of it, so a field holding only spaces counts as blank.
    const QString name = m_field->text().trimmed();
    if (name.isEmpty()) {
        m_error->setText(m_blank);
        m_error->show();
        m_field->setProperty("error", true);
        // A style sheet rule that depends on a property is not applied again when the property
        // changes; polishing anew makes the error look appear.
        m_field->style()->unpolish(m_field);
        m_field->style()->polish(m_field);
        // The message makes the window taller, so the overlay has to place it again.
        if (auto *route = OverlayRoute::of(this))
            route->relayout();
        return;
    }
    if (!m_error->isHidden()) {
        m_error->hide();
        if (auto *route = OverlayRoute::of(this))
            route->relayout();
    }
    // Locks before the callback runs, so that a callback which calls refused at once leaves the
    // window unlocked instead of being overruled afterwards.
    setWaiting(true);
    // True from the callback means that an answer will follow and the window waits for it. False,
    // or no callback at all, closes it now.
    if (!m_onName || !m_onName(name))
        close();
}

// The field turns read-only instead of disabled, so the name stays readable. Cancel is left
// enabled, and Delete may not exist.
void TeamNameWindow::setWaiting(bool waiting)
{
    m_waiting = waiting;
    m_confirm->setEnabled(!waiting);
    m_field->setReadOnly(waiting);
    if (m_delete)
        m_delete->setEnabled(!waiting);
}

void TeamNameWindow::finish() { close(); }

void TeamNameWindow::refused() { setWaiting(false); }

void TeamNameWindow::letGo() { close(); }

// Hides the method of the same name in QWidget: it pops the route, and does nothing when the
// window is not in an overlay.
void TeamNameWindow::close()
{
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

} // namespace vesparo
