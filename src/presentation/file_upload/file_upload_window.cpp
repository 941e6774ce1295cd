#include "presentation/file_upload/file_upload_window.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/file_upload/file_upload_bloc.h"
#include "bloc/ui/ui_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/icon_view.h"
#include "presentation/file_upload/file_upload_item.h"
#include "presentation/file_upload/file_upload_list_model.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "utils/elevation.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

using file_upload::FileUploadLoadedState;

constexpr int kShadow = 8;
constexpr int kRadius = 10;

const QString kUploadingNote = u"Please do not close the browser tab or refresh the page."_s;
const QString kFailedNote = u"Failed to upload some of the files. Please try again if needed."_s;
const QString kDoneNote = u"All files are uploaded."_s;
const QString kReportsLead = u"To build reports, go to "_s;
const QString kReportsLink = u"reports tab"_s;

QToolButton *headerButton(const QString &iconName, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon(iconName, kMyLightTheme.color(kThemeColours.strongSecondaryText)));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(34, 34);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    return button;
}

QString linkHtml()
{
    return u"<a href=\"reports\" style=\"color:%1; text-decoration:none\">%2</a>"_s.arg(
        cssColour(kThemeColours.link), kReportsLink);
}

} // namespace

FileUploadWindow::FileUploadWindow(std::shared_ptr<FileUploadBloc> uploads,
                                   std::shared_ptr<CaseListBloc> cases, std::shared_ptr<UIBloc> ui,
                                   std::shared_ptr<ErrorHandlingService> errors,
                                   std::function<void(const QString &)> navigate, QWidget *parent)
    : QWidget(parent)
    , m_uploads(std::move(uploads))
    , m_cases(std::move(cases))
    , m_ui(std::move(ui))
    , m_errors(std::move(errors))
    , m_navigate(std::move(navigate))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"FileUploadWindow"_s);
    setFixedWidth(kPanelWidth + 2 * kShadow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kShadow, kShadow, kShadow, 0);
    column->setSpacing(0);
    m_panel = new QWidget(this);
    column->addWidget(m_panel);
    auto *panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);

    auto *header = new QWidget(m_panel);
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(6);
    m_title = new QLabel(header);
    m_title->setObjectName(u"FileUploadTitle"_s);
    applyTextStyle(m_title, text_styles::kPanelTitle);
    m_counter = new QLabel(header);
    m_counter->setObjectName(u"FileUploadCounter"_s);
    m_counter->setFont(textFont(text_styles::kPanelTitle));
    setForeground(m_counter, t.color(t.secondaryText));
    m_check = new IconView(u"check_circle"_s, 20, t.color(kThemeColours.success), header);
    m_arrow = headerButton(u"keyboard_arrow_down"_s, QString(), header);
    m_arrow->setObjectName(u"FileUploadArrow"_s);
    m_close = headerButton(u"close"_s, u"Close"_s, header);
    m_close->setObjectName(u"FileUploadClose"_s);
    row->addWidget(m_title);
    row->addWidget(m_check);
    row->addWidget(m_counter);
    row->addStretch(1);
    row->addWidget(m_arrow);
    row->addWidget(m_close);
    panel->addWidget(header);

    m_model = new FileUploadListModel(
        [errors = m_errors](const std::exception_ptr &error) {
            return errors ? errors->getErrorMsg(error) : QString();
        },
        this);
    m_list = new QListView(m_panel);
    m_list->setObjectName(u"FileUploadList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new FileUploadItem(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setProperty("variant", u"clear"_s);
    panel->addWidget(m_list);

    m_note = new QLabel(m_panel);
    m_note->setObjectName(u"FileUploadNote"_s);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::RichText);
    m_note->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_note->setOpenExternalLinks(false);
    m_note->setContentsMargins(16, 8, 16, 14);
    m_note->setFont(textFont(text_styles::kSmallBold));
    setForeground(m_note, t.color(t.text));
    panel->addWidget(m_note);

    connect(m_note, &QLabel::linkActivated, this, [this] { openReportsTab(); });
    connect(m_arrow, &QToolButton::clicked, this, [this] {
        const auto *s = std::get_if<FileUploadLoadedState>(&m_uploads->state());
        if (s && s->minimized)
            m_uploads->add(file_upload::ExpandUploadWindowEvent{});
        else
            m_uploads->add(file_upload::MinimizeUploadWindowEvent{});
    });
    connect(m_close, &QToolButton::clicked, this,
            [this] { m_uploads->add(file_upload::ClearUploadedFilesEvent{}); });
    connect(m_uploads.get(), &BlocBase::stateChanged, this, &FileUploadWindow::onState);
    // The note names the selected case's reports; it changes with the selection.
    connect(m_cases.get(), &BlocBase::stateChanged, this, &FileUploadWindow::onState);
    parent->installEventFilter(this);
    onState();
}

FileUploadWindow::~FileUploadWindow() = default;

QString FileUploadWindow::title() const { return m_title->text(); }
QString FileUploadWindow::counter() const { return m_counter->isHidden() ? QString() : m_counter->text(); }
bool FileUploadWindow::checkShown() const { return !m_check->isHidden(); }
bool FileUploadWindow::noteHasLink() const { return m_noteLink; }

QString FileUploadWindow::note() const
{
    QString text = m_note->text();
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
    const bool visible = state && !state->uploads.isEmpty() && !state->hidden;
    if (!visible) {
        hide();
        return;
    }
    qsizetype done = 0, uploading = 0, failed = 0;
    for (const auto &row : state->uploads) {
        done += row.status == FileUploadStatus::done;
        uploading += row.status == FileUploadStatus::uploading;
        failed += row.status == FileUploadStatus::error;
    }
    const qsizetype total = state->uploads.size();
    const bool allDone = done == total;
    m_title->setText(allDone ? u"Files Uploaded"_s : u"Uploading Files"_s);
    m_check->setVisible(allDone);
    m_counter->setVisible(!allDone);
    m_counter->setText(u"("_s + QString::number(done + 1) + u'/' + QString::number(total) + u')');
    m_arrow->setIcon(icon(state->minimized ? u"keyboard_arrow_up" : u"keyboard_arrow_down",
                          kMyLightTheme.color(kThemeColours.strongSecondaryText)));
    m_close->setEnabled(uploading == 0);

    m_model->setUploads(state->uploads);
    m_list->setVisible(!state->minimized);
    int listHeight = 0;
    for (int i = 0; i < m_model->rowCount() && listHeight < kMaxListHeight; ++i)
        listHeight += FileUploadItem::heightFor(m_model->index(i), kPanelWidth);
    m_list->setFixedHeight(std::min(listHeight, kMaxListHeight));

    const auto *cases = std::get_if<case_list::CaseListLoadedState>(&m_cases->state());
    const bool caseSelected = cases && cases->selectedCaseId && !cases->selectedCaseId->isEmpty();
    const QString link = kReportsLead.toHtmlEscaped() + linkHtml() + u'.';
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
    // Above the pages, which come before it in the shell; below a cover that the shell lays over it all.
    show();
    // The rows may have just been folded away: settle the layout now, so the panel takes its new height
    // at once rather than at the next layout pass.
    m_panel->layout()->invalidate();
    m_panel->layout()->activate();
    m_panel->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    resize(width(), sizeHint().height());
    place();
}

void FileUploadWindow::openReportsTab()
{
    const auto *cases = std::get_if<case_list::CaseListLoadedState>(&m_cases->state());
    if (!cases)
        return;
    const QString caseId = cases->selectedCaseId.value_or(QString());
    if (caseId.isEmpty()) {
        // No case to build a report in: the list of cases is where one is chosen. The build-report flag
        // stays down, or it would open the wizard on whichever case comes next.
        if (m_navigate)
            m_navigate(u"/home/cases"_s);
        return;
    }
    m_ui->add(ui::MarkShowBuildReportWindowEvent{});
    if (m_navigate)
        m_navigate(u"/home/cases/"_s + caseId + u"/reports"_s);
}

void FileUploadWindow::place()
{
    auto *p = parentWidget();
    if (!p)
        return;
    move(p->width() - kRightInset - kPanelWidth - kShadow, p->height() - height());
}

bool FileUploadWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void FileUploadWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, 0);
    paintElevation(painter, card, kRadius, 6);
    QPainterPath path;
    path.moveTo(card.left(), card.bottom() + 1);
    path.lineTo(card.left(), card.top() + kRadius);
    path.arcTo(QRectF(card.left(), card.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.lineTo(card.right() - kRadius, card.top());
    path.arcTo(QRectF(card.right() - 2 * kRadius, card.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(card.right(), card.bottom() + 1);
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

} // namespace vesparo
