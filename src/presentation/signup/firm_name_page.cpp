/*
 * Asks for the name of the user's firm and hands it to the signup bloc with the page to open next.
 * The bloc's page state flows in through onState and updateValuesFromState, which pick the wording
 * and fill the field, and answers flow out as events. The field's own text decides whether the
 * step is complete, so each path that may change that text has to pass the result on to the frame.
 */
#include "presentation/signup/firm_name_page.h"

#include "bloc/signup/signup_bloc.h"
#include "presentation/signup/signup_page_frame.h"
#include "presentation/signup/signup_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

// An unanswered question (nullopt) equals neither string, so it gets the general wording, as does
// an answer other than these two. "medical" gives the label "Clinic name", for example.
FirmNamePage::Wording FirmNamePage::wordingFor(const std::optional<QString> &practicing)
{
    if (practicing == u"legal"_s)
        return {u"What is your law firm name?"_s, u"Law firm name"_s, u"Enter your law firm name"_s,
                u"account_balance"_s};
    if (practicing == u"medical"_s)
        return {u"What is your clinic name?"_s, u"Clinic name"_s, u"Enter your clinic name"_s,
                u"local_hospital"_s};
    return {u"What is your organization name?"_s, u"Organization name"_s, u"Enter your organization name"_s,
            u"business"_s};
}

FirmNamePage::FirmNamePage(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"FirmNamePage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SignupPageFrame({.stepText = u"Step 3 of 5"_s,
                                   .stepName = u"Firm Information"_s,
                                   .progress = 0.6,
                                   .leading = SignupStep::Leading::back,
                                   .narrowButtons = SignupStep::NarrowButtons::backAndNext},
                                  this);
    layout->addWidget(m_frame);
    m_title = signupTitle(QString(), this);
    m_frame->contentLayout()->addWidget(m_title);
    m_name = new LabeledField(QString(), QString(), QString(), this);
    m_name->field()->setObjectName(u"firmNameField"_s);
    m_frame->contentLayout()->addWidget(m_name);

    // textEdited fires for typing only, not for setText, so filling the field from the state never
    // raises the "Please enter" error.
    connect(m_name->field(), &QLineEdit::textEdited, this, &FirmNamePage::validate);
    // Enter must not do what a click could not, so it also looks at the enabled state of the Next
    // button.
    connect(m_name->field(), &QLineEdit::returnPressed, this, [this] {
        if (isComplete() && m_frame->nextButton()->isEnabled())
            next();
    });
    connect(m_frame, &SignupPageFrame::nextClicked, this, &FirmNamePage::next);
    const auto back = [this] { m_context.bloc->add(NavigateToPreviousPageEvent{}); };
    connect(m_frame, &SignupPageFrame::backClicked, this, back);
    connect(m_frame, &SignupPageFrame::leadingClicked, this, back);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &FirmNamePage::onState);

    // Connecting does not replay an earlier state, so the current one is read once by hand here.
    updateValuesFromState();
    const auto &page = m_context.bloc->pageState();
    m_frame->setSaving(page && page->savingProfile);
    m_frame->setInputComplete(isComplete());
}

FirmNamePage::~FirmNamePage() = default;

QString FirmNamePage::titleText() const { return m_title->text(); }

// A name made of blanks counts as empty, in line with the trimming in next().
bool FirmNamePage::isComplete() const { return !m_name->field()->text().trimmed().isEmpty(); }

void FirmNamePage::applyWording()
{
    const Wording wording = wordingFor(m_practicing);
    m_title->setText(wording.title);
    m_name->setLabelText(wording.label);
    m_name->field()->setPlaceholderText(wording.hint);
    m_name->setIcon(wording.iconName);
}

void FirmNamePage::onState()
{
    const auto *page = std::get_if<SignupPageState>(&m_context.bloc->state());
    if (!page)
        return;
    m_frame->setSaving(page->savingProfile);
    // While the profile is still loading the field and wording stay as they are; only the saving
    // flag is passed on.
    if (!page->isLoadingProfile)
        updateValuesFromState();
    // The update above may have filled the field through setText, which does not run validate(),
    // so completeness is worked out again.
    m_frame->setInputComplete(isComplete());
}

void FirmNamePage::updateValuesFromState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    // Set before applyWording(), which reads it. The contains() check keeps "no answer" apart from
    // an answer that is an empty string.
    m_practicing = page->selectedOptionIds.contains(u"practicing"_s)
                       ? std::optional(page->selectedOptionIds.value(u"practicing"_s))
                       : std::nullopt;
    applyWording();
    // The answer given in this signup wins over the name in the profile, even when that answer is
    // empty.
    const QString name = page->customValues.contains(u"firm_name"_s)
                             ? page->customValues.value(u"firm_name"_s)
                             : page->profilePayload.firmName.value_or(QString());
    // An empty name leaves typed text alone, and an equal one is skipped because setText would
    // move the cursor to the end.
    if (!name.isEmpty() && name != m_name->field()->text())
        m_name->field()->setText(name);
}

void FirmNamePage::validate()
{
    // The label is reused in lower case, so a clinic reads "Please enter clinic name".
    m_name->setError(isComplete() ? QString()
                                  : u"Please enter "_s + wordingFor(m_practicing).label.toLower());
    m_frame->setInputComplete(isComplete());
}

void FirmNamePage::next()
{
    if (!isComplete()) {
        validate();
        return;
    }
    const auto &page = m_context.bloc->pageState();
    // A profile that already has an e-mail goes straight to the mobile step; without one the
    // e-mail step comes first.
    const bool hasEmail = page && page->profilePayload.email;
    m_context.bloc->add(AnswerQuestionAndNavigateEvent{.questionId = u"firm_name"_s,
                                                       .optionId = u"firm_input"_s,
                                                       .customValue = m_name->field()->text().trimmed(),
                                                       .nextPage = hasEmail ? SignupPage::mobileVerification
                                                                            : SignupPage::emailVerification});
}

} // namespace vesparo
