/*
 * Asks for the claimant's first and last name and sends them to the flow's bloc, which creates the
 * case. `next` marks the page as busy at once, and the bloc's following page states then set that
 * mark through `onState`. There are two Next buttons, one inside the form for wide windows and one
 * in the foot bar for narrow ones, and both lead to `next`.
 */
#include "presentation/create_report/pages/case_info_page.h"

#include "bloc/create_report/create_report_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/create_report/create_report_navigation_screen.h"
#include "presentation/create_report/create_report_page_frame.h"
#include "presentation/signup/signup_widgets.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace first_report;

namespace {

QLabel *plain(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Fixed to plain text, because QLabel otherwise guesses the format and could read a text as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    setForeground(label, color);
    return label;
}

QLineEdit *nameField(const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    return field;
}

} // namespace

CaseInfoPage::CaseInfoPage(CreateReportContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"CaseInfoPage"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new CreateReportPageFrame(600, this);
    m_frame->setCentredVertically(true);
    root->addWidget(m_frame);
    connect(m_frame, &CreateReportPageFrame::closeClicked, this,
            [this] { showSkipCaseSetupDialog(this, m_context.router); });

    m_form = new QWidget(m_frame->column());
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);
    form->addWidget(signupTitle(u"Let's get started on your first case"_s, m_form));
    form->addWidget(
        plain(u"Tell us who this case is for:"_s, textFont(text_styles::kLead), t.color(t.text), m_form));

    auto *box = new QFrame(m_form);
    box->setObjectName(u"CaseInfoBox"_s);
    box->setStyleSheet(u"#CaseInfoBox { background: white; border: 1px solid %1; border-radius: 8px; }"_s.arg(
        t.color(t.disabledGrey).name()));
    auto *fields = new QVBoxLayout(box);
    fields->setContentsMargins(20, 20, 20, 20);
    fields->setSpacing(8);
    const QFont label = textFont(text_styles::kBodyMedium);
    fields->addWidget(plain(u"Claimant First Name"_s, label, t.color(t.text), box));
    m_firstName = nameField(u"Enter claimant's first name"_s, box);
    m_firstName->setObjectName(u"ClaimantFirstName"_s);
    fields->addWidget(m_firstName);
    fields->addSpacing(8);
    fields->addWidget(plain(u"Claimant Last Name"_s, label, t.color(t.text), box));
    m_lastName = nameField(u"Enter claimant's last name"_s, box);
    m_lastName->setObjectName(u"ClaimantLastName"_s);
    fields->addWidget(m_lastName);
    form->addWidget(box);

    m_wideNextRow = new QWidget(m_form);
    // The row keeps its height while the button inside is hidden, so the form does not jump when
    // the second name is filled in.
    m_wideNextRow->setFixedHeight(48);
    auto *wideRow = new QHBoxLayout(m_wideNextRow);
    wideRow->setContentsMargins(0, 0, 0, 0);
    wideRow->addStretch(1);
    m_wideNext = new BusyButton(u"Next"_s, m_wideNextRow);
    m_wideNext->setObjectName(u"CaseInfoNextWide"_s);
    m_wideNext->setFixedSize(100, 48);
    setButtonHeight(m_wideNext, 48);
    wideRow->addWidget(m_wideNext);
    form->addWidget(m_wideNextRow);
    m_frame->content()->addWidget(m_form);

    m_creating = new QWidget(m_frame->column());
    auto *creating = new QVBoxLayout(m_creating);
    creating->setSpacing(16);
    creating->addWidget(new MyCircleLoading(m_creating), 0, Qt::AlignHCenter);
    auto *creatingText =
        plain(u"Creating your case..."_s, textFont(text_styles::kLead), t.color(t.secondaryText), m_creating);
    creatingText->setAlignment(Qt::AlignCenter);
    creating->addWidget(creatingText);
    m_frame->content()->addWidget(m_creating);

    m_narrowNext = new BusyButton(u"Next"_s, m_frame->footer());
    m_narrowNext->setObjectName(u"CaseInfoNextNarrow"_s);
    setButtonHeight(m_narrowNext, 50);
    m_frame->footerLayout()->addWidget(m_narrowNext, 1);

    for (auto *field : {m_firstName, m_lastName})
        connect(field, &QLineEdit::textChanged, this, &CaseInfoPage::refresh);
    for (auto *button : {m_wideNext, m_narrowNext})
        connect(button, &QPushButton::clicked, this, &CaseInfoPage::next);
    connect(m_firstName, &QLineEdit::returnPressed, m_lastName, qOverload<>(&QWidget::setFocus));
    // Enter does not pass through a button, so the button's own enabled state cannot hold it back
    // here.
    connect(m_lastName, &QLineEdit::returnPressed, this, [this] {
        if (canProceed() && !m_creatingCase)
            next();
    });
    connect(m_frame, &CreateReportPageFrame::layoutChanged, this, &CaseInfoPage::refresh);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &CaseInfoPage::onState);
    // Comes last, as `refresh` touches widgets made throughout this constructor. It also brings in
    // the names and the busy mark when the page is built in the middle of the flow.
    onState();
}

CaseInfoPage::~CaseInfoPage() = default;

// The button that belongs to the current width; in wide mode it may be hidden while a name is
// missing.
BusyButton *CaseInfoPage::nextButton() const { return m_frame->isNarrow() ? m_narrowNext : m_wideNext; }

bool CaseInfoPage::canProceed() const
{
    // Trims only for the test: a name of blanks counts as missing, while " Ann " passes.
    return !m_firstName->text().trimmed().isEmpty() && !m_lastName->text().trimmed().isEmpty();
}

void CaseInfoPage::onState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    // Once the case exists its names come back; before that the fields keep what was typed.
    if (page->createdCase) {
        // An empty stored name leaves the field alone. `setText` emits `textChanged` when the text
        // differs, so `refresh` may run here with the old `m_creatingCase`; the call at the end
        // has the last word.
        if (!page->createdCase->contact.firstName.isEmpty())
            m_firstName->setText(page->createdCase->contact.firstName);
        if (!page->createdCase->contact.lastName.isEmpty())
            m_lastName->setText(page->createdCase->contact.lastName);
    }
    // Replaces the value `next` set in advance. If the flow reports false again, the form returns
    // with its text, since it was hidden and not rebuilt.
    m_creatingCase = page->creatingCase;
    refresh();
}

// Sets visibility and enabled state from three inputs: the frame's mode, the two names and
// `m_creatingCase`. Code that changes one of them has to see that this runs afterwards.
void CaseInfoPage::refresh()
{
    const bool narrow = m_frame->isNarrow();
    const bool proceed = canProceed();
    m_form->setVisible(!m_creatingCase);
    m_creating->setVisible(m_creatingCase);
    // Wide: Next belongs to the form and shows only once both names are there.
    m_wideNextRow->setVisible(!narrow);
    m_wideNext->setVisible(proceed);
    m_wideNext->setBusy(m_creatingCase);
    m_wideNext->setAllowed(proceed && !m_creatingCase);
    // Narrow: always shown in the foot bar, enabled once both names are there.
    m_frame->footer()->setVisible(narrow);
    m_narrowNext->setBusy(m_creatingCase);
    m_narrowNext->setAllowed(proceed && !m_creatingCase);
}

void CaseInfoPage::next()
{
    if (!canProceed() || m_creatingCase)
        return;
    // As typed: the names keep their blanks.
    m_context.bloc->add(CreateCaseAndNavigateEvent{m_firstName->text(), m_lastName->text()});
    // Taken at once: a second press before the flow answers sends nothing more.
    m_creatingCase = true;
    refresh();
    // A copy, so its shared pointers keep the blocs alive until the timer fires.
    const CreateReportContext context = m_context;
    // Recorded on a later turn of the event loop, after the click is handled, so the path is that
    // of the route current by then. With `this` as the timer's context, nothing is recorded if the
    // page is deleted first.
    QTimer::singleShot(
        0, this, [context] { context.track(user_event_names::kSignupCreateCaseButtonClicked.toString()); });
}

} // namespace vesparo
