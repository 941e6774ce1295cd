/*
 * Builds a real top-level window for widget tests: the constructor applies the light theme, fills
 * the window with an empty page and its layout, sets an unanimated overlay host on it, and waits
 * for it to become active.
 */
#pragma once

#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"

#include "support/fake_clock.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace vesparo::test {

// A themed window with its own overlay on a fake clock, shown offscreen and active, for widget tests.
struct UiTestWindow {
    explicit UiTestWindow(QSize size = {1280, 800})
    {
        kMyLightTheme.apply();
        window = std::make_unique<QMainWindow>();
        page = new QWidget;
        pageLayout = new QVBoxLayout(page);
        window->setCentralWidget(page);
        host = new OverlayHost(window.get(), clock);
        host->setAnimated(false);
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        // A timeout is recorded as a failure, but construction still finishes and the test goes on
        // with an inactive window.
        EXPECT_TRUE(waitUntil([&] { return window->isActiveWindow(); }, std::chrono::seconds(2)));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<QMainWindow> window;
    QWidget *page = nullptr;
    QVBoxLayout *pageLayout = nullptr;
    OverlayHost *host = nullptr;
};

} // namespace vesparo::test
