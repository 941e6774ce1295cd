#pragma once

#include "domain/entities/documents/file_entity.h"

#include <QFrame>
#include <QHash>
#include <QMimeData>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vesparo {

class DocumentsTree;
class FlowLayout;
class LabelChip;

// The data of a label dragged inside the window. Only this type is taken: text or files dragged in
// from outside the application carry none and change nothing.
class LabelDragData final : public QMimeData {
    Q_OBJECT
public:
    static inline const QString kMimeType = QStringLiteral("application/x-vesparo-label");
    explicit LabelDragData(QString label);
    const QString &label() const { return m_label; }

private:
    QString m_label;
};

// Edits the labels of several files at once: a pool of labels (with new ones) dragged onto a file's
// box or onto the zone of all files, a remove mark per label of a file, and "Save" sending every file.
// After "Save" it waits for the tree's answer: it closes once the labels are stored, and stays as the user
// left it when they are refused, to be saved again.
class MultiOrganizeLabelWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiOrganizeLabelWindow)
public:
    static inline const QString kAllFiles = QStringLiteral("all");

    MultiOrganizeLabelWindow(QList<FileEntity> files, DocumentsTree *tree, QWidget *parent = nullptr);
    ~MultiOrganizeLabelWindow() override;

    static MultiOrganizeLabelWindow *open(QWidget *context, QList<FileEntity> files, DocumentsTree *tree);

    // The labels each file is to carry, in the order they entered.
    QList<QString> labelsOf(const QString &fileId) const { return m_labelsByFileId.value(fileId); }
    const QList<QString> &newLabels() const { return m_newLabels; }
    // Nothing, "all" or a file's id while a drag is over its target.
    const QString &hoverTarget() const { return m_hoverTarget; }
    QList<LabelChip *> poolChips() const;
    // The drop target of a file ("all": the zone of all files).
    QWidget *dropTarget(const QString &target) const;
    QLineEdit *labelField() const { return m_labelField; }
    QLabel *errorLabel() const { return m_error; }
    QAbstractButton *addButton() const { return m_add; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Drops `label` on a file ("all": on every file).
    void dropLabel(const QString &target, const QString &label);
    void removeLabel(const QString &fileId, const QString &label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildPool();
    void rebuildBoxes();
    void rebuildBox(const QString &fileId);
    void addNewLabel();
    void setHover(const QString &target);
    void save();
    void close();
    void setWaiting(bool waiting);

    QList<FileEntity> m_files;
    bool m_waiting = false;
    QPointer<DocumentsTree> m_tree;
    QList<QString> m_newLabels;
    QHash<QString, QList<QString>> m_labelsByFileId;
    QString m_hoverTarget;
    QWidget *m_pool;
    FlowLayout *m_poolFlow;
    QVBoxLayout *m_boxes;
    QHash<QString, QWidget *> m_targets;
    QHash<QString, FlowLayout *> m_boxFlows;
    QLabel *m_allZone;
    QLineEdit *m_labelField;
    QLabel *m_error;
    QAbstractButton *m_add;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace vesparo
