#pragma once

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

class DocumentsTree;
class UnsavedDrafts;

// Asks for a new folder's name and hands the trimmed name to its opener, which sends the creation.
// Shown as an overlay dialog; "Cancel" or a tap outside closes it without calling anything. Once handed
// over, the window waits, "Create" off, for the opener's answer: it closes once the folder is made and
// stays with the name when it is refused. Taken away by a refused session, the name is kept for the same
// user's next window over the same folder.
class CreateFolderWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateFolderWindow)
public:
    // `answered(true)` once the folder is made, `answered(false)` when it is refused.
    using Answered = std::function<void(bool taken)>;
    using OnCreate = std::function<void(const QString &name, Answered answered)>;
    // Where a refused session leaves the typed name: the keeper, and the name's key there.
    struct Kept {
        std::shared_ptr<UnsavedDrafts> drafts;
        QString key;
    };

    explicit CreateFolderWindow(OnCreate onCreate, Kept kept = {}, QWidget *parent = nullptr);
    ~CreateFolderWindow() override;

    // Opens the window over `context`'s window.
    static CreateFolderWindow *open(QWidget *context, OnCreate onCreate, Kept kept = {});

    bool isWaiting() const { return m_waiting; }

    QLineEdit *nameField() const { return m_name; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void create();
    void close();
    void setWaiting(bool waiting);

    OnCreate m_onCreate;
    Kept m_kept;
    bool m_waiting = false;
    bool m_taken = false;
    QLineEdit *m_name;
    QLabel *m_error;
    QPushButton *m_create;
    QPushButton *m_cancel;
};

// The window over a tree: the name goes to a new folder in the tree's open folder.
CreateFolderWindow *openCreateFolderWindow(QWidget *context, DocumentsTree *tree);

} // namespace vesparo
