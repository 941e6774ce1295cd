#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace vesparo {

using FilesChosen = std::function<void(const QStringList &paths)>;
using FilesDialog = std::function<void(QWidget *context, const QString &nameFilter, FilesChosen done)>;

// Opens the platform's dialog for choosing several existing files over `context`'s window without
// blocking: `done` runs with the chosen paths once the user confirms, and never when the dialog is
// closed without a choice.
void openFilesDialog(QWidget *context, const QString &nameFilter, FilesChosen done);

// Replaces the platform dialog (tests); an empty function restores it.
void setFilesDialog(FilesDialog dialog);

} // namespace vesparo
