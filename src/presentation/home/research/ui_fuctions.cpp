/*
 * Builds the two bottom sheets and hands each to an overlay host, returning the route that the
 * host gives back, or null when no host is found. Both follow the same steps: find the host, make
 * a frame sized from its window, and fill it with a two-page stack whose first page is blank. A
 * bloc's state picks the page, once at the start and again at each state change.
 */
#include "presentation/home/research/ui_fuctions.h"

#include "bloc/conversation/conversation_bloc.h"
#include "bloc/global_directory/global_directory_bloc.h"
#include "presentation/home/research/conversation_list_area.h"
#include "presentation/home/research/research_context.h"
#include "presentation/home/research/source_files_area.h"
#include "presentation/overlay/overlay_host.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// The height is the window's less 60 px but at least 200: a window of 800 gives 740, one of 240
// gives 200. The style sheet selects by object name, so the white background and round corners
// stay off the child widgets.
QWidget *sheetFrame(QWidget *window)
{
    auto *frame = new QWidget();
    frame->setObjectName(u"researchSheet"_s);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(u"#researchSheet { background: white; border-top-left-radius: 12px; "
                         u"border-top-right-radius: 12px; }"_s);
    frame->setFixedHeight(std::max(200, window->height() - 60));
    return frame;
}

// Falls back to the primary host when the context is null or has no host of its own. The result
// can still be null, so callers check it.
OverlayHost *hostOf(QWidget *context)
{
    auto *host = context ? OverlayHost::of(context) : nullptr;
    return host ? host : OverlayHost::primary();
}

} // namespace

OverlayRoute *UiFuctions::showSourceFileBottomSheet(QWidget *context, const ResearchContext &research)
{
    auto *host = hostOf(context);
    if (!host)
        return nullptr;
    auto *frame = sheetFrame(host->window());
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
    // Nothing until the selection holder has loaded.
    auto *stack = new QStackedLayout();
    stack->addWidget(new QWidget());
    auto *panels = new QWidget();
    auto *panelLayout = new QVBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // The 12 px are the layout's top margin. A frame of 740 leaves 728, and the sum below gives
    // each panel 364, half the room whatever the header height is.
    const double height = frame->height() - 12;
    const double each = (height - 2 * research::ExpandablePanel::kHeaderHeight) / 2 +
                        research::ExpandablePanel::kHeaderHeight;
    auto *source = new research::SourceFilesArea(research);
    source->setOptions({.expandedHeight = each, .isExpanded = true, .isCollapsible = false});
    auto *selected = new research::SelectedFilesArea(research);
    selected->setOptions({.expandedHeight = each, .isExpanded = true, .isCollapsible = false});
    panelLayout->addWidget(source);
    panelLayout->addWidget(selected);
    panelLayout->addStretch();
    stack->addWidget(panels);
    layout->addLayout(stack);
    const auto sync = [stack, directory = research.directory] {
        stack->setCurrentIndex(
            std::holds_alternative<global_directory::DirectoryLoadedState>(directory->state()) ? 1 : 0);
    };
    // The frame is the context object, so the connection ends with it and the lambda can't reach a
    // deleted stack.
    QObject::connect(research.directory.get(), &BlocBase::stateChanged, frame, sync);
    // The signal reports changes only; a directory that is already loaded would otherwise leave
    // the blank page up.
    sync();
    return host->showBottomSheet(frame, OverlayOptions{.scrollControlled = true});
}

OverlayRoute *UiFuctions::showConversationsBottomSheet(QWidget *context, const ResearchContext &research)
{
    auto *host = hostOf(context);
    if (!host)
        return nullptr;
    auto *frame = sheetFrame(host->window());
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 12, 0, 0);
    auto *stack = new QStackedLayout();
    stack->addWidget(new QWidget());
    // The list needs its close callback before the route exists, so both share this holder, which
    // is filled once the sheet is shown. The QPointer turns null when the route is deleted, and a
    // late close then does nothing.
    auto routeHolder = std::make_shared<QPointer<OverlayRoute>>();
    auto *list =
        new ConversationListArea(research, {.width = 0, .isCollapsed = false, .onClose = [routeHolder] {
                                                if (*routeHolder)
                                                    (*routeHolder)->pop();
                                            }});
    stack->addWidget(list);
    layout->addLayout(stack);
    const auto sync = [stack, bloc = research.conversations] {
        stack->setCurrentIndex(std::holds_alternative<ConversationUpdatedState>(bloc->state()) ? 1 : 0);
    };
    QObject::connect(research.conversations.get(), &BlocBase::stateChanged, frame, sync);
    sync();
    auto *route = host->showBottomSheet(frame, OverlayOptions{.scrollControlled = true});
    *routeHolder = route;
    return route;
}

} // namespace vesparo
