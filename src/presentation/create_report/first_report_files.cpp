/*
 * Sorts out the files picked or dropped for the first report and words their progress and icons,
 * without keeping state. `extensions()` feeds both the dialog's filter and `check`, so the two go
 * by the same kinds.
 */
#include "presentation/create_report/first_report_files.h"

#include "presentation/file_upload/file_upload_utils.h"

#include <QFileInfo>
#include <algorithm>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

QStringList FirstReportFiles::extensions() { return FileUploadUtils::firstReportExtensions(); }

QString FirstReportFiles::dialogFilter()
{
    QStringList patterns;
    // "pdf" gives "*.pdf *.PDF"; a mixed spelling such as "*.Pdf" is not listed.
    for (const auto &ext : extensions())
        patterns << u"*."_s + ext << u"*."_s + ext.toUpper();
    return u"Documents ("_s + patterns.join(u' ') + u')';
}

FirstReportFiles::Check FirstReportFiles::check(const QStringList &paths,
                                                const std::function<qint64(const QString &)> &sizeOf)
{
    QStringList files;
    for (const auto &path : paths) {
        // A folder named "x.pdf" is still a folder.
        if (QFileInfo(path).isFile())
            files << path;
    }
    const auto checked = FileUploadUtils::checkFiles(files, extensions(), sizeOf);
    Check result;
    // Paths are taken over only on acceptance, so a refusal returns an empty list even when some
    // files were of an accepted kind.
    switch (checked.outcome) {
    case FileUploadUtils::DropCheck::Outcome::accepted:
        result.paths = checked.kept;
        break;
    case FileUploadUtils::DropCheck::Outcome::unsupportedType:
        result.outcome = Outcome::unsupportedType;
        break;
    case FileUploadUtils::DropCheck::Outcome::tooLarge:
        result.outcome = Outcome::tooLarge;
        break;
    }
    return result;
}

QString FirstReportFiles::percent(double progress)
{
    // NaN and both infinities count as 0; `clamp` would let NaN through, and turning it into an
    // int is undefined. 1.5 gives 100, 0.567 gives 56.
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return QString::number(int(std::floor(clamped * 100)));
}

QString FirstReportFiles::iconName(const QString &extension)
{
    // Expects no leading dot: ".pdf" would get the plain file icon.
    const QString kind = extension.toLower();
    if (kind == u"pdf")
        return u"picture_as_pdf"_s;
    if (kind == u"doc" || kind == u"docx")
        return u"description"_s;
    if (kind == u"txt")
        return u"text_snippet"_s;
    if (kind == u"zip")
        return u"folder_zip"_s;
    if (kind == u"tif" || kind == u"tiff")
        return u"image"_s;
    return u"insert_drive_file"_s;
}

} // namespace vesparo
