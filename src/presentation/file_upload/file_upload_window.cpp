/*
 * Keeps the upload panel in step with the upload queue and the selected case. Both blocs' state
 * changes lead to one handler, which rebuilds header, list and note from the current states, and
 * the constructor calls it once for the first display. Buttons do not change the panel themselves:
 * they add events to the upload bloc, and the result comes back as a new state. The upload and
 * case blocs must not be null; the error service and the navigate function may be empty.
 */
#include "presentation/file_upload/file_upload_window.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/file_upload/file_upload_item.h"
#include "presentation/file_upload/file_upload_list_model.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

using file_upload::FileUploadLoadedState;

const QString kUploadingNote = u"Please do not close the browser tab or refresh the page."_s;
const QString kFailedNote = u"Failed to upload some of the files. Please try again if needed."_s;
const QString kDoneNote = u"All files are uploaded."_s;
const QString kReportsLead = u"To build reports, go to "_s;
const QString kReportsLink = u"reports tab"_s;

QString linkHtml()
{
    // The href is only a marker: the label does not open links itself, and the handler of
    // linkActivated ignores the address.
    return u"<a href=\"reports\" style=\"color:%1; text-decoration:none\">%2</a>"_s.arg(
        cssColour(kThemeColours.link), kReportsLink);
}

} // namespace

FileUploadWindow::FileUploadWindow(std::shared_ptr<FileUploadBloc> uploads,
                                   std::shared_ptr<CaseListBloc> cases, std::shared_ptr<UIBloc> ui,
                                   std::shared_ptr<ErrorHandlingService> errors,
                                   std::function<void(const QString &)> navigate, QWidget *parent)
    : CornerPanel(u"FileUpload"_s, QColor::fromRgba(kThemeColours.success), parent)
    , m_uploads(std::move(uploads))
    , m_cases(std::move(cases))
    , m_ui(std::move(ui))
    , m_errors(std::move(errors))
    , m_navigate(std::move(navigate))
{
    const auto &t = kMyLightTheme;
    m_model = new FileUploadListModel(
        [errors = m_errors](const std::exception_ptr &error) {
            return errors ? errors->getErrorMsg(error) : QString();
        },
        this);
    list()->setModel(m_model);
    list()->setItemDelegate(new FileUploadItem(list()));
    // Rows differ in height with their status and texts, so the view must not reuse one row's size
    // for the others.
    list()->setUniformItemSizes(false);

    m_note = new QLabel(this);
    m_note->setObjectName(u"FileUploadNote"_s);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::RichText);
    m_note->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_note->setOpenExternalLinks(false);
    m_note->setContentsMargins(16, 8, 16, 14);
    m_note->setFont(textFont(text_styles::kSmallBold));
    setForeground(m_note, t.color(t.text));
    cardLayout()->addWidget(m_note);

    connect(m_note, &QLabel::linkActivated, this, [this] { openReportsTab(); });
    connect(arrowButton(), &QToolButton::clicked, this, [this] {
        // The fold state is read from the bloc on each click, so the panel keeps no flag of its
        // own that could drift from it. Any state other than a loaded one leads to the minimize
        // event.
        const auto *s = std::get_if<FileUploadLoadedState>(&m_uploads->state());
        if (s && s->minimized)
            m_uploads->add(file_upload::ExpandUploadWindowEvent{});
        else
            m_uploads->add(file_upload::MinimizeUploadWindowEvent{});
    });
    connect(closeButton(), &QToolButton::clicked, this,
            [this] { m_uploads->add(file_upload::ClearUploadedFilesEvent{}); });
    connect(m_uploads.get(), &BlocBase::stateChanged, this, &FileUploadWindow::onState);
    // The note names the selected case's reports; it changes with the selection.
    connect(m_cases.get(), &BlocBase::stateChanged, this, &FileUploadWindow::onState);
    onState();
}

FileUploadWindow::~FileUploadWindow() = default;

bool FileUploadWindow::noteHasLink() const { return m_noteLink; }

QString FileUploadWindow::note() const
{
    QString text = m_note->text();
    // Line breaks are turned into newlines before the tags are removed, or the pattern would take
    // them away too and join the two sentences of the failure note on one line.
    text.replace(u"<br>"_s, u"\n"_s);
    static const QRegularExpression tags(u"<[^>]*>"_s);
    return text.remove(tags);
}

void FileUploadWindow::onState()
{
    const auto *state = std::get_if<FileUploadLoadedState>(&m_uploads->state());
    // Said once, in the state that carries it: a later change of the case list rebuilds from the same state.
    if (state && state->startFailure && state->serial != m_toldSerial) {
        m_toldSerial = state->serial;
        const QString message = m_errors ? m_errors->getErrorMsg(state->startFailure->error) : QString();
        showSnackBar(this, u"Failed to upload "_s + state->startFailure->filename + u": "_s + message,
                     SnackBarStyle::Error);
    }
    // Comes after the failure message on purpose: a file that could not start may leave the queue
    // empty, and the user must still be told. While hidden, the header, rows and note keep their
    // last content.
    const bool visible = state && !state->uploads.isEmpty() && !state->hidden;
    if (!visible) {
        hide();
        return;
    }
    qsizetype done = 0, uploading = 0, failed = 0;
    for (const auto &row : state->uploads) {
        // Each comparison adds 0 or 1.
        done += row.status == FileUploadStatus::done;
        uploading += row.status == FileUploadStatus::uploading;
        failed += row.status == FileUploadStatus::error;
    }
    const qsizetype total = state->uploads.size();
    showHeader(done == total ? u"Files Uploaded"_s : u"Uploading Files"_s, done, total, state->minimized);
    // Closing clears the uploads, so it is blocked while any row is still uploading; failed rows
    // do not block it.
    closeButton()->setEnabled(uploading == 0);

    // The model must have the new rows before the heights are measured below, because heightFor
    // reads its texts and status through the model's indexes.
    m_model->setUploads(state->uploads);
    list()->setVisible(!state->minimized);
    int listHeight = 0;
    // Stops measuring once the limit is reached, so a long queue costs no more than the rows that
    // fit. The last row added may overshoot, which the std::min below cuts back.
    for (int i = 0; i < m_model->rowCount() && listHeight < kMaxListHeight; ++i)
        listHeight += FileUploadItem::heightFor(m_model->index(i), kPanelWidth);
    list()->setFixedHeight(std::min(listHeight, kMaxListHeight));

    const auto *cases = std::get_if<case_list::CaseListLoadedState>(&m_cases->state());
    const bool caseSelected = cases && cases->selectedCaseId && !cases->selectedCaseId->isEmpty();
    const QString link = kReportsLead.toHtmlEscaped() + linkHtml() + u'.';
    // The first match wins: with one row uploading and two failed, the note still asks the user to
    // keep the page open. The failure note carries the link even without a selected case, and
    // openReportsTab handles that by going to the case list. Each branch sets m_noteLink together
    // with the text so that noteHasLink stays true to it.
    if (uploading > 0) {
        m_note->setText(kUploadingNote.toHtmlEscaped());
        m_noteLink = false;
    } else if (failed > 0) {
        m_note->setText(kFailedNote.toHtmlEscaped() + u" <br>"_s + link);
        m_noteLink = true;
    } else if (caseSelected) {
        m_note->setText(kDoneNote.toHtmlEscaped() + u' ' + link);
        m_noteLink = true;
    } else {
        m_note->setText(kDoneNote.toHtmlEscaped());
        m_noteLink = false;
    }
    settle();
}

void FileUploadWindow::openReportsTab()
{
    const auto *cases = std::get_if<case_list::CaseListLoadedState>(&m_cases->state());
    if (!cases)
        return;
    // A missing id and an empty one are treated alike from here on.
    const QString caseId = cases->selectedCaseId.value_or(QString());
    if (caseId.isEmpty()) {
        // No case to build a report in: the list of cases is where one is chosen. The build-report flag
        // stays down, or it would open the wizard on whichever case comes next.
        if (m_navigate)
            m_navigate(u"/home/cases"_s);
        return;
    }
    // The flag is raised before navigating, so the event has been added by the time the reports
    // location is requested. A case id of "42" leads to "/home/cases/42/reports".
    m_ui->add(ui::MarkShowBuildReportWindowEvent{});
    if (m_navigate)
        m_navigate(u"/home/cases/"_s + caseId + u"/reports"_s);
}

} // namespace vesparo
