#include "presentation/home/content_area/report_detail/section_edit_sheet.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

SectionEditSheet::SectionEditSheet(MarkdownSection section, std::shared_ptr<ReportDetailBloc> bloc,
                                   QWidget *parent)
    : QFrame(parent)
    , m_section(std::move(section))
    , m_bloc(std::move(bloc))
    , m_stack(new QStackedWidget(this))
    , m_status(new QLabel(this))
{
    setObjectName(u"sectionEditSheet"_s);
    setProperty("variant", u"sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(m_section.header, this);
    title->setFont(kMyLightTheme.titleMedium());
    head->addWidget(title, 1);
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

SectionEditSheet::~SectionEditSheet() = default;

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
    if (m_saving && loaded->finishedMarkdownUpdate) {
        m_done = true;
        Q_EMIT closeRequested(true);
        return;
    }
    if (loaded->isEditing && !m_editing) {
        m_editing = new ReportSectionEditing(m_section, this);
        m_stack->addWidget(m_editing);
        m_stack->setCurrentWidget(m_editing);
        connect(m_editing, &ReportSectionEditing::finishEditing, this, &SectionEditSheet::save);
        connect(m_editing, &ReportSectionEditing::cancelEditing, this, [this] {
            if (m_saving || m_done)
                return;
            m_done = true;
            m_bloc->add(CancelEditMarkdownSectionEvent{});
            Q_EMIT closeRequested(false);
        });
        m_editing->editor()->setFocus();
    }
}

void SectionEditSheet::save(const QString &header, const QString &markdown)
{
    if (m_saving || m_done)
        return;
    setSaving(true);
    m_bloc->add(FinishEditingMarkdownSectionEvent{header, markdown});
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
