#pragma once

#include <QString>

namespace vesparo {

// Where one upload stands. Never sent anywhere on its own.
enum class FileUploadStatus { uploading, done, error };

// "FileUploadStatus." and the value's name.
QString toString(FileUploadStatus status);
// The value's name alone, as the row's map form writes it.
QString nameOf(FileUploadStatus status);

} // namespace vesparo
