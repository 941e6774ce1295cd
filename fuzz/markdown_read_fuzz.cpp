// The reader every markdown view and the section editor share: any service text reads and lays out
// without a fault (the sanitizers and libFuzzer's time and memory limits are the checks here).

#include "fuzz_support.h"
#include "presentation/components/markdown_view/markdown_view.h"

#include <QAbstractTextDocumentLayout>

using namespace vesparo;

namespace {

// As in the views: images the text names (local files, devices) are never loaded.
class ServiceText final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ServiceText document;
    MarkdownView::loadMarkdown(document, markdown);
    document.setTextWidth(400);
    (void)document.documentLayout()->documentSize();
    return 0;
}
