#pragma once

#include <QTextEdit>

namespace vesparo {

class ReportSectionEditing;

// The section editor's text: its own paste and drops take only the text, read as markdown; links do nothing
// on a click; the keys around selections, rules and line joins do what markdown can keep, each one undo
// step. Read-only (while a save is out), nothing of it edits: no key, paste, drop or input method.
class SectionTextEdit final : public QTextEdit {
public:
    explicit SectionTextEdit(ReportSectionEditing *owner);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // What is typed goes in as text, never as an image or emphasised code (`typingFormat`), nor on a rule's
    // line: on a line opened after it in a step of its own (undo would take back only the clean-up's move).
    void typeAsText(const QString &text);
    // Qt's Backspace with the caret at the start of an indented line lowers the indent, even when a
    // selection ends there: a selection goes with the first Backspace or Delete.
    bool deleteSelection(QKeyEvent *event);
    // Keys whose edit the clean-up may change: a Backspace at a line's start or a Delete at its end joins two
    // lines (the joined text takes the first line's kind), and a tab typed into code becomes spaces.
    // Elsewhere they stay outside an edit block, so that Qt merges a run of them into one step.
    bool cleanedUpWithTheKey(QKeyEvent *event) const;
    // A rule's line holds no text: the keys around it do what markdown can keep.
    bool handleAroundRule(QKeyEvent *event);

    ReportSectionEditing *m_owner;
};

} // namespace vesparo
