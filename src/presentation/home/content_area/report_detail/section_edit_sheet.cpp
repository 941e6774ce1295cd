#include "presentation/home/content_area/report_detail/section_edit_sheet.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/my_circle_loading.h"
#include "utils/my_light_theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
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
    , m_editor(new QPlainTextEdit(this))
    , m_status(new QLabel(this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
    , m_save(new QPushButton(u"Save"_s, this))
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
    m_cancel->setProperty("variant", u"text"_s);
    m_save->setProperty("variant", u"outlined"_s);
    head->addWidget(m_cancel);
    head->addWidget(m_save);
    column->addLayout(head);

    auto *waiting = new QWidget(this);
    waiting->setObjectName(u"editSheetWaiting"_s);
    waiting->setStyleSheet(u"#editSheetWaiting { background: %1; border-radius: 8px; }"_s.arg(
        kMyLightTheme.color(kMyLightTheme.surfaceTint).name()));
    auto *waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(new MyCircleLoading(waiting), 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);
    m_editor->setObjectName(u"sectionMarkdownEditor"_s);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_stack->addWidget(m_editor);
    column->addWidget(m_stack, 1);
    m_save->setEnabled(false);

    connect(m_save, &QPushButton::clicked, this, &SectionEditSheet::save);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_saving || m_done)
            return;
        m_done = true;
        m_bloc->add(CancelEditMarkdownSectionEvent{});
        Q_EMIT closeRequested(false);
    });
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &SectionEditSheet::onState);
    onState();
}

SectionEditSheet::~SectionEditSheet() = default;

bool SectionEditSheet::isEditorShown() const { return m_stack->currentWidget() == m_editor; }

void SectionEditSheet::onState()
{
    if (m_done)
        return;
    const auto &state = m_bloc->state();
    if (std::holds_alternative<ReportDetailErrorState>(state)) {
        // The save failed: the text stays for another try.
        if (m_saving)
            setSaving(false);
        return;
    }
    const auto *loaded = std::get_if<ReportDetailLoadedState>(&state);
    if (!loaded)
        return;
    if (m_saving && loaded->finishedMarkdownUpdate) {
        m_done = true;
        Q_EMIT closeRequested(true);
        return;
    }
    if (loaded->isEditing && !m_editorFilled) {
        m_editorFilled = true;
        m_editor->setPlainText(m_section.markdown);
        m_stack->setCurrentWidget(m_editor);
        m_save->setEnabled(true);
        m_editor->setFocus();
    }
}

void SectionEditSheet::save()
{
    if (m_saving || m_done || !m_editorFilled)
        return;
    setSaving(true);
    m_bloc->add(FinishEditingMarkdownSectionEvent{m_section.header, m_editor->toPlainText()});
}

void SectionEditSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_editor->setReadOnly(saving);
    m_save->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_status->setText(saving ? u"Saving..."_s : QString());
}

} // namespace vesparo
