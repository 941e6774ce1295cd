#include "presentation/home/content_area/documents/documents_file_dialog.h"

#include <QFileDialog>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

FilesDialog &replacement()
{
    static FilesDialog dialog;
    return dialog;
}

} // namespace

void openFilesDialog(QWidget *context, const QString &nameFilter, FilesChosen done)
{
    if (const FilesDialog &dialog = replacement()) {
        dialog(context, nameFilter, std::move(done));
        return;
    }
    // Not the static helper: its nested event loop would let the screen rebuild (and delete) the button
    // that opened it while the dialog is up.
    auto *dialog =
        new QFileDialog(context ? context->window() : nullptr, u"Upload File"_s, QString(), nameFilter);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [done = std::move(done)](const QStringList &paths) {
                         if (done && !paths.isEmpty())
                             done(paths);
                     });
    dialog->open();
}

void setFilesDialog(FilesDialog dialog) { replacement() = std::move(dialog); }

} // namespace vesparo
