/*
 * Collects e-mail addresses as chips followed by a text field, all in one flow layout. `m_chips`
 * holds the accepted addresses and the layout holds their widgets in the same order, with the
 * field last, so adding and removing must change both. Typed text reaches `addEmail` through a
 * comma or Enter, after `isEmailValid` has passed it. Changes end in `notifyValidationChanged`,
 * which works out its answer from the chips and the field's text at that moment; it therefore has
 * to run after both are up to date.
 */
#include "presentation/components/multi_email_input.h"

#include "core/email_validator.h"
#include "presentation/components/email_chip.h"
#include "presentation/components/flow_layout.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kMinFieldWidth = 200;

// As wide as its text, between 200 pixels and the window's width less 100.
class EmailField final : public QLineEdit {
public:
    explicit EmailField(QWidget *parent)
        : QLineEdit(parent)
    {
        // The size hint below depends on the text, so the layout must be told to ask again after
        // each change, including those made by `setText`.
        connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        const QString shown = text().isEmpty() ? placeholderText() : text();
        const int natural = fontMetrics().horizontalAdvance(shown) + 16;
        // The outer `max` keeps the limit from falling below the minimum, as `std::clamp` needs
        // its bounds in order. A window 250 wide gives 150, raised to 200; one 1000 wide gives
        // 900, and a text 300 wide then asks for 316.
        const int limit = std::max(kMinFieldWidth, (window() ? window()->width() : 800) - 100);
        return {std::clamp(natural, kMinFieldWidth, limit), 32};
    }
    QSize minimumSizeHint() const override { return {kMinFieldWidth, 32}; }
};

} // namespace

MultiEmailInput::MultiEmailInput(QStringList excludedEmails, QString hintText, QWidget *parent)
    : QFrame(parent)
    , m_excluded(std::move(excludedEmails))
    , m_hintText(std::move(hintText))
    , m_flow(new FlowLayout(this, 8))
    , m_field(new EmailField(this))
{
    setObjectName(u"MultiEmailInput"_s);
    setProperty("variant", u"emailBox"_s);
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_flow->setContentsMargins(8, 4, 8, 4);
    // The field reaches the box's right edge, so a click anywhere after the chips places the caret and
    // long text scrolls inside the box.
    m_flow->setLastFillsLine(true);
    m_field->setProperty("variant", u"bare"_s);
    // The filter sees Backspace before the line edit does; see `eventFilter`.
    m_field->installEventFilter(this);
    m_flow->addWidget(m_field);
    updateHint();
    // `textEdited` fires for the user's edits only. `onTextEdited` can thus call `setText` without
    // calling itself again, and code that sets the text must notify on its own.
    connect(m_field, &QLineEdit::textEdited, this, &MultiEmailInput::onTextEdited);
    connect(m_field, &QLineEdit::returnPressed, this, &MultiEmailInput::onSubmitted);
}

MultiEmailInput::~MultiEmailInput() = default;

// Chips in layout order; the cast passes over the text field. The result is a separate list, so
// callers may take widgets out of the layout while walking it.
QList<EmailChip *> MultiEmailInput::chipViews() const
{
    QList<EmailChip *> chips;
    for (int i = 0; i < m_flow->count(); ++i) {
        if (auto *chip = qobject_cast<EmailChip *>(m_flow->itemAt(i)->widget()))
            chips << chip;
    }
    return chips;
}

void MultiEmailInput::setInputEnabled(bool enabled) { m_field->setEnabled(enabled); }

// Valid means not empty, not excluded, not already a chip, and well formed. The chip check makes
// an address invalid as soon as it has been added, which matters to callers that ask again while
// the field still holds it.
bool MultiEmailInput::isEmailValid(const QString &email) const
{
    if (email.isEmpty())
        return false;
    auto sameAs = [&](const QString &other) { return other.compare(email, Qt::CaseInsensitive) == 0; };
    if (std::any_of(m_excluded.begin(), m_excluded.end(), sameAs))
        return false;
    if (std::any_of(m_chips.begin(), m_chips.end(), sameAs))
        return false;
    return isValidEmail(email);
}

bool MultiEmailInput::hasValidEmails() const
{
    // A half-typed or wrong address blocks everything, chips or not.
    const QString pending = m_field->text().trimmed();
    if (!pending.isEmpty() && !isEmailValid(pending))
        return false;
    // Here the pending text is either empty or valid. Empty text counts as invalid, so without
    // chips the answer is then false.
    return !m_chips.isEmpty() || isEmailValid(pending);
}

QStringList MultiEmailInput::getAllValidEmails() const
{
    // A wrong pending text is left out but the chips stay in the list, so `validationChanged` can
    // carry false together with a list that is not empty.
    QStringList all = m_chips;
    const QString pending = m_field->text().trimmed();
    if (isEmailValid(pending))
        all << pending;
    return all;
}

void MultiEmailInput::notifyValidationChanged()
{
    Q_EMIT validationChanged(hasValidEmails(), getAllValidEmails());
}

// Expects an address that has passed `isEmailValid`; the check here compares exactly, letter case
// included, and only stops a plain repeat.
void MultiEmailInput::addEmail(const QString &email)
{
    if (m_chips.contains(email))
        return;
    m_chips << email;
    auto *chip = new EmailChip(email, this);
    connect(chip, &EmailChip::removeRequested, this, &MultiEmailInput::removeEmail);
    // The new address is already counted, so the index is that of the last chip, just before the
    // field: the second chip goes in at 1 and moves the field to 2.
    m_flow->insertWidget(int(m_chips.size()) - 1, chip);
    updateHint();
    Q_EMIT emailsChanged(m_chips);
    notifyValidationChanged();
}

void MultiEmailInput::removeEmail(const QString &email)
{
    const qsizetype at = m_chips.indexOf(email);
    if (at < 0)
        return;
    m_chips.removeAt(at);
    for (auto *chip : chipViews()) {
        if (chip->email() == email) {
            m_flow->removeWidget(chip);
            chip->hide();
            // Deleted later because this can run inside the chip's own `removeRequested` signal.
            // Until then it is still a child of the box, hence the `hide` above.
            chip->deleteLater();
            break;
        }
    }
    updateHint();
    Q_EMIT emailsChanged(m_chips);
    notifyValidationChanged();
}

// Empties chips and field in one go, so listeners get one `emailsChanged` with an empty list
// instead of one for each chip.
void MultiEmailInput::clearEmails()
{
    for (auto *chip : chipViews()) {
        m_flow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    m_field->clear();
    updateHint();
    Q_EMIT emailsChanged(m_chips);
    notifyValidationChanged();
}

// Adds to whatever chips are present and does not clear them first. Addresses that have since
// become excluded or repeated are dropped silently.
void MultiEmailInput::restore(const QStringList &chips, const QString &typed)
{
    for (const QString &email : chips) {
        if (isEmailValid(email))
            addEmail(email);
    }
    // Set by code, so the text is not split at commas even if it holds some; that waits for the
    // user's next edit.
    m_field->setText(typed);
    notifyValidationChanged();
}

void MultiEmailInput::onTextEdited(const QString &text)
{
    // One address per change: a paste of several leaves the rest in the field for the next change.
    if (text.contains(u',')) {
        QStringList pieces = text.split(u',');
        const QString candidate = pieces.takeFirst().trimmed();
        if (isEmailValid(candidate)) {
            addEmail(candidate);
            m_field->setText(pieces.join(u',').trimmed());
            m_field->end(false);
        }
    }
    // `addEmail` has already notified, but with the uncut text still in the field, which counts as
    // wrong. This call sends the state that holds after the cut.
    notifyValidationChanged();
}

void MultiEmailInput::onSubmitted()
{
    const QString email = m_field->text().trimmed();
    if (isEmailValid(email)) {
        addEmail(email);
        m_field->clear();
    }
    // Needed after `addEmail` too: its own notice went out while the field still held the address,
    // by then a repeat and so invalid. With the field cleared, the answer turns true.
    notifyValidationChanged();
}

void MultiEmailInput::updateHint()
{
    m_field->setPlaceholderText(m_chips.isEmpty() ? m_hintText : QString());
    // The field's width follows its hint: the hint back after an invite needs its room again.
    m_field->updateGeometry();
}

bool MultiEmailInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeat is left out so that holding Backspace to clear the text does not run on into
        // the chips; each chip takes a fresh press.
        if (key->key() == Qt::Key_Backspace && !key->isAutoRepeat() && m_field->text().isEmpty() &&
            !m_chips.isEmpty()) {
            removeEmail(m_chips.last());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void MultiEmailInput::mousePressEvent(QMouseEvent *event)
{
    // A press on the box's empty room puts the caret in the field, after its text.
    QFrame::mousePressEvent(event);
    if (m_field->isEnabled()) {
        m_field->setFocus(Qt::MouseFocusReason);
        m_field->end(false);
    }
}

} // namespace vesparo
