#include "presentation/home/content_area/report_detail/section_edit_sheet.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

SectionEditSheet::SectionEditSheet(MarkdownSection section, std::shared_ptr<ReportDetailBloc> bloc,
                                   std::optional<Drafting> drafting, QWidget *parent)
    : QFrame(parent)
    , m_section(std::move(section))
    , m_bloc(std::move(bloc))
    , m_drafting(std::move(drafting))
    , m_expected(m_section.markdown)
    , m_stack(new QStackedWidget(this))
    , m_status(new QLabel(this))
{
    setObjectName(u"sectionEditSheet"_s);
    setProperty("variant", u"sheet"_s);
    if (m_drafting && m_drafting->drafts) {
        // A draft that equals the stored text was saved after all (the save went through as the session
        // ended): there is nothing to bring back.
        if (auto draft = m_drafting->drafts->takeSection(m_drafting->key);
            draft && draft->markdown != m_section.markdown) {
            m_restored = std::move(draft);
            m_expected = m_restored->openedWith;
        }
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(m_section.header, this);
    title->setFont(kMyLightTheme.titleMedium());
    head->addWidget(title, 1);
    m_status->setObjectName(u"editSheetStatus"_s);
    setForeground(m_status, kMyLightTheme.color(kMyLightTheme.secondaryText));
    head->addWidget(m_status);
    column->addLayout(head);

    auto *waiting = new QWidget(this);
    waiting->setObjectName(u"editSheetWaiting"_s);
    waiting->setStyleSheet(u"#editSheetWaiting { background: %1; border-radius: 8px; }"_s.arg(
        kMyLightTheme.color(kMyLightTheme.surfaceTint).name()));
    auto *waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(new MyCircleLoading(waiting), 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);
    column->addWidget(m_stack, 1);

    connect(m_bloc.get(), &BlocBase::stateChanged, this, &SectionEditSheet::onState);
    onState();
}

SectionEditSheet::~SectionEditSheet() { keepDraft(); }

void SectionEditSheet::keepDraft()
{
    if (m_done || !m_drafting || !m_drafting->drafts)
        return;
    if (!m_editing) {
        // Closed before its editor showed: the draft it took goes back untouched.
        if (m_restored)
            m_drafting->drafts->keepSection(m_drafting->key, *m_restored);
        return;
    }
    if (!m_typed && !m_restored)
        return;
    const QString text = m_editing->assembledMarkdown();
    if (text == m_section.markdown)
        return;
    m_drafting->drafts->keepSection(m_drafting->key, {m_expected, text});
}

QPushButton *SectionEditSheet::saveButton() const { return m_editing ? m_editing->saveButton() : nullptr; }
QPushButton *SectionEditSheet::cancelButton() const
{
    return m_editing ? m_editing->cancelButton() : nullptr;
}

bool SectionEditSheet::isEditorShown() const { return m_editing && m_stack->currentWidget() == m_editing; }

void SectionEditSheet::onState()
{
    if (m_done)
        return;
    const auto &state = m_bloc->state();
    if (const auto *error = std::get_if<ReportDetailErrorState>(&state)) {
        // The save failed: the text stays for another try. A failure of the chat is none of the editor's.
        if (m_saving && !error->chat)
            setSaving(false);
        return;
    }
    const auto *loaded = std::get_if<ReportDetailLoadedState>(&state);
    if (!loaded)
        return;
    if (m_editing)
        m_editing->setUpdatingHeader(loaded->updatingHeader.value_or(QString()));
    if (m_saving && loaded->sectionChangedElsewhere &&
        loaded->sectionChangedElsewhere->header == m_section.header) {
        setSaving(false);
        askToReplace(*loaded->sectionChangedElsewhere);
        return;
    }
    if (m_saving && loaded->finishedMarkdownUpdate) {
        m_done = true;
        Q_EMIT closeRequested(true);
        return;
    }
    if (loaded->isEditing && !m_editing) {
        MarkdownSection opened = m_section;
        if (m_restored)
            opened.markdown = m_restored->markdown;
        m_editing = new ReportSectionEditing(opened, this);
        m_stack->addWidget(m_editing);
        m_stack->setCurrentWidget(m_editing);
        connect(m_editing, &ReportSectionEditing::finishEditing, this, &SectionEditSheet::save);
        connect(m_editing, &ReportSectionEditing::cancelEditing, this, [this] {
            if (m_saving || m_done || m_asking)
                return;
            m_done = true;
            m_bloc->add(CancelEditMarkdownSectionEvent{});
            Q_EMIT closeRequested(false);
        });
        // Only the user's own edits are undoable (loading text is not): the first one marks the text as
        // worth keeping should the sheet be taken away.
        connect(m_editing->editor()->document(), &QTextDocument::undoCommandAdded, this,
                [this] { m_typed = true; });
        if (m_restored)
            m_status->setText(kDraftRestored);
        m_editing->editor()->setFocus();
    }
}

void SectionEditSheet::save(const QString &header, const QString &markdown)
{
    Q_UNUSED(header);
    if (m_saving || m_done || m_asking)
        return;
    m_pendingMarkdown = markdown;
    sendSave();
}

void SectionEditSheet::sendSave()
{
    setSaving(true);
    // No expected text: the user chose to add again a section another person deleted.
    m_bloc->add(
        FinishEditingMarkdownSectionEvent{m_section.header, m_pendingMarkdown, m_expected, !m_expected});
}

QCoro::Task<> SectionEditSheet::askToReplace(SectionChangedElsewhere changed)
{
    QPointer<SectionEditSheet> self(this);
    m_asking = true;
    // A section that is gone is said to be gone: "Yes" then adds it again.
    const bool replace = co_await confirm(this, changed.storedMarkdown ? kChangedElsewhereQuestion
                                                                       : kDeletedElsewhereQuestion);
    if (!self)
        co_return;
    self->m_asking = false;
    if (self->m_done)
        co_return;
    if (!replace) {
        // Back to the text as it was typed, to go on with it.
        if (self->m_editing)
            self->m_editing->editor()->setFocus();
        co_return;
    }
    // What the user saw and chose to replace; should it change again meanwhile, the user is asked again.
    self->m_expected = changed.storedMarkdown;
    self->sendSave();
}

void SectionEditSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_editing->editor()->setReadOnly(saving);
    m_editing->saveButton()->setEnabled(!saving);
    m_editing->cancelButton()->setEnabled(!saving);
    m_status->setText(saving ? u"Saving..."_s : QString());
}

} // namespace vesparo
