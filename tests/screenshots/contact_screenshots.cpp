// The contact sheet at a wide and a narrow width, and with a date picker open, as PNG files for a look
// by eye. Runs only when VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='ContactScreenshots.*'
#include "presentation/components/date_picker_dialog.h"

#include "support/screenshots.h"
#include "ui/contact/contact_page_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class ContactScreenshots : public test::ContactPageFixture {
protected:
    void save(const QString &name) { test::saveScreenshot(window.get(), name); }
};

TEST_F(ContactScreenshots, ContactSheetWideAndNarrowWithADatePicker)
{
    start(local::demoAccount(), u"/home/cases/case-carter/contact"_s, 1280);
    ASSERT_TRUE(waitForEditor());
    save(u"contact-1280"_s);
    more()->dateOfBirth()->calendarAction()->trigger();
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<DatePickerDialog>() != nullptr; }));
    save(u"contact-1280-date-picker"_s);
    window->overlay()->topRoute()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<DatePickerDialog>() == nullptr; }));

    for (int width : {800, 470}) {
        window->resize(width, 800);
        ASSERT_TRUE(test::waitUntil([&] { return window->width() == width; }));
        save(u"contact-"_s + QString::number(width));
    }
    window->resize(800, 800);
    more()->dateOfMarriage()->calendarAction()->trigger();
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<DatePickerDialog>() != nullptr; }));
    save(u"contact-800-date-picker"_s);
    // Closed before the window goes, so that the picker's awaiter resumes.
    window->overlay()->topRoute()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return topDialog<DatePickerDialog>() == nullptr; }));
    test::processEventsFor(std::chrono::milliseconds(50));
}

} // namespace
} // namespace vesparo
