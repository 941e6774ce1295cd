#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesparo {

// Asks for a new folder's name and hands the trimmed name to its opener, which sends the creation.
// Shown as an overlay dialog; "Cancel" or a tap outside closes it without calling anything.
class CreateFolderWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreateFolderWindow)
public:
    explicit CreateFolderWindow(std::function<void(const QString &name)> onCreate, QWidget *parent = nullptr);
    ~CreateFolderWindow() override;

    // Opens the window over `context`'s window.
    static void open(QWidget *context, std::function<void(const QString &name)> onCreate);

    QLineEdit *nameField() const { return m_name; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void create();
    void close();

    std::function<void(const QString &)> m_onCreate;
    QLineEdit *m_name;
    QLabel *m_error;
    QPushButton *m_create;
    QPushButton *m_cancel;
};

} // namespace vesparo
