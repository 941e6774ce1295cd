#pragma once

#include "presentation/home/drafts/unsaved_drafts.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QStackedLayout;

namespace vesparo {

class CaseListBloc;
class ContactInfoBloc;
class EditContactArea;
class ErrorHandlingService;
class MyCircleLoading;
struct ContactConflict;
struct ContactInfoLoadedState;

// The "Contact" page of a case: the client contact sheet of the shell's contact state holder. It shows
// nothing until the case list has loaded, the loading indicator while its case loads, and then the
// editor. The fields take the stored values only when a new load of this case arrives or the case
// changes: a save that fails, or a reload of the case list, leaves what the user typed in place, and a
// new load of the same case refills only the fields the user has not changed.
//
// Taken away with changes unsaved (another tab of the case, or a refused session that signs the user
// out), the page leaves them in `drafts`; the next contact page of that case for the same user starts from
// them. When the user may no longer write the sheet (a save refused for want of access), the changes stay
// on screen to copy.
class ContactManagement final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactManagement)
public:
    static inline const QString kSavedMessage = QStringLiteral("Your Contact Information has been updated");
    static inline const QString kDraftRestored = QStringLiteral("Your unsaved changes were restored.");
    static inline const QString kNoWriteAccessTitle = QStringLiteral("Read Access Only");
    static inline const QString kNoWriteAccessMessage = QStringLiteral(
        "You no longer have write access to this Contact Information, so your changes were not "
        "saved. They are shown above the sheet for you to copy.");
    static inline const QString kUnsavedForCopy =
        QStringLiteral("You no longer have write access. Your unsaved changes:");
    static inline const QString kChangedElsewhereQuestion =
        QStringLiteral("Someone else has changed this Contact Information since you opened it. Do you "
                       "want to save your changes over theirs?");
    // Under the question, what the other person stored in each field both changed.
    static inline const QString kReplacedValues = QStringLiteral("Your changes would replace:");
    static inline const QString kEmptyValue = QStringLiteral("(empty)");

    enum class View { nothing, loading, editor };

    ContactManagement(QString caseId, std::shared_ptr<ContactInfoBloc> contactInfo,
                      std::shared_ptr<CaseListBloc> caseList, std::shared_ptr<ErrorHandlingService> errors,
                      std::shared_ptr<UnsavedDrafts> drafts = nullptr, QWidget *parent = nullptr);
    ~ContactManagement() override;

    QString caseId() const { return m_caseId; }
    // The route moved to the contact page of another case: the same page follows it.
    void setCaseId(const QString &caseId);

    View view() const { return m_view; }
    // Fields changed and not saved, or kept changes still to be put back.
    bool hasUnsavedChanges() const;
    // The user chose to let the changes go: nothing is kept when the page goes.
    void discardChanges();
    EditContactArea *editor() const { return m_editor; }
    MyCircleLoading *loadingIndicator() const { return m_loading; }

private:
    enum class Seen { other, loading, saving, saved, failed };

    void onCaseListState();
    void onContactInfoState();
    void showView(View view);
    void announceSaved();
    QCoro::Task<> askToOverwrite(ContactConflict conflict);
    QString overwriteQuestion(const ContactConflict &conflict) const;
    // A field of `EditContactArea::fields()` by its section and label.
    QString fieldName(int index) const;
    UnsavedDrafts::ContactDraft draftOfEditor() const;
    void loadDataFromState(const ContactInfoLoadedState &state, bool resetStateList, bool keepEdits);
    void updateUnsavedForCopy();

    QString m_caseId;
    std::shared_ptr<ContactInfoBloc> m_contactInfo;
    std::shared_ptr<CaseListBloc> m_caseList;
    std::shared_ptr<ErrorHandlingService> m_errors;
    std::shared_ptr<UnsavedDrafts> m_drafts;
    // Changes a page of this case left, to put back once the fields are filled.
    std::optional<UnsavedDrafts::ContactDraft> m_restored;
    bool m_discarded = false;

    QStackedLayout *m_stack;
    QWidget *m_empty;
    MyCircleLoading *m_loading;
    EditContactArea *m_editor;
    View m_view = View::nothing;
    bool m_caseListLoaded = false;

    // The case the fields hold, and what the page last saw of the contact state.
    std::optional<QString> m_filledFor;
    Seen m_seen = Seen::other;
};

} // namespace vesparo
