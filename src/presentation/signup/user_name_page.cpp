/*
 * Shows the name field of the first signup step and hands the name to the bloc together with the
 * visitor's invitation data. Typing goes through onTextEdited(), which sets the error and the Next
 * condition; the Next button and the Return key both end in next(), which sends a single event.
 * Changes of the bloc's state arrive in onState(), which refills the field from the stored name
 * and passes on the saving mark.
 */
#include "presentation/signup/user_name_page.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/signup/signup_page_frame.h"
#include "presentation/signup/signup_widgets.h"
#include "route/app_router.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

UserNamePage::UserNamePage(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"UserNamePage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SignupPageFrame({.stepText = u"Step 1 of 5"_s,
                                   .stepName = u"Your Name"_s,
                                   .progress = 0.2,
                                   .leading = SignupStep::Leading::close,
                                   .narrowButtons = SignupStep::NarrowButtons::next},
                                  this);
    layout->addWidget(m_frame);

    auto *content = m_frame->contentLayout();
    content->addWidget(signupTitle(u"Hello, what is your name?"_s, this));
    m_name = new LabeledField(u"Your full name"_s, u"Enter your full name"_s, u"person"_s, this);
    m_name->field()->setObjectName(u"userNameField"_s);
    m_name->field()->setInputMethodHints(Qt::ImhNoPredictiveText);
    content->addWidget(m_name);

    connect(m_name->field(), &QLineEdit::textEdited, this, &UserNamePage::onTextEdited);
    // Return does the same as the button, so it is held to the same enabled state.
    connect(m_name->field(), &QLineEdit::returnPressed, this, [this] {
        if (isComplete() && m_frame->nextButton()->isEnabled())
            next();
    });
    connect(m_frame, &SignupPageFrame::nextClicked, this, &UserNamePage::next);
    // Closing leaves the stored profile as it is: a later visit refills the page.
    connect(m_frame, &SignupPageFrame::leadingClicked, this, [this] { m_context.router.go(u"/auth"_s); });
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &UserNamePage::onState);

    // stateChanged reports later changes only, so the state held now is read here once.
    updateNameFromState();
    const auto &page = m_context.bloc->pageState();
    m_frame->setSaving(page && page->savingProfile);
    m_frame->setInputComplete(isComplete());
}

UserNamePage::~UserNamePage() = default;

bool UserNamePage::isComplete() const { return !m_name->field()->text().trimmed().isEmpty(); }

void UserNamePage::onState()
{
    const auto *page = std::get_if<SignupPageState>(&m_context.bloc->state());
    if (!page)
        return;
    m_frame->setSaving(page->savingProfile);
    // Until the profile has loaded, the field keeps what it holds.
    if (!page->isLoadingProfile)
        updateNameFromState();
    m_frame->setInputComplete(isComplete());
}

// A stored answer under "user_name" comes before the profile's name, even when that answer is
// empty. With "Ann" as the answer and "Ann Lee" in the profile the field shows "Ann"; an empty
// result never clears the field.
void UserNamePage::updateNameFromState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    const QString name = page->customValues.contains(u"user_name"_s)
                             ? page->customValues.value(u"user_name"_s)
                             : page->profilePayload.userName.value_or(QString());
    // Equal text stays untouched, so the cursor stays where it is.
    if (!name.isEmpty() && name != m_name->field()->text())
        m_name->field()->setText(name);
}

void UserNamePage::onTextEdited()
{
    m_touched = true;
    m_name->setError(isComplete() ? QString() : u"Please enter your name"_s);
    m_frame->setInputComplete(isComplete());
}

void UserNamePage::next()
{
    // The check is repeated here, so a call with only blanks in the field shows the error and
    // sends nothing.
    if (!isComplete()) {
        m_touched = true;
        m_name->setError(u"Please enter your name"_s);
        return;
    }
    // The name is trimmed, so " Ann " is sent as "Ann".
    AnswerQuestionAndNavigateEvent event{.questionId = u"user_name"_s,
                                         .optionId = u"name_input"_s,
                                         .customValue = m_name->field()->text().trimmed(),
                                         .nextPage = SignupPage::survey};
    // The visitor id and the invited address go with the name in both layouts: a narrow window must not
    // lose them.
    if (const auto *visitor =
            std::get_if<BindVisitorInfoUpdatedState>(&m_context.scope.bindVisitorInfoBloc()->state())) {
        // In any other visitor state both fields stay at their defaults and the name is sent
        // without them.
        event.visitorId = visitor->websiteVisitorId;
        event.linkInfo = visitor->details;
    }
    m_context.bloc->add(std::move(event));
}

} // namespace vesparo
