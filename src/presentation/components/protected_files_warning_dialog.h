#pragma once

#include "presentation/components/alert_dialog_frame.h"

#include <QStringList>

#include <functional>

class QListView;

namespace vesparo {

// The notice that files with the status "protected" were picked: their names in a box, one row each,
// and one "OK" button that runs `onOk`.
class ProtectedFilesWarningDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProtectedFilesWarningDialog)
public:
    ProtectedFilesWarningDialog(const QStringList &fileNames, std::function<void()> onOk,
                                QWidget *parent = nullptr);
    ~ProtectedFilesWarningDialog() override;

    static constexpr int kRowHeight = 40;
    static constexpr int kScrollingHeight = 200; // the box's height from 6 files on

    QString text() const;
    QListView *fileList() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }

private:
    QString m_text;
    QListView *m_list;
    QPushButton *m_ok;
};

} // namespace vesparo
