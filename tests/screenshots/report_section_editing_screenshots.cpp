// The section editor with every kind of block, at a wide and a narrow width, for a look by eye:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='ReportSection*'
#include "presentation/home/content_area/report_detail/report_section_editing.h"

#include "support/screenshots.h"
#include "ui/ui_test_window.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

TEST(ReportSectionEditingScreenshots, Editor)
{
    for (const int width : {1280, 800}) {
        test::UiTestWindow w({width, 800});
        auto *editing = new ReportSectionEditing(MarkdownSection{
            u"Findings"_s,
            u"# Findings\n\n## Treatment\n\nThe patient was seen on **3 March 2024** at *County Hospital* "
            "[Chart.pdf p. 3](https://viewer.example/f1/3#file_id=f1&file_name=Chart.pdf&page=3).\n\n"
            "- Pain reported\n  - lower back\n- [x] imaging done\n\n1. Visit one\n2. Visit two\n\n"
            "> Quoted note\n\n| Date | Event |\n| --- | --- |\n| 2024-03-03 | Visit |\n\n```\ncode block\n```"_s,
            0,
            {}});
        w.pageLayout->addWidget(editing);
        test::saveScreenshot(w.window.get(), u"section_editor_"_s + QString::number(width));
    }
}

} // namespace
} // namespace vesparo
