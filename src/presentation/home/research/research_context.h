#pragma once

#include "bloc/user_event/user_event_event.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace vesparo {

class Clock;
class ConversationBloc;
class GlobalDirectoryBloc;
class UnsavedDrafts;

// What the research page's views share: the application-wide chat engine, the page's own file
// selection, and the ways out (usage events, the error dialog). Handed down by the page's builder.
struct ResearchContext {
    std::shared_ptr<ConversationBloc> conversations;
    std::shared_ptr<GlobalDirectoryBloc> directory;
    std::function<void(const TrackGeneralEvent &)> track;
    std::function<void(const std::exception_ptr &)> handleError;
    std::shared_ptr<Clock> clock;
    // The window's keeper of what was typed: the chat inputs' texts outlive the page in it. Optional.
    std::shared_ptr<UnsavedDrafts> drafts;
    QString routePath = QStringLiteral("/home/research");
    // The document viewer's address, which citation links start with.
    QString viewerBaseUrl;

    void trackEvent(QStringView name, std::optional<JsonMap> data = std::nullopt) const
    {
        if (track)
            track(TrackGeneralEvent{routePath, name.toString(), std::move(data)});
    }
};

} // namespace vesparo
