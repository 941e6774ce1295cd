#pragma once

#include "domain/enums/access_type.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QToolButton;

namespace vesparo {

class DocumentsTree;
class FileOperationButton;

// The header of the file list: select-all in multi-select mode, the sort buttons with the arrow of the
// active key, the label filter and the "More" menu. Absent below 600 px of window width.
class FileListTitleArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListTitleArea)
public:
    explicit FileListTitleArea(DocumentsTree *tree, QWidget *parent = nullptr);
    ~FileListTitleArea() override;

    QCheckBox *selectAllBox() const { return m_selectAll; }
    QPushButton *dateButton() const { return m_date; }
    QPushButton *nameButton() const { return m_name; }
    QPushButton *labelButton() const { return m_labels; }
    QToolButton *filterButton() const { return m_filter; }
    // The "More" menu, or the read-only copy; null when the slot is empty.
    QWidget *moreSlot() const { return m_more; }
    // Which of date, name, label shows the arrow ("up" or "down"), or nothing.
    QString arrowOf(QAbstractButton *button) const;

    // Opens the label filter sheet.
    void showFilterOptions();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QPointer<DocumentsTree> m_tree;
    QWidget *m_selectSlot;
    QCheckBox *m_selectAll;
    QPushButton *m_date;
    QPushButton *m_name;
    QPushButton *m_labels;
    QToolButton *m_filter;
    QWidget *m_rightSlot;
    QPointer<QWidget> m_more;
    std::optional<AccessType> m_moreAccess;
};

} // namespace vesparo
