#include "data/repositories/cited_file.h"

#include "core/message_error.h"
#include "data/services/dio_exception.h"

using namespace Qt::StringLiterals;

namespace vesparo {

QString citedFileGoneText() { return u"This file is no longer available. It may have been deleted."_s; }

QCoro::Task<std::optional<FileEntity>> citedFile(QCoro::Task<GetFileResponse> fetch)
{
    std::optional<GetFileResponse> answer;
    try {
        answer = co_await std::move(fetch);
    } catch (const DioException &e) {
        if (!e.hasStatus(404))
            throw;
    }
    if (!answer)
        throw MessageError(citedFileGoneText());
    // Only an absent or null text is missing: an uploaded file may come with an empty one.
    if (!answer->file || !answer->file->rawText)
        co_return std::nullopt;
    co_return FileEntity::fromResponse(*answer->file);
}

} // namespace vesparo
