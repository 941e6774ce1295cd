#pragma once

#include "domain/entities/report/markdown_section.h"
#include "presentation/home/drafts/unsaved_drafts.h"

#include <QFrame>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class ReportDetailBloc;
class ReportSectionEditing;
namespace report_detail {
struct SectionChangedElsewhere;
}

// The edit sheet's body: the section editor, shown once the state holder is in editing mode (a spinner
// until then). "Save" first checks that nobody else changed the section since it opened here, asks before
// writing over another person's save, then sends the text and waits: the sheet asks to close only when
// the save has finished; a failed save leaves the editor open with the text, so nothing typed is lost.
// Closed by anything but its own buttons (a refused session signs the user out and takes every sheet),
// it leaves what was typed in `drafts`, and an editor of the same section opened later by the same user
// starts from that.
class SectionEditSheet final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionEditSheet)
public:
    struct Drafting {
        std::shared_ptr<UnsavedDrafts> drafts;
        UnsavedDrafts::SectionKey key;
    };

    static inline const QString kChangedElsewhereQuestion =
        QStringLiteral("Someone else has changed this section since you opened it. Do you want to replace "
                       "their version with yours?");
    static inline const QString kDeletedElsewhereQuestion =
        QStringLiteral("Someone else has deleted this section since you opened it. Do you want to add it "
                       "again with your text?");
    static inline const QString kDraftRestored = QStringLiteral("Your unsaved changes were restored.");

    SectionEditSheet(MarkdownSection section, std::shared_ptr<ReportDetailBloc> bloc,
                     std::optional<Drafting> drafting = std::nullopt, QWidget *parent = nullptr);
    ~SectionEditSheet() override;

    // The editor, made when editing starts; none before.
    ReportSectionEditing *editing() const { return m_editing; }
    QPushButton *saveButton() const;
    QPushButton *cancelButton() const;
    QLabel *statusLabel() const { return m_status; }
    bool isEditorShown() const;
    bool isSaving() const { return m_saving; }
    // The editor started from text a closed editor of this section left unsaved.
    bool isRestoredDraft() const { return m_restored.has_value(); }
    // Asking whether to replace another person's save; the answer arrives after the question closes.
    bool isAsking() const { return m_asking; }

Q_SIGNALS:
    // The sheet is done: `saved` after a finished save, false after "Cancel".
    void closeRequested(bool saved);

private:
    void onState();
    void save(const QString &header, const QString &markdown);
    void sendSave();
    void setSaving(bool saving);
    QCoro::Task<> askToReplace(report_detail::SectionChangedElsewhere changed);
    void keepDraft();

    MarkdownSection m_section;
    std::shared_ptr<ReportDetailBloc> m_bloc;
    std::optional<Drafting> m_drafting;
    // The stored text a save expects to replace: what the editor opened with, or what the user agreed to
    // write over. Absent once the user chose to write over a section that is gone.
    std::optional<QString> m_expected;
    std::optional<UnsavedDrafts::SectionDraft> m_restored;
    QString m_pendingMarkdown;
    QStackedWidget *m_stack;
    ReportSectionEditing *m_editing = nullptr;
    QLabel *m_status;
    bool m_saving = false;
    bool m_asking = false;
    bool m_done = false;
    bool m_typed = false;
};

} // namespace vesparo
