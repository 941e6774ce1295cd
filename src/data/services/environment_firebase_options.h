#pragma once

#include <QString>

namespace vesparo {

class AppConfig;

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

// The options as the composition root reads them from the settings.
class EnvironmentFirebaseOptions {
public:
    static FirebaseOptions web(const AppConfig &config);
    // The same options on every platform.
    static FirebaseOptions currentPlatform(const AppConfig &config) { return web(config); }
};

} // namespace vesparo
