#pragma once

#include "utils/theme_styles.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace vesparo {

class DocumentsTree;
class SafePopupMenuButton;

// The "More" menu of the file list: multi-select mode on or off, and editing the labels of, deleting or
// downloading what is selected. Empty space while the tree is not loaded.
class FileOperationButton final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileOperationButton)
public:
    explicit FileOperationButton(DocumentsTree *tree,
                                 QColor iconColor = kMyLightTheme.color(kThemeColours.iconInk),
                                 QWidget *parent = nullptr);
    ~FileOperationButton() override;

    SafePopupMenuButton *menuButton() const { return m_button; }
    // Runs an item as if chosen from the menu (by `FileOperationType`'s order).
    void choose(int operation);

private:
    void refresh();

    QPointer<DocumentsTree> m_tree;
    SafePopupMenuButton *m_button;
};

} // namespace vesparo
