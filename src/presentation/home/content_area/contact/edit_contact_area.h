#pragma once

#include "bloc/contact_info/contact_info_event.h"
#include "data/models/request/contact_request/contact_request.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace vesparo {

class AdditionalInformationSection;
class CaseListBloc;
class ContactField;
class ContactInfoBloc;
class ContactInformationSection;
class CurrentAddressSection;
struct ContactConflict;

// The contact sheet's editor: the four sections (two columns when there is room, one after the other
// otherwise), the save action (a bar under the sections, or a round floating button in a very narrow
// window) and the cover that lies over everything while a save runs. What the user may do follows the
// selected case's contact access: the sections are inert with read access, and there is no save action
// without write access.
class EditContactArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditContactArea)
public:
    static constexpr int kMaxContentWidth = 1000;
    // Two columns from this content width on, that is from an editor 740 wide.
    static constexpr int kTwoColumnsFrom = 720;
    // A window narrower than this shows the round save button instead of the bar.
    static constexpr int kNarrowWindowBelow = 480;
    static constexpr int kSaveBarHeight = 80;
    static constexpr int kRoundButtonSize = 40;
    static inline const QString kMissingTitle = QStringLiteral("Missing Required Information");
    static inline const QString kMissingMessage =
        QStringLiteral("First Name and Last Name are required fields");

    EditContactArea(std::shared_ptr<ContactInfoBloc> contactInfo, std::shared_ptr<CaseListBloc> caseList,
                    QWidget *parent = nullptr);
    ~EditContactArea() override;

    // The loaded case's organization, sent back with a save.
    QString organizationId() const { return m_organizationId; }
    void setOrganizationId(const QString &organizationId) { m_organizationId = organizationId; }

    ContactInformationSection *contactSection() const { return m_contact; }
    CurrentAddressSection *addressSection() const { return m_address; }
    ContactInformationSection *spouseSection() const { return m_spouse; }
    AdditionalInformationSection *additionalSection() const { return m_additional; }
    // The 28 fields in the order of the sheet.
    QList<ContactField *> fields() const;

    // The client's sheet and the spouse's as read from the fields. Ids and owner are left empty for the
    // state holder to set.
    ContactRequest contact() const;
    ContactRequest contactSpouse() const;
    // The trimmed text, or none when that is empty.
    static std::optional<QString> cleanValue(const QString &text);
    // None for an empty text or one that is no date; otherwise the date as sent (a day as its local
    // midnight, "1980-05-17T00:00:00.000").
    static std::optional<QString> cleanDateValue(const QString &text);

    // What both save actions do: refuse without the client's first and last names, else save what the user
    // changed, judged against the base of each changed field.
    void save();

    // Takes the fields' texts as those the page was filled with, from `stored`: a save sends only what
    // differs from them, and every other field as stored at the time of the save.
    void markFilled(const ContactSheets &stored);
    // The fields' texts now, and as filled (empty before the first fill), in the order of `fields()`.
    QStringList texts() const;
    QStringList filledTexts() const { return m_filled; }
    // What the service held when the user began changing each field (meaningful for the changed ones).
    const ContactSheets &base() const { return m_base; }
    // The fields the user changed since the fill, by their place in `fields()`, with their text now.
    QList<std::pair<int, QString>> edits() const;
    // Puts back what the user had typed into the field at `index` after a fresh fill, with the text and
    // the stored value (in `base`) it was changed from, so that a save still sees what changed since.
    void putBack(int index, const QString &text, const QString &filledText, const ContactSheets &base);
    // The user chose to save over what another person stored in these fields: it becomes their base.
    void takeStoredAsBase(const ContactConflict &conflict);
    // The wire keys of the fields whose text differs from the filled one, of each sheet.
    QStringList changedContactFields() const;
    QStringList changedSpouseFields() const;
    // The place in `fields()` of a sheet's field by its wire key; -1 for a field the page does not show.
    static int fieldIndex(bool spouse, const QString &key);

    // Over the sections, when the user may no longer write the sheet but has changed it: `message` and
    // the changed fields' texts in a box that is read-only but selectable, to copy them elsewhere (the
    // sections themselves are inert then). An empty `changes` hides it.
    void showUnsavedForCopy(const QString &message, const QString &changes);
    QWidget *unsavedPanel() const { return m_unsavedPanel; }
    QLabel *unsavedMessage() const { return m_unsavedMessage; }
    QPlainTextEdit *unsavedText() const { return m_unsavedText; }

    // The cover over the editor while a save runs; it takes all pointer and keyboard input.
    void setCovered(bool covered);
    bool isCovered() const;
    QWidget *cover() const { return m_cover; }

    bool isNarrowWindow() const { return m_narrowWindow; }
    bool isTwoColumns() const { return m_twoColumns; }
    int contentWidth() const { return m_contentWidth; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *saveBar() const { return m_saveBar; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *roundSaveButton() const { return m_roundButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();

    std::shared_ptr<ContactInfoBloc> m_contactInfo;
    QString m_organizationId;

    QScrollArea *m_scroll;
    QWidget *m_content;
    ContactInformationSection *m_contact;
    CurrentAddressSection *m_address;
    ContactInformationSection *m_spouse;
    AdditionalInformationSection *m_additional;
    QList<QWidget *> m_sectionShields;
    QWidget *m_saveBar;
    QPushButton *m_saveButton;
    QWidget *m_roundHolder;
    QPushButton *m_roundButton;
    QWidget *m_cover;
    QPointer<QWidget> m_focusBeforeCover;
    QWidget *m_unsavedPanel;
    QLabel *m_unsavedMessage;
    QPlainTextEdit *m_unsavedText;

    // The texts of `fields()` as filled, in order; empty before the first fill. For a field the user
    // changed, the text it was changed from, also after a reload.
    QStringList m_filled;
    // The sheets as the service held them when each field was filled, kept for the changed ones through
    // reloads.
    ContactSheets m_base;

    bool m_narrowWindow = false;
    bool m_twoColumns = false;
    int m_contentWidth = 0;
};

} // namespace vesparo
