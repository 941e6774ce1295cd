#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vesparo {

// Which picked or dropped files the first report takes: local files (never folders or web links) whose
// name, as the file system gives it, ends in one of the kinds the flow accepts, together at most
// 2,000,000,000 bytes.
class FirstReportFiles {
public:
    FirstReportFiles() = delete;

    enum class Outcome { accepted, unsupportedType, tooLarge };
    struct Check {
        Outcome outcome = Outcome::accepted;
        // The kept files in the order given; empty unless accepted.
        QStringList paths;
    };

    // "pdf", "doc", "docx", "txt", "tif", "tiff".
    static QStringList extensions();
    // The name filter of the file dialog; both letter cases, since the dialog's filter is case-sensitive.
    static QString dialogFilter();

    // Keeps the files of an accepted kind; none left refuses with `unsupportedType`, a kept total above
    // the limit with `tooLarge`. Folders and missing files are left out. Sizes come from `sizeOf`
    // (the file system by default).
    static Check check(const QStringList &paths, const std::function<qint64(const QString &)> &sizeOf = {});

    // The whole number of `progress` × 100, the fraction dropped: 0.999 gives "99".
    static QString percent(double progress);
    // The row's icon by its extension: PDF, document, text, archive, image or a plain file.
    static QString iconName(const QString &extension);
};

} // namespace vesparo
