/*
 * Lays out the four sections of the contact sheet and turns their texts into the client and spouse
 * requests that save hands to the contact state holder. markFilled records the shown texts and the
 * stored sheets as a baseline, and the change methods compare the fields with it by position. The
 * order of the sections, of fields() and of the key lists must therefore agree. putBack and
 * takeStoredAsBase shift that baseline for single fields. relayout places everything by hand and
 * runs again whenever the editor, its viewport or the window changes width.
 */
#include "presentation/home/content_area/contact/edit_contact_area.h"

#include "bloc/contact_info/contact_info_bloc.h"
#include "bloc/contact_info/contact_info_state.h"
#include "core/iso8601.h"
#include "core/stale_copy.h"
#include "presentation/components/case_action_access_shield.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/home/content_area/contact/additional_information_section.h"
#include "presentation/home/content_area/contact/contact_choice_field.h"
#include "presentation/home/content_area/contact/contact_date_field.h"
#include "presentation/home/content_area/contact/contact_information_section.h"
#include "presentation/home/content_area/contact/contact_text_field.h"
#include "presentation/home/content_area/contact/current_address_section.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// White at 70 % over the editor; nothing under it can be clicked, scrolled or typed into.
class SaveCover final : public QWidget {
public:
    explicit SaveCover(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"saveCover"_s);
        // Lets the cover take the keyboard focus in setCovered; otherwise keys would still reach
        // the field beneath it.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::BusyCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // An alpha of 179 is 70 % of 255, which is 178.5, rounded up.
        painter.fillRect(rect(), QColor(255, 255, 255, 179));
    }
    // The base handlers ignore mouse, wheel and key events, and Qt then offers them to the parent.
    // Accepting them ends their way here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
    // Refuses to move the focus on Tab or Shift+Tab, which would otherwise lead from the cover to
    // a covered field.
    bool focusNextPrevChild(bool) override { return false; }
};

// Keeps surrounding spaces and gives an empty text, not null, for an empty field; cleaned does the
// opposite on both counts.
QString typed(const ContactField *field) { return field->text(); }

std::optional<QString> cleaned(const ContactField *field)
{
    return EditContactArea::cleanValue(field->text());
}

std::optional<QString> cleanedDate(const ContactField *field)
{
    return EditContactArea::cleanDateValue(field->text());
}

} // namespace

// The message and text widgets take m_unsavedPanel as parent, so the class must declare the panel
// before them: members are initialised in declaration order.
EditContactArea::EditContactArea(std::shared_ptr<ContactInfoBloc> contactInfo,
                                 std::shared_ptr<CaseListBloc> caseList, QWidget *parent)
    : QWidget(parent)
    , m_contactInfo(std::move(contactInfo))
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_contact(new ContactInformationSection(ContactInformationSection::kClientTitle))
    , m_address(new CurrentAddressSection)
    , m_spouse(new ContactInformationSection(ContactInformationSection::kSpouseTitle))
    , m_additional(new AdditionalInformationSection)
    , m_saveBar(new QWidget(this))
    , m_saveButton(new QPushButton(icon(u"save", Qt::white), u"Save"_s))
    , m_roundHolder(new QWidget(this))
    , m_roundButton(new QPushButton(icon(u"save", Qt::white), QString()))
    , m_cover(new SaveCover(this))
    , m_unsavedPanel(new QWidget(this))
    , m_unsavedMessage(new QLabel(m_unsavedPanel))
    , m_unsavedText(new QPlainTextEdit(m_unsavedPanel))
{
    setObjectName(u"EditContactArea"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Outside the sections' shields, so that it stays selectable when they turn inert.
    m_unsavedPanel->setObjectName(u"unsavedForCopy"_s);
    auto *unsaved = new QVBoxLayout(m_unsavedPanel);
    unsaved->setContentsMargins(10, 8, 10, 4);
    unsaved->setSpacing(4);
    m_unsavedMessage->setWordWrap(true);
    m_unsavedMessage->setForegroundRole(QPalette::WindowText);
    unsaved->addWidget(m_unsavedMessage);
    m_unsavedText->setObjectName(u"unsavedText"_s);
    m_unsavedText->setReadOnly(true);
    m_unsavedText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_unsavedText->setMaximumHeight(110);
    m_unsavedText->setAccessibleName(u"Unsaved changes"_s);
    unsaved->addWidget(m_unsavedText);
    // Hidden explicitly, or Qt would show the panel together with its parent; showUnsavedForCopy
    // brings it up.
    m_unsavedPanel->hide();
    column->addWidget(m_unsavedPanel);

    m_scroll->setFrameShape(QFrame::NoFrame);
    // relayout gives the content a fixed size itself, so the scroll area must not resize it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_content);
    m_content->setObjectName(u"contactSections"_s);
    // The viewport also changes width when the vertical scroll bar comes or goes, without a resize
    // of the editor; eventFilter catches that case.
    m_scroll->viewport()->installEventFilter(this);
    // The save action follows the window's width, which may change while the editor's does not.
    new WindowWidthWatcher(this, [this] { relayout(); });
    column->addWidget(m_scroll, 1);

    // Each section is shown, inert or absent as the contact access allows; no read-only version.
    QWidget *previous = nullptr;
    // This order decides each shield's index in m_sectionShields, from which relayout computes its
    // place, and also the path of the Tab key.
    for (ContactSection *section :
         {static_cast<ContactSection *>(m_contact), static_cast<ContactSection *>(m_address),
          static_cast<ContactSection *>(m_spouse), static_cast<ContactSection *>(m_additional)}) {
        auto *shield =
            new CaseActionAccessShield(caseList, FeatureType::contact, section, nullptr, m_content);
        m_sectionShields << shield;
        // Each section has chained its own fields already; this joins the last input of one
        // section to the first of the next.
        if (previous)
            QWidget::setTabOrder(previous, section->fields().first()->input());
        previous = section->fields().last()->input();
    }

    // The bar of wider windows: a centred button, only with write access.
    m_saveBar->setObjectName(u"saveBar"_s);
    m_saveBar->setFixedHeight(kSaveBarHeight);
    auto *bar = new QHBoxLayout(m_saveBar);
    bar->setContentsMargins(0, 0, 0, 0);
    m_saveButton->setObjectName(u"saveButton"_s);
    m_saveButton->setFixedHeight(36);
    m_saveButton->setIconSize({20, 20});
    m_saveButton->setCursor(Qt::PointingHandCursor);
    bar->addStretch(1);
    bar->addWidget(
        new CaseActionAccessShield(caseList, FeatureType::contact, m_saveButton, new QWidget, m_saveBar));
    bar->addStretch(1);
    column->addWidget(m_saveBar);
    // After the loop, previous is the last input of the additional section, so Tab goes from there
    // to the save button.
    QWidget::setTabOrder(previous, m_saveButton);

    // The round button of very narrow windows floats over the sections.
    m_roundHolder->setObjectName(u"roundSave"_s);
    m_roundHolder->setFixedSize(kRoundButtonSize, kRoundButtonSize);
    auto *round = new QVBoxLayout(m_roundHolder);
    round->setContentsMargins(0, 0, 0, 0);
    m_roundButton->setObjectName(u"roundSaveButton"_s);
    m_roundButton->setFixedSize(kRoundButtonSize, kRoundButtonSize);
    m_roundButton->setIconSize({22, 22});
    m_roundButton->setToolTip(u"Save"_s);
    m_roundButton->setAccessibleName(u"Save"_s);
    m_roundButton->setCursor(Qt::PointingHandCursor);
    m_roundButton->setStyleSheet(u"QPushButton { border-radius: 20px; padding: 0; min-height: 0; }"_s);
    round->addWidget(new CaseActionAccessShield(caseList, FeatureType::contact, m_roundButton, new QWidget,
                                                m_roundHolder));

    connect(m_saveButton, &QPushButton::clicked, this, &EditContactArea::save);
    connect(m_roundButton, &QPushButton::clicked, this, &EditContactArea::save);

    // An explicit hide keeps the cover from appearing with its parent, and isCovered reads this
    // same hidden flag.
    m_cover->hide();
    relayout();
}

EditContactArea::~EditContactArea() = default;

// Seven fields per section give fixed index ranges: client 0 to 6, address 7 to 13, spouse 14 to
// 20, additional 21 to 27. These indexes are what edits returns and putBack takes.
QList<ContactField *> EditContactArea::fields() const
{
    return m_contact->fields() + m_address->fields() + m_spouse->fields() + m_additional->fields();
}

// " Ann " becomes "Ann", and a text of blanks alone becomes null.
std::optional<QString> EditContactArea::cleanValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> EditContactArea::cleanDateValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A text that does not parse gives null, just as an empty field does.
    const auto date = iso8601::parse(trimmed);
    if (!date)
        return std::nullopt;
    return iso8601::toZoneKeepingString(*date);
}

ContactRequest EditContactArea::contact() const
{
    const auto *c = m_contact;
    const auto *a = m_address;
    const auto *x = m_additional;
    ContactRequest sheet;
    sheet.id = QString();
    sheet.ownerId = QString();
    // The names go as typed: the state holder names the case from them.
    sheet.firstName = typed(c->firstName());
    sheet.middleName = cleaned(c->middleName());
    sheet.lastName = typed(c->lastName());
    sheet.dateOfBirth = cleanedDate(x->dateOfBirth());
    sheet.dateOfDeath = cleanedDate(x->dateOfDeath());
    sheet.gender = cleaned(c->gender());
    sheet.address1 = cleaned(a->address1());
    sheet.address2 = cleaned(a->address2());
    sheet.addressCity = cleaned(a->city());
    sheet.addressProvince = cleaned(a->province());
    sheet.addressState = cleaned(a->state());
    sheet.addressZipCode = cleaned(a->zipCode());
    sheet.addressCountry = cleaned(a->country());
    sheet.phoneNumber = cleaned(c->phoneNumber());
    sheet.mobileNumber = cleaned(c->mobileNumber());
    sheet.email = cleaned(c->email());
    sheet.socialSecurityNumber = cleaned(x->socialSecurityNumber());
    sheet.veteranFileNumber = cleaned(x->veteranFileNumber());
    sheet.marriedStatus = cleaned(x->marriageStatus());
    sheet.marriedDate = cleanedDate(x->dateOfMarriage());
    sheet.divorcedDate = cleanedDate(x->dateOfDivorce());
    // No field holds this value and no key list names it, so it is not reported among the changed
    // fields either.
    sheet.divorcedState = std::nullopt;
    return sheet;
}

// Fills the personal fields alone; address, dates and the rest keep the defaults of
// ContactRequest, as the sheet has no spouse fields for them.
ContactRequest EditContactArea::contactSpouse() const
{
    const auto *s = m_spouse;
    ContactRequest sheet;
    sheet.id = QString();
    sheet.ownerId = QString();
    // A spouse without names still has a sheet: its names go empty, never null.
    sheet.firstName = cleaned(s->firstName()).value_or(QString());
    sheet.middleName = cleaned(s->middleName());
    sheet.lastName = cleaned(s->lastName()).value_or(QString());
    sheet.gender = cleaned(s->gender());
    sheet.phoneNumber = cleaned(s->phoneNumber());
    sheet.mobileNumber = cleaned(s->mobileNumber());
    sheet.email = cleaned(s->email());
    return sheet;
}

void EditContactArea::save()
{
    // Only the client's names are required. A name of blanks counts as missing and nothing is
    // sent; trimming serves this test alone, since contact() passes the names with their spaces.
    if (m_contact->firstName()->text().trimmed().isEmpty() ||
        m_contact->lastName()->text().trimmed().isEmpty()) {
        showNotice(this, kMissingTitle, kMissingMessage);
        return;
    }
    // Never filled: no base, the holder judges against the case it loaded.
    const bool filled = m_filled.size() == fields().size();
    // The case's organization as loaded: the empty text for a case the service gave none.
    m_contactInfo->add(SaveContactInfoEvent{contact(), contactSpouse(), m_organizationId,
                                            changedContactFields(), changedSpouseFields(),
                                            filled ? std::optional(m_base) : std::nullopt});
}

QStringList EditContactArea::texts() const
{
    QStringList all;
    for (const ContactField *field : fields())
        all << field->text();
    return all;
}

// Pairs each changed field's index with its present text: a client last name changed from "Smith"
// to "Smyth" gives {2, "Smyth"}. The comparison is exact, so an added space counts and typing the
// old text again removes the entry. Before the first fill the result is empty, whereas
// changedContactFields then lists all its keys.
QList<std::pair<int, QString>> EditContactArea::edits() const
{
    QList<std::pair<int, QString>> changed;
    const QList<ContactField *> all = fields();
    if (m_filled.size() != all.size())
        return changed;
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i)->text() != m_filled.at(i))
            changed.append({i, all.at(i)->text()});
    }
    return changed;
}

void EditContactArea::showUnsavedForCopy(const QString &message, const QString &changes)
{
    m_unsavedMessage->setText(message);
    // Setting the same text again would drop the user's selection in the middle of copying.
    if (m_unsavedText->toPlainText() != changes)
        m_unsavedText->setPlainText(changes);
    m_unsavedPanel->setVisible(!changes.isEmpty());
}

namespace {

// Each sheet's fields in the order of its section(s), with the wire key each is saved under.
const QStringList kPersonKeys{u"first_name"_s,   u"middle_name"_s,   u"last_name"_s, u"gender"_s,
                              u"phone_number"_s, u"mobile_number"_s, u"email"_s};
// A key's place must match its field's place in the address section: "address_state" is at 4,
// which makes index 7 + 4 = 11 in fields().
const QStringList kAddressKeys{u"address1"_s,         u"address2"_s,      u"address_city"_s,
                               u"address_province"_s, u"address_state"_s, u"address_zip_code"_s,
                               u"address_country"_s};
// Follows the order of the section's fields, not the order in which contact() assigns them.
const QStringList kMoreKeys{u"social_security_number"_s, u"veteran_file_number"_s, u"date_of_birth"_s,
                            u"married_status"_s,         u"married_date"_s,        u"divorced_date"_s,
                            u"date_of_death"_s};

// Compares one section with its stretch of the filled texts, which starts at from. For the address
// section from is 7, so its fifth field is compared with filled.at(11) and reported as
// "address_state". Callers must first check that filled covers all fields, as the lookup is not
// bounded by its size.
QStringList changedOf(const QList<ContactField *> &fields, const QStringList &filled, qsizetype from,
                      const QStringList &keys)
{
    QStringList changed;
    for (qsizetype i = 0; i < keys.size() && i < fields.size(); ++i) {
        if (fields.at(i)->text() != filled.at(from + i))
            changed << keys.at(i);
    }
    return changed;
}

} // namespace

// Call it after the fields have been set: it records the texts as the fields show them, so a value
// that a field displays in another form does not count as changed. Afterwards edits() is empty.
void EditContactArea::markFilled(const ContactSheets &stored)
{
    m_filled.clear();
    for (const ContactField *field : fields())
        m_filled << field->text();
    m_base = stored;
}

// The inverse of the key lookup in putBack. "email" gives 6 for the client and 20 for the spouse,
// and "date_of_birth" gives 21 + 2 = 23. The spouse has personal keys alone, so an address key
// gives -1 there, as an unknown key does for either person.
int EditContactArea::fieldIndex(bool spouse, const QString &key)
{
    const qsizetype n = ContactSection::kFieldCount;
    if (const qsizetype i = kPersonKeys.indexOf(key); i >= 0)
        return int((spouse ? 2 * n : 0) + i);
    if (spouse)
        return -1;
    if (const qsizetype i = kAddressKeys.indexOf(key); i >= 0)
        return int(n + i);
    if (const qsizetype i = kMoreKeys.indexOf(key); i >= 0)
        return int(3 * n + i);
    return -1;
}

void EditContactArea::putBack(int index, const QString &text, const QString &filledText,
                              const ContactSheets &base)
{
    const QList<ContactField *> all = fields();
    // Without an earlier markFilled there is no baseline to adjust, and the call does nothing, as
    // with an index out of range.
    if (index < 0 || index >= all.size() || m_filled.size() != all.size())
        return;
    all.at(index)->setText(text);
    // The field is measured against the text it had when the user changed it, so it counts as an
    // edit again as long as text differs from filledText.
    m_filled[index] = filledText;
    // The field's wire key in its sheet, by its place: client, address, spouse, additional.
    const qsizetype n = ContactSection::kFieldCount;
    // Index 16 gives section 2 and place 2, the spouse's "last_name"; index 11 gives section 1 and
    // place 4, "address_state".
    const qsizetype section = index / n, at = index % n;
    // Client and spouse share the personal keys, so the section number, not the key, decides below
    // which of the two base sheets is adjusted.
    const QStringList &keys = section == 1 ? kAddressKeys : section == 3 ? kMoreKeys : kPersonKeys;
    if (section == 2)
        m_base.spouse = stale_copy::rebase(base.spouse, m_base.spouse, {keys.at(at)});
    else
        m_base.contact = stale_copy::rebase(base.contact, m_base.contact, {keys.at(at)});
}

// Touches the base sheets alone and leaves m_filled as it is: the user's texts stay in the fields
// and still count as changed, while the next save passes the adjusted base.
void EditContactArea::takeStoredAsBase(const ContactConflict &conflict)
{
    m_base.contact = stale_copy::rebase(conflict.stored.contact, m_base.contact, conflict.contactFields);
    m_base.spouse = stale_copy::rebase(conflict.stored.spouse, m_base.spouse, conflict.spouseFields);
}

QStringList EditContactArea::changedContactFields() const
{
    // Never filled: every field is the user's.
    if (m_filled.size() != fields().size())
        return kPersonKeys + kAddressKeys + kMoreKeys;
    // The filled texts follow `fields()`: client, address, spouse, additional.
    const qsizetype n = ContactSection::kFieldCount;
    // The offsets are 0, 7 and 21; the stretch from 14 belongs to the spouse and is left to
    // changedSpouseFields.
    return changedOf(m_contact->fields(), m_filled, 0, kPersonKeys) +
           changedOf(m_address->fields(), m_filled, n, kAddressKeys) +
           changedOf(m_additional->fields(), m_filled, 3 * n, kMoreKeys);
}

QStringList EditContactArea::changedSpouseFields() const
{
    if (m_filled.size() != fields().size())
        return kPersonKeys;
    return changedOf(m_spouse->fields(), m_filled, 2 * ContactSection::kFieldCount, kPersonKeys);
}

void EditContactArea::setCovered(bool covered)
{
    // A second call to cover would otherwise record the cover itself as the widget to return the
    // focus to.
    if (covered == isCovered())
        return;
    if (covered) {
        m_focusBeforeCover = QApplication::focusWidget();
        // Focus held outside the editor is not remembered, so uncovering does not give it back.
        if (m_focusBeforeCover && !isAncestorOf(m_focusBeforeCover))
            m_focusBeforeCover = nullptr;
        m_cover->setGeometry(rect());
        m_cover->show();
        m_cover->raise();
        m_cover->setFocus(Qt::OtherFocusReason);
    } else {
        // Read before hiding, because Qt takes the focus from a widget that is hidden. If the user
        // has moved the focus elsewhere in the meantime, it stays there.
        const bool hadFocus = m_cover->hasFocus();
        m_cover->hide();
        if (hadFocus && m_focusBeforeCover)
            m_focusBeforeCover->setFocus(Qt::OtherFocusReason);
        m_focusBeforeCover = nullptr;
    }
}

// isHidden tells whether the cover itself was hidden; isVisible would also be false while the page
// around it is not shown.
bool EditContactArea::isCovered() const { return !m_cover->isHidden(); }

void EditContactArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool EditContactArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    // The event is watched, not consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void EditContactArea::relayout()
{
    // The kind of save action depends on the window's width, the number of columns on the editor's
    // own.
    m_narrowWindow = window()->width() < kNarrowWindowBelow;
    m_saveBar->setVisible(!m_narrowWindow);
    m_roundHolder->setVisible(m_narrowWindow);

    const int available = width();
    // Below the maximum, 20 pixels are kept free: an editor 300 wide gives 280 of content, 10 on
    // either side. The outer max stops the width from going negative in an editor narrower than
    // 20.
    m_contentWidth = std::max(0, available >= kMaxContentWidth ? kMaxContentWidth : available - 20);
    m_twoColumns = m_contentWidth >= kTwoColumnsFrom;
    const int top = m_twoColumns ? 10 : 4;
    // The larger margin lets the last section scroll clear of the round button floating over it.
    const int bottom = m_narrowWindow ? 90 : 20;
    const int viewport = std::max(m_scroll->viewport()->width(), 0);
    // Centres the content: a viewport of 1000 with content of 800 starts at 100. When the content
    // is wider, it starts at 0.
    const int left = std::max(0, (viewport - m_contentWidth) / 2);
    const int h = ContactSection::kHeight;
    if (m_twoColumns) {
        // Filled column by column: the client's two sections left, the spouse and the rest right.
        const int half = m_contentWidth / 2;
        // i / 2 is the column and i % 2 the row, so shield 1, the address, goes below the client
        // and shield 2, the spouse, to the top of the right column.
        for (int i = 0; i < m_sectionShields.size(); ++i)
            m_sectionShields[i]->setGeometry(left + (i / 2) * half, top + (i % 2) * h, half, h);
    } else {
        for (int i = 0; i < m_sectionShields.size(); ++i)
            m_sectionShields[i]->setGeometry(left, top + i * h, m_contentWidth, h);
    }
    const int rows = m_twoColumns ? 2 : int(m_sectionShields.size());
    // Two columns need 10 + 2 * 410 + 20 = 850 in a wide window, one column 4 + 4 * 410 + 20 =
    // 1664. The width is at least the viewport's, so that the centred sections have their side
    // margins inside the content.
    m_content->setFixedSize(std::max(viewport, m_contentWidth), top + rows * h + bottom);

    m_roundHolder->move(width() - 10 - kRoundButtonSize, height() - 20 - kRoundButtonSize);
    m_roundHolder->raise();
    m_cover->setGeometry(rect());
    // Raised after the round button, so that a covered editor cannot be saved again through it.
    m_cover->raise();
}

} // namespace vesparo
