#pragma once

#include "presentation/home/organizations/team_screen_kind.h"

#include <QFrame>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

class UnsavedDrafts;

// The 340 px window that names a new organization or group, or renames one. The name is checked only
// when the confirming button is pressed: a blank name shows the kind's message under the field; a
// valid one is handed over trimmed, and the window waits, its button off, for whoever sent it to say how
// it went: `finish` once the service has taken the name, `refused` to let the user try again with the
// name still typed. The group's edit window also deletes the group, at once and without a question.
// Given a keeper (`keepIn`), a name typed and not taken that a refused session took away is there again in
// the same user's next window of the same kind and team.
class TeamNameWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeamNameWindow)
public:
    static constexpr int kWidth = 340;
    // Whether the sender will say how it went; when not, the window closes at once.
    using OnName = std::function<bool(const QString &name)>;

    // "New Organization" with "Cancel" and "Create", or "New Group" with "Create" alone.
    static TeamNameWindow *forCreate(TeamKind kind, OnName onCreate, QWidget *parent = nullptr);
    // "Edit Organization" or "Edit Group", filled with the current name; `onDelete` only for groups.
    static TeamNameWindow *forEdit(TeamKind kind, const QString &currentName, OnName onUpdate,
                                   std::function<void()> onDelete = {}, QWidget *parent = nullptr);
    ~TeamNameWindow() override;

    QLineEdit *nameField() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *deleteButton() const { return m_delete; }

    QSize sizeHint() const override;

    // Where a refused session leaves the typed name, under `key`; the window starts from what is kept there.
    void keepIn(std::shared_ptr<UnsavedDrafts> drafts, const QString &key);

    bool isWaiting() const { return m_waiting; }
    // The name was taken: the window closes.
    void finish();
    // The name was refused: the window stays with it, to be sent again or changed.
    void refused();
    // Whoever sent it goes without knowing how it went: the window closes, as one taken away.
    void letGo();

private:
    TeamNameWindow(const QString &title, const QString &hint, const QString &blank, const QString &confirm,
                   bool withCancel, bool withDelete, QWidget *parent);
    void submit();
    void close();

    void setWaiting(bool waiting);

    QString m_blank;
    bool m_waiting = false;
    std::shared_ptr<UnsavedDrafts> m_drafts;
    QString m_draftKey;
    OnName m_onName;
    std::function<void()> m_onDelete;
    QLineEdit *m_field;
    QLabel *m_error;
    QPushButton *m_confirm;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace vesparo
