#pragma once

class QWidget;

namespace vesparo {

class OverlayRoute;
struct ResearchContext;

// The research page's two bottom panels on narrow windows: the file panels and the conversation list,
// each as tall as the window less 60 px with rounded top corners.
class UiFuctions {
public:
    UiFuctions() = delete;
    static OverlayRoute *showSourceFileBottomSheet(QWidget *context, const ResearchContext &research);
    // Choosing a conversation, or starting a new one, closes the panel.
    static OverlayRoute *showConversationsBottomSheet(QWidget *context, const ResearchContext &research);
};

} // namespace vesparo
