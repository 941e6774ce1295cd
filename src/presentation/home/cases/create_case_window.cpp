/*
 * Asks for a first name, a last name and an organization, and hands them to a callback that does
 * the creating. The user settings feed the organization list through onSettings and fillChooser,
 * at opening and on later state changes. The Create button and Enter in a field both lead to
 * submit, which marks empty names, or else locks the form and waits for the callback's answer. A
 * yes closes the window through its overlay route, a no unlocks it with the text intact. The
 * destructor hands unsent text to the drafts, where the next window's constructor looks for it.
 */
#include "presentation/home/cases/create_case_window.h"

#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/components/icon_button.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/home/cases/outlined_combo_box.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise guess the format and could render a text with angle brackets as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(text_styles::kBodyLargeMedium));
    setForeground(label, kMyLightTheme.color(kMyLightTheme.strongText));
    return label;
}

QLabel *requiredLabel(QWidget *parent)
{
    auto *label = new QLabel(u"Required"_s, parent);
    applyTextStyle(label, text_styles::kFieldError);
    // An explicit hide survives the later setParent and layout calls, so showing the window does
    // not bring the label up; only setVisible(true) in submit does.
    label->hide();
    return label;
}

// A labelled field and its "Required" line under it.
QWidget *fieldBlock(const QString &label, QLineEdit *field, QLabel *error, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(label, block);
    caption->setProperty("variant", u"secondary"_s);
    caption->setBuddy(field);
    column->addWidget(caption);
    // The field and the error label are created without a parent; the block takes ownership of
    // both here.
    field->setParent(block);
    field->setPlaceholderText(label);
    field->setMinimumHeight(40);
    column->addWidget(field);
    error->setParent(block);
    column->addWidget(error);
    return block;
}

} // namespace

// userSettings must not be null, as it is read and connected without a check. An empty onCreate or
// null drafts are allowed and tested before use.
CreateCaseWindow::CreateCaseWindow(std::shared_ptr<UserSettingsBloc> userSettings, OnCreate onCreate,
                                   std::shared_ptr<UnsavedDrafts> drafts, QWidget *parent)
    : QFrame(parent)
    , m_userSettings(std::move(userSettings))
    , m_onCreate(std::move(onCreate))
    , m_drafts(std::move(drafts))
    , m_firstName(new QLineEdit)
    , m_lastName(new QLineEdit)
    , m_firstNameError(requiredLabel(nullptr))
    , m_lastNameError(requiredLabel(nullptr))
    , m_organization(new OutlinedComboBox)
    // The buttons join the window where the layout puts them, after the fields: the window opens on the
    // first field, and Tab goes through the fields before the buttons.
    , m_cancel(makeIconTextButton(u"Cancel"_s, {.icon = u"cancel"_s, .iconSize = 18, .fixedSize = {120, 36}}))
    , m_create(makeIconTextButton(
          u"Create"_s, {.icon = u"add"_s, .color = Qt::white, .iconSize = 18, .fixedSize = {120, 36}}))
{
    setObjectName(u"CreateCaseWindow"_s);
    setProperty("variant", u"dialog"_s);
    // As wide as it may be, narrower on a narrow window.
    setMaximumWidth(kWidth);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto *title = new QLabel(u"New Case"_s, this);
    title->setFont(t.dialogTitle());
    setForeground(title, t.color(t.strongText));
    column->addWidget(title);
    column->addWidget(sectionLabel(u"Contact information"_s, this));
    m_firstName->setObjectName(u"FirstNameField"_s);
    m_lastName->setObjectName(u"LastNameField"_s);
    column->addWidget(fieldBlock(u"First Name"_s, m_firstName, m_firstNameError, this));
    column->addWidget(fieldBlock(u"Last Name"_s, m_lastName, m_lastNameError, this));

    column->addWidget(sectionLabel(u"Organization"_s, this));
    m_organization->setParent(this);
    m_organization->setObjectName(u"OrganizationChooser"_s);
    m_organization->setPlaceholderText(u"Select an organization"_s);
    m_organization->setFixedHeight(40);
    m_organization->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_organization);
    // Qt emits activated for a pick by the user, not for setCurrentIndex, so refilling the list
    // does not count as a choice. The index fits m_organizations directly because fillChooser adds
    // one entry per organization in the same order.
    connect(m_organization, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_organizations.size())
            m_chosen = m_organizations.at(index).id;
        updateCreateLook();
    });

    auto *hint = new InfoTooltip(
        u"Why does this case need an organization?"_s,
        u"The organization you choose will own this case and cover the credit cost for any reports built — "
        u"even "
        u"by people you share it with.\nAccess is not automatic: only shared users or groups can view the case."_s,
        this);
    column->addWidget(hint);

    m_cancel->setProperty("variant", u"outlined"_s);
    m_create->setObjectName(u"CreateCaseButton"_s);
    m_cancel->setObjectName(u"CancelCreateCaseButton"_s);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addSpacing(4);
    // Only now do the buttons get a parent: the row had no widget of its own until the column took
    // it in.
    column->addLayout(buttons);

    for (auto *field : {m_firstName, m_lastName}) {
        connect(field, &QLineEdit::textChanged, this, &CreateCaseWindow::updateCreateLook);
        connect(field, &QLineEdit::returnPressed, this, &CreateCaseWindow::submit);
    }
    connect(m_cancel, &QPushButton::clicked, this, &CreateCaseWindow::dismiss);
    connect(m_create, &QPushButton::clicked, this, &CreateCaseWindow::submit);
    // What a refused session took away from the last window is here again: the names and the choice.
    if (m_drafts) {
        // The text is what the destructor joined: first name, last name and organization id, one
        // per line. QStringList::value gives an empty string for a missing line. This has to run
        // before onSettings, which would otherwise fill the still empty choice with the first
        // organization.
        if (const auto kept = m_drafts->takeText(kDraftKey)) {
            const QStringList lines = kept->split(u'\n');
            m_firstName->setText(lines.value(0));
            m_lastName->setText(lines.value(1));
            if (!lines.value(2).isEmpty())
                m_chosen = lines.value(2);
        }
    }
    connect(m_userSettings.get(), &BlocBase::stateChanged, this, &CreateCaseWindow::onSettings);
    // The signal tells only of later changes, so the state already there is read once by hand.
    onSettings();
    updateCreateLook();
}

// Once the case is made, m_taken is set and nothing is kept. Closing while an answer is still
// awaited does keep the text.
CreateCaseWindow::~CreateCaseWindow()
{
    if (!m_drafts || m_taken)
        return;
    const bool typed = !m_firstName->text().isEmpty() || !m_lastName->text().isEmpty();
    // Names "Ann" and "Lee" with the id "7" become "Ann\nLee\n7", which the constructor splits
    // again. With both names empty an empty string is passed, even if an organization is chosen.
    m_drafts->keepTextAtSignOut(
        kDraftKey,
        typed ? QStringList{m_firstName->text(), m_lastName->text(), m_chosen.value_or(QString())}.join(u'\n')
              : QString());
}

QSize CreateCaseWindow::sizeHint() const { return {kWidth, QFrame::sizeHint().height()}; }

void CreateCaseWindow::onSettings()
{
    // In another settings state the organizations received earlier stay in place.
    const auto *settings = std::get_if<UserSettingsUpdatedState>(&m_userSettings->state());
    if (!settings)
        return;
    m_organizations = settings->organizations;
    // The first organization is chosen for the user; one the user chose stays.
    if (!m_chosen && !m_organizations.isEmpty())
        m_chosen = m_organizations.first().id;
    fillChooser();
    updateCreateLook();
}

// Rebuilds the entries from m_organizations and finds the chosen one again by id, since its
// position may have changed. If no id matches, the index stays -1 and the placeholder shows.
void CreateCaseWindow::fillChooser()
{
    const QSignalBlocker quiet(m_organization);
    m_organization->clear();
    int current = -1;
    for (int i = 0; i < m_organizations.size(); ++i) {
        m_organization->addItem(m_organizations.at(i).name, m_organizations.at(i).id);
        if (m_chosen && m_organizations.at(i).id == *m_chosen)
            current = i;
    }
    m_organization->setCurrentIndex(current);
    // With nothing to offer the chooser does not open.
    m_organization->setEnabled(!m_waiting && !m_organizations.isEmpty());
}

bool CreateCaseWindow::isCreateActive() const
{
    // A name of blanks only counts as missing, the same test that submit makes.
    return m_chosen && !m_firstName->text().trimmed().isEmpty() && !m_lastName->text().trimmed().isEmpty();
}

void CreateCaseWindow::updateCreateLook()
{
    // Grey until everything is given, yet pressable: a press shows what is missing.
    const auto &t = kMyLightTheme;
    // An empty style sheet drops the grey override and gives the button its normal look back.
    m_create->setStyleSheet(isCreateActive()
                                ? QString()
                                : u"QPushButton { background: %1; }"_s.arg(t.color(t.disabledGrey).name()));
}

void CreateCaseWindow::submit()
{
    // Enter in a field also leads here, and switching off the Create button does not stop that.
    if (m_waiting)
        return;
    const QString firstName = m_firstName->text().trimmed();
    const QString lastName = m_lastName->text().trimmed();
    // Both lines are set on every attempt, so a name filled in since the last press loses its mark
    // here.
    m_firstNameError->setVisible(firstName.isEmpty());
    m_lastNameError->setVisible(lastName.isEmpty());
    m_firstName->setProperty("error", firstName.isEmpty());
    m_lastName->setProperty("error", lastName.isEmpty());
    for (auto *field : {m_firstName, m_lastName}) {
        // Qt does not apply style sheet rules again when a dynamic property changes; unpolish and
        // polish make the new "error" value show.
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
    // The window grows by the lines that appeared.
    if (auto *route = OverlayRoute::of(this))
        route->relayout();
    if (firstName.isEmpty() || lastName.isEmpty() || !m_chosen)
        return;
    if (!m_onCreate) {
        dismiss();
        return;
    }
    // Set before the call, because the callback may answer before it returns; set afterwards, it
    // would lock the form again after a refusal.
    setWaiting(true);
    // The answer may come after the window is gone, so the lambda holds a QPointer and does
    // nothing once that is null.
    m_onCreate(firstName, lastName, *m_chosen, [self = QPointer(this)](bool taken) {
        if (!self)
            return;
        if (!taken) {
            // Said by the list's error; the names stay to be sent again.
            self->setWaiting(false);
            return;
        }
        // Must come before dismiss: the destructor reads it to decide whether the names are kept.
        self->m_taken = true;
        self->dismiss();
    });
}

// Locks or unlocks the form around the callback's answer. Cancel is left on, so the user can leave
// while waiting. The chooser follows the same condition as in fillChooser, so a settings change
// during the wait does not open it.
void CreateCaseWindow::setWaiting(bool waiting)
{
    m_waiting = waiting;
    m_create->setEnabled(!waiting);
    m_firstName->setReadOnly(waiting);
    m_lastName->setReadOnly(waiting);
    m_organization->setEnabled(!waiting && !m_organizations.isEmpty());
}

void CreateCaseWindow::dismiss()
{
    // Outside an overlay route there is nothing to close, and the call does nothing.
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

} // namespace vesparo
