#pragma once

#include <QString>

namespace vesparo {

// The identity client's options, all of them settings of the build (see AppConfig).
struct FirebaseOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;

    bool operator==(const FirebaseOptions &) const = default;
};

class EnvironmentFirebaseOptions {
public:
    static FirebaseOptions web();
    // The same options on every platform.
    static FirebaseOptions currentPlatform() { return web(); }
    static QString currentApiKey();
};

} // namespace vesparo
