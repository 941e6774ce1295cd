#include "presentation/home/content_area/report_detail/section_text_edit.h"

#include "presentation/home/content_area/report_detail/report_section_editing.h"
#include "utils/markdown_edit_commands.h"
#include "utils/markdown_normaliser.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>

#include <memory>

using namespace Qt::StringLiterals;

namespace vesparo {

using Normaliser = MarkdownNormaliser;
using Commands = MarkdownEditCommands;

SectionTextEdit::SectionTextEdit(ReportSectionEditing *owner)
    : QTextEdit(owner)
    , m_owner(owner)
{
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFrameShape(QFrame::NoFrame);
    // Room at the end, so the last line never sits on the edge.
    setViewportMargins(0, 0, 0, 20);
}

bool SectionTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && source->hasText();
}

void SectionTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!isReadOnly() && source->hasText())
        m_owner->pasteMarkdown(source->text());
}

void SectionTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Read-only while a save is out: Qt's own handling moves, selects and copies, and edits nothing. Every
    // key of ours below edits, and would act before Qt's check.
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        m_owner->undoOrRedo(event->matches(QKeySequence::Undo));
        return;
    }
    // The end of the document is the end of the section, loaded or not: what is typed there goes last.
    if (event->matches(QKeySequence::MoveToEndOfDocument) ||
        event->matches(QKeySequence::SelectEndOfDocument))
        m_owner->loadTheRest();
    if (deleteSelection(event) || handleAroundRule(event))
        return;
    typeAsText(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier) ? QString() : event->text());
    // Qt's Enter over a selection that ends on an empty line keeps it and clears the formats of all it
    // covers (a merged cell's span too): the selection goes first, in the same step.
    QTextCursor step = textCursor();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !step.hasSelection()) {
        // The clean-up joins the step before it only when that was made in an edit block, and Qt deletes
        // a character or types one outside any: undo would take back the clean-up alone.
        const bool oneStep = cleanedUpWithTheKey(event);
        if (oneStep)
            step.beginEditBlock();
        QTextEdit::keyPressEvent(event);
        if (oneStep)
            step.endEditBlock();
        return;
    }
    step.beginEditBlock();
    QTextCursor cursor = step;
    Commands::deleteSelection(cursor);
    setTextCursor(cursor);
    QTextEdit::keyPressEvent(event);
    step.endEditBlock();
}

void SectionTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Qt's own handling takes a commit into a read-only text that can be selected with the mouse.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    typeAsText(event->commitString());
    QTextEdit::inputMethodEvent(event);
}

void SectionTextEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() != QEvent::ReadOnlyChange || isReadOnly())
        return;
    // Nothing loaded while it was read-only: what a scroll or Select All asked for then loads now.
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection() && cursor.selectionStart() == 0 &&
        cursor.selectionEnd() == document()->characterCount() - 1)
        m_owner->selectWholeSection();
    m_owner->maybeLoadMore();
}

void SectionTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Undo and Redo go through the editor's own, like the keys and the toolbar's.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    for (QAction *action : menu->actions()) {
        const bool undo = action->objectName() == u"edit-undo"_s;
        if (!undo && action->objectName() != u"edit-redo"_s)
            continue;
        action->disconnect();
        connect(action, &QAction::triggered, m_owner, [owner = m_owner, undo] { owner->undoOrRedo(undo); });
    }
    menu->exec(event->globalPos());
}

void SectionTextEdit::typeAsText(const QString &text)
{
    QTextCursor cursor = textCursor();
    if (!text.isEmpty() && text.at(0).isPrint() && Commands::enterOnRule(cursor))
        setTextCursor(cursor);
    if (const QTextCharFormat typing = Normaliser::typingFormat(cursor.charFormat(), currentCharFormat());
        !cursor.hasSelection() && typing != currentCharFormat())
        setCurrentCharFormat(typing);
}

bool SectionTextEdit::deleteSelection(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool backspace = event->key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier);
    const bool del = event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier; // Shift+Delete: Cut
    if (!cursor.hasSelection() || !(backspace || del))
        return false;
    Commands::deleteSelection(cursor);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

bool SectionTextEdit::cleanedUpWithTheKey(QKeyEvent *event) const
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        return cursor.atBlockStart() && !cursor.atStart();
    if (event->matches(QKeySequence::Delete))
        return cursor.atBlockEnd() && !cursor.atEnd();
    return event->text().contains(u'\t') && Normaliser::isCode(cursor.block());
}

bool SectionTextEdit::handleAroundRule(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter =
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
    const bool backspace = event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier;
    if (!(enter && Commands::enterOnRule(cursor)) && !(backspace && Commands::backspaceUnderRule(cursor)))
        return false;
    setTextCursor(cursor);
    return true;
}

} // namespace vesparo
