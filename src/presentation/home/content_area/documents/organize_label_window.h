#pragma once

#include "domain/entities/documents/file_entity.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace vesparo {

class DocumentsTree;
class FlowLayout;
class LabelChip;

// Edits one file's labels: every known label as a chip to switch on or off, a new label from the "+"
// chip, and "Save" sending the file's whole new list. Lives in the overlay, handed its tree. After "Save"
// it waits for the tree's answer: it closes once the labels are stored, and stays as the user left it
// when they are refused, to be saved again.
class OrganizeLabelWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrganizeLabelWindow)
public:
    static constexpr int kMaxWidth = 600;

    OrganizeLabelWindow(FileEntity file, DocumentsTree *tree, QWidget *parent = nullptr);
    ~OrganizeLabelWindow() override;

    QSize sizeHint() const override;

    static OrganizeLabelWindow *open(QWidget *context, FileEntity file, DocumentsTree *tree);

    // In the order they entered: the file's own first, then the ones switched on.
    const QList<QString> &selectedLabels() const { return m_selectedLabels; }
    bool isAddingLabel() const { return m_isAddingLabel; }
    // The label chips in their order, "+" left out.
    QList<LabelChip *> chips() const;
    LabelChip *addChip() const { return m_addChip; }
    QLineEdit *labelField() const { return m_labelField; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QAbstractButton *saveLabelButton() const { return m_saveLabel; }
    QAbstractButton *cancelLabelButton() const { return m_cancelLabel; }

    void toggle(const QString &label);
    // Saved and not answered yet: nothing can be changed until the answer.
    bool isWaiting() const { return m_waiting; }

    void rebuildChips();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitChipArea();
    void setAdding(bool adding);
    void saveNewLabel();
    void save();
    void close();
    void setWaiting(bool waiting);

    FileEntity m_file;
    bool m_waiting = false;
    QPointer<DocumentsTree> m_tree;
    QList<QString> m_selectedLabels;
    bool m_isAddingLabel = false;
    QStackedWidget *m_modes;
    QScrollArea *m_chipScroll;
    QWidget *m_chipArea;
    FlowLayout *m_chipFlow;
    LabelChip *m_addChip = nullptr;
    QLineEdit *m_labelField;
    QLabel *m_error;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QAbstractButton *m_saveLabel;
    QAbstractButton *m_cancelLabel;
};

} // namespace vesparo
