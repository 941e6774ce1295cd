/*
 * Builds the survey step of the signup wizard from three groups of radio tiles and turns the
 * choices into events on the shared bloc. A tile click runs choose(), which updates the page's own
 * optionals and sends the answer; state changes of the bloc come back through onState(), which
 * copies the stored answers in again. refresh() then pushes the optionals into the tiles, the free
 * text field and the frame, so it has to follow a change to them. next() picks the following page
 * from the answers and the visitor's invitation.
 */
#include "presentation/signup/survey_page.h"

#include "bloc/bind_visitor_info/bind_visitor_info_bloc.h"
#include "bloc/signup/signup_bloc.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/flow_layout.h"
#include "presentation/components/window_width_watcher.h"
#include "presentation/signup/signup_page_frame.h"
#include "presentation/signup/signup_widgets.h"
#include "utils/breakpoints.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace signup;

namespace {
// These ids serve both as keys into the bloc's stored answers and as tile tags, so a renamed one
// no longer finds answers stored under the old key.
const QString kReferrer = u"referrer"_s;
const QString kPracticing = u"practicing"_s;
const QString kVolume = u"volume"_s;
const QString kOthers = u"others"_s;
} // namespace

// The ids go to the bloc and are compared with stored answers, while the labels are for display.
// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<SurveyPage::Option> &SurveyPage::referrerOptions()
{
    static const QList<Option> options{{u"google"_s, u"Google"_s},
                                       {u"chatgpt"_s, u"ChatGPT"_s},
                                       {u"word_of_mouth"_s, u"Word of Mouth"_s},
                                       {u"linkedin"_s, u"LinkedIn"_s},
                                       {kOthers, u"Others"_s}};
    return options;
}

const QList<SurveyPage::Option> &SurveyPage::practicingOptions()
{
    static const QList<Option> options{
        {u"legal"_s, u"Legal"_s}, {u"medical"_s, u"Medical"_s}, {kOthers, u"Others"_s}};
    return options;
}

const QList<SurveyPage::Option> &SurveyPage::volumeOptions()
{
    static const QList<Option> options{{u"0_10"_s, u"0-10"_s},
                                       {u"10_50"_s, u"10-50"_s},
                                       {u"50_500"_s, u"50-500"_s},
                                       {u"500_plus"_s, u"500+"_s}};
    return options;
}

SurveyPage::SurveyPage(SignupContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(u"SurveyPage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SignupPageFrame({.stepText = u"Step 2 of 5"_s,
                                   .stepName = u"Survey"_s,
                                   .progress = 0.4,
                                   .leading = SignupStep::Leading::back,
                                   .narrowButtons = SignupStep::NarrowButtons::backAndNext},
                                  this);
    layout->addWidget(m_frame);

    auto *content = m_frame->contentLayout();
    content->setSpacing(28);
    content->addWidget(signupTitle(u"Help us understand your needs better"_s, this));
    auto *referrer = question(kReferrer, u"1. How did you find us?"_s, referrerOptions());
    m_specify = new LabeledField(u"Please specify"_s, u"Enter details"_s, QString(), referrer);
    m_specify->field()->setObjectName(u"referrerSpecifyField"_s);
    referrer->layout()->addWidget(m_specify);
    content->addWidget(referrer);
    content->addWidget(
        question(kPracticing, u"2. What is your professional background?"_s, practicingOptions()));
    content->addWidget(question(kVolume, u"3. How many cases do you review per month?"_s, volumeOptions()));

    // textEdited reports typing but not setText(), so filling the field from the state does not
    // mark it as edited.
    connect(m_specify->field(), &QLineEdit::textEdited, this, [this] {
        // Nothing is sent while typing: the text goes with Next.
        m_edited = true;
        m_referrer = kOthers;
        refresh();
    });
    connect(m_frame, &SignupPageFrame::nextClicked, this, &SurveyPage::next);
    const auto back = [this] {
        // A typed "Others" goes with Next; going back keeps it in the wizard so that it is here again.
        const QString typed = m_specify->field()->text().trimmed();
        if (m_referrer == kOthers && m_edited && !typed.isEmpty())
            m_context.bloc->add(KeepUnsentAnswerEvent{kReferrer, kOthers, typed});
        m_context.bloc->add(NavigateToPreviousPageEvent{});
    };
    connect(m_frame, &SignupPageFrame::backClicked, this, back);
    connect(m_frame, &SignupPageFrame::leadingClicked, this, back);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &SurveyPage::onState);

    updateValuesFromState();
    refresh();
    new WindowWidthWatcher(this, {.ownResize = true}, [this] {
        m_frame->setContentMaxWidth(window()->width() >= kNarrowWidth ? 870 : 600);
    });
}

SurveyPage::~SurveyPage() = default;

QWidget *SurveyPage::question(const QString &questionId, const QString &text, const QList<Option> &options)
{
    const auto &t = kMyLightTheme;
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *label = new QLabel(text, box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(textFont(text_styles::kLeadSemiBold));
    setForeground(label, t.color(t.text));
    column->addWidget(label);
    auto *tiles = new QWidget(box);
    auto *flow = new FlowLayout(tiles, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &option : options) {
        auto *tile = new RadioTile(option.id, option.label, tiles);
        // The property ties the tile to its question; tile() and refresh() read it back to tell
        // the groups apart.
        tile->setProperty("questionId", questionId);
        connect(tile, &RadioTile::clicked, this,
                [this, questionId, id = option.id] { choose(questionId, id); });
        flow->addWidget(tile);
        m_tiles << tile;
    }
    column->addWidget(tiles);
    return box;
}

// Both ids must match because "others" is an option of the referrer and of the background
// question. An unknown pair gives null.
RadioTile *SurveyPage::tile(const QString &questionId, const QString &optionId) const
{
    for (auto *tile : m_tiles) {
        if (tile->property("questionId").toString() == questionId && tile->optionId() == optionId)
            return tile;
    }
    return nullptr;
}

// All three questions need an answer, and a referrer of "others" also needs text that is more than
// blanks. With "others", "legal" and "0_10" chosen, a field holding two spaces gives false and
// "Radio" gives true. "Others" as the background asks for no text.
bool SurveyPage::canProceed() const
{
    if (!m_referrer || !m_practicing || !m_volume)
        return false;
    return *m_referrer != kOthers || !m_specify->field()->text().trimmed().isEmpty();
}

void SurveyPage::choose(const QString &questionId, const QString &optionId)
{
    if (questionId == kReferrer) {
        m_referrer = optionId;
        // Text left in the field would make updateValuesFromState() switch the referrer back to
        // "others" on the next state.
        if (optionId != kOthers)
            m_specify->field()->clear();
        m_edited = false;
        refresh();
        // "Others" is saved with its text, when Next is pressed.
        if (optionId != kOthers)
            m_context.bloc->add(AnswerQuestionEvent{kReferrer, optionId});
        return;
    }
    (questionId == kPracticing ? m_practicing : m_volume) = optionId;
    refresh();
    m_context.bloc->add(AnswerQuestionEvent{questionId, optionId});
}

// Runs on each bloc change but reacts to the page state alone. While the profile is loading the
// answers on screen are kept, yet refresh() still updates the saving mark and the Next condition.
void SurveyPage::onState()
{
    const auto *page = std::get_if<SignupPageState>(&m_context.bloc->state());
    if (!page)
        return;
    if (!page->isLoadingProfile)
        updateValuesFromState();
    refresh();
}

// Typed text has priority over the stored referrer: with "Radio" in the field and "google" stored,
// the referrer becomes "others". An edited field that is now empty keeps the referrer as it was,
// and otherwise the stored value is taken. The background and the volume are read from the state
// each time.
void SurveyPage::updateValuesFromState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    const auto stored = [&](const QString &key) -> std::optional<QString> {
        if (!page->selectedOptionIds.contains(key))
            return std::nullopt;
        return page->selectedOptionIds.value(key);
    };
    if (!m_specify->field()->text().trimmed().isEmpty()) {
        m_referrer = kOthers;
        m_edited = true;
    } else if (!m_edited) {
        m_referrer = stored(kReferrer);
    }
    m_practicing = stored(kPracticing);
    m_volume = stored(kVolume);
    if (!m_referrer)
        return;
    if (*m_referrer == kOthers && !m_edited) {
        const QString typed = page->customValues.value(kReferrer);
        // setText() moves the cursor to the end, so equal text is not written again.
        if (m_specify->field()->text() != typed)
            m_specify->field()->setText(typed);
    } else if (*m_referrer != kOthers && !m_edited) {
        m_specify->field()->clear();
    }
}

void SurveyPage::refresh()
{
    for (auto *tile : std::as_const(m_tiles)) {
        const QString question = tile->property("questionId").toString();
        const auto &selected = question == kReferrer     ? m_referrer
                               : question == kPracticing ? m_practicing
                                                         : m_volume;
        // An unanswered question has an empty optional, which leaves each of its tiles unchecked.
        tile->setChecked(selected && *selected == tile->optionId());
    }
    m_specify->setVisible(m_referrer && *m_referrer == kOthers);
    const auto &page = m_context.bloc->pageState();
    m_frame->setSaving(page && page->savingProfile);
    m_frame->setInputComplete(canProceed());
}

// Settles the destination in steps: "legal" or "medical" leads to the firm name, another
// background to mobile verification when the profile has an e-mail and to e-mail verification when
// not. An organization id in the visitor's details then replaces the result, so an invited "legal"
// user goes to mobile verification.
void SurveyPage::next()
{
    // This check also guarantees that the optionals dereferenced below hold a value.
    if (!canProceed())
        return;
    const auto &page = m_context.bloc->pageState();
    SignupPage nextPage = SignupPage::emailVerification;
    if (*m_practicing == u"legal" || *m_practicing == u"medical")
        nextPage = SignupPage::firmName;
    else if (page && page->profilePayload.email)
        nextPage = SignupPage::mobileVerification;
    // Whoever was invited into an organization skips the firm name and the e-mail.
    if (const auto *visitor =
            std::get_if<BindVisitorInfoUpdatedState>(&m_context.scope.bindVisitorInfoBloc()->state());
        visitor && visitor->details && visitor->details->getOrganizationId())
        nextPage = SignupPage::mobileVerification;

    // Typed text is not sent by choose(), so here answer and destination travel in one event. The
    // other referrers were sent when chosen and need just the navigation.
    if (*m_referrer == kOthers) {
        m_context.bloc->add(
            AnswerQuestionAndNavigateEvent{.questionId = kReferrer,
                                           .optionId = kOthers,
                                           .customValue = m_specify->field()->text().trimmed(),
                                           .nextPage = nextPage});
        m_edited = false;
        return;
    }
    switch (nextPage) {
    case SignupPage::firmName:
        m_context.bloc->add(NavigateToFirmNamePageEvent{});
        break;
    case SignupPage::mobileVerification:
        m_context.bloc->add(NavigateToMobileVerificationPageEvent{});
        break;
    // Only emailVerification can reach this branch, as nextPage takes no other value above.
    default:
        m_context.bloc->add(NavigateToEmailVerificationPageEvent{});
        break;
    }
}

} // namespace vesparo
