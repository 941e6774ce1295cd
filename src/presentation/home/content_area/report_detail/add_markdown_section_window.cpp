/*
 * Takes a header, validates it on submit() and then goes one of two ways. Without a bloc it calls
 * m_onAdd and closes at once. With one it sends an event, locks the field and lets onReport()
 * decide from the following states whether to close, to show a refusal or to unlock for another
 * try.
 */
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/home/content_area/report_detail/new_section_header.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

AddMarkdownSectionWindow::AddMarkdownSectionWindow(QSet<QString> existingHeaders,
                                                   std::function<void(const QString &)> onAdd,
                                                   QWidget *parent)
    : QFrame(parent)
    , m_existing(std::move(existingHeaders))
    , m_onAdd(std::move(onAdd))
    , m_field(new QLineEdit(this))
    , m_error(new QLabel(this))
    , m_add(new QPushButton(u"Add"_s, this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
{
    setObjectName(u"addMarkdownSectionWindow"_s);
    setProperty("variant", u"dialog"_s);
    setFixedWidth(340);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(u"New Section"_s, this);
    title->setFont(kMyLightTheme.dialogTitle());
    column->addWidget(title);
    m_field->setPlaceholderText(u"Section Header"_s);
    column->addWidget(m_field);
    // The window grows to hold the whole message (the overlay follows its size), so the field keeps its
    // height and the message its words.
    m_error->setWordWrap(true);
    setForeground(m_error, kMyLightTheme.color(kMyLightTheme.error));
    m_error->hide();
    column->addWidget(m_error);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setProperty("variant", u"text"_s);
    m_add->setProperty("variant", u"text"_s);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    column->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &AddMarkdownSectionWindow::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &AddMarkdownSectionWindow::submit);
    // Pops without a result, whereas close() pops with true, so whoever opened the route can tell
    // a cancel from an add.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (auto *route = OverlayRoute::of(this))
            route->pop();
        Q_EMIT closeRequested();
    });
}

AddMarkdownSectionWindow *AddMarkdownSectionWindow::forReport(std::shared_ptr<ReportDetailBloc> bloc,
                                                              QSet<QString> existingHeaders,
                                                              std::optional<QString> content)
{
    // The callback stays empty because submit() looks at m_bloc first and never reaches it. The
    // bloc must not be null, as it is connected to right away.
    auto *window = new AddMarkdownSectionWindow(std::move(existingHeaders), {});
    window->m_bloc = std::move(bloc);
    window->m_content = std::move(content);
    connect(window->m_bloc.get(), &BlocBase::stateChanged, window, &AddMarkdownSectionWindow::onReport);
    return window;
}

void AddMarkdownSectionWindow::setWaiting(bool waiting)
{
    m_waiting = waiting;
    m_add->setEnabled(!waiting);
    // Read-only rather than disabled, so the field keeps its focus and its text while waiting.
    // Cancel stays usable.
    m_field->setReadOnly(waiting);
}

void AddMarkdownSectionWindow::onReport()
{
    // The bloc also emits states that have nothing to do with this window; before a submission and
    // after its answer they are ignored.
    if (!m_waiting)
        return;
    const auto &state = m_bloc->state();
    if (const auto *error = std::get_if<report_detail::ReportDetailErrorState>(&state)) {
        // Only a failed add with this very header and content ends the wait. Another error in the
        // report leaves the window waiting for its own answer.
        if (error->failedAdd && error->failedAdd->header == m_sent && error->failedAdd->content == m_content)
            setWaiting(false);
        return;
    }
    const auto *loaded = std::get_if<report_detail::ReportDetailLoadedState>(&state);
    if (!loaded)
        return;
    // Checked before the added section, and against m_sent, so a clash over another header is
    // passed over.
    if (loaded->sectionHeaderTaken && loaded->sectionHeaderTaken->header == m_sent) {
        // Someone else stored a section of that header meanwhile: the header stays, refused as it now is.
        for (const auto &section : loaded->markdownSections)
            m_existing.insert(section.header);
        setWaiting(false);
        // m_existing has to hold the stored headers by now: refuse() validates against it, and
        // with the old set it would find no error to show.
        refuse(*m_sent);
        return;
    }
    if (loaded->addedMarkdownSection) {
        setWaiting(false);
        close();
    }
}

void AddMarkdownSectionWindow::close()
{
    if (auto *route = OverlayRoute::of(this))
        route->pop(true);
    // Emitted with or without a route, so a window placed outside the overlay can be closed by its
    // owner.
    Q_EMIT closeRequested();
}

void AddMarkdownSectionWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Focus is taken on the next turn of the event loop, once the showing is done. With the field
    // as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
}

void AddMarkdownSectionWindow::refuse(const QString &header)
{
    m_field->setText(header);
    showError(validateNewSectionHeader(header, m_existing.values()));
}

void AddMarkdownSectionWindow::showError(const std::optional<QString> &error)
{
    // No error both empties and hides the label, so the window shrinks back.
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void AddMarkdownSectionWindow::submit()
{
    if (m_waiting)
        return;
    // Shown even when it is none, which clears the message of an earlier attempt.
    const auto error = validateNewSectionHeader(m_field->text(), m_existing.values());
    showError(error);
    if (error)
        return;
    // Trimmed as the validation does it, so the header sent is the one that was checked: "  Intro
    // " goes out as "Intro".
    const QString header = m_field->text().trimmed();
    if (m_bloc) {
        // The header and the waiting flag are set before add(), because onReport() needs both and
        // a state may come during the call.
        m_sent = header;
        setWaiting(true);
        m_bloc->add(report_detail::AddMarkdownSectionEvent{header, m_content});
        return;
    }
    if (m_onAdd)
        m_onAdd(header);
    close();
}

} // namespace vesparo
