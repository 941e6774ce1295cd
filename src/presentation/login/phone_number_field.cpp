#include "presentation/login/phone_number_field.h"

#include "presentation/login/country_code_section.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The longest dialling code that `number` starts with, or none.
QString leadingCode(const QString &number)
{
    QString found;
    for (const QString &code : CountryCodeSection::countryCodes()) {
        if (code.size() > found.size() && number.startsWith(code))
            found = code;
    }
    return found;
}

QString digitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

} // namespace

PhoneNumberField::PhoneNumberField(QWidget *parent)
    : QLineEdit(parent)
{
    // An edit that would leave anything but digits is refused whole, so the text stays as it was.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this));
    setInputMethodHints(Qt::ImhDialableCharactersOnly);
}

PhoneNumberField::~PhoneNumberField() = default;

void PhoneNumberField::pasteNumber(const QString &text)
{
    if (isReadOnly())
        return;
    const QString trimmed = text.trimmed();
    QString code;
    QStringView rest = trimmed;
    // Spaces, brackets and dots are how numbers are written; a hyphen may belong to the code ("+1-684").
    QString compact = trimmed;
    compact.remove(QRegularExpression(u"[\\s().]"_s));
    if (compact.startsWith(u'+')) {
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        code = leadingCode(compact);
        // Inside a number, or with a code that is not one of ours, there is no telling where the code
        // ends: nothing is taken.
        if (at != 0 || code.isEmpty())
            return;
        rest = QStringView(compact).mid(code.size());
    }
    const QString digits = digitsOf(rest);
    if (digits.isEmpty() && code.isEmpty())
        return;
    if (!code.isEmpty())
        Q_EMIT countryCodePasted(code);
    insert(digits);
}

void PhoneNumberField::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        pasteNumber(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PhoneNumberField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (auto *paste = menu->findChild<QAction *>(u"edit-paste"_s)) {
        paste->disconnect(this);
        connect(paste, &QAction::triggered, this,
                [this] { pasteNumber(QGuiApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PhoneNumberField::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the desktop has one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly() && rect().contains(event->position().toPoint())) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteNumber(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace vesparo
