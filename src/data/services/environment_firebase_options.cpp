/*
 * Fills the options struct for the identity client from the build's settings.
 */
#include "data/services/environment_firebase_options.h"

#include "core/app_config.h"

using namespace Qt::StringLiterals;

namespace vesparo {

FirebaseOptions EnvironmentFirebaseOptions::web(const AppConfig &config)
{
    // Fields are matched by position and all are strings, so a changed order here would still
    // compile.
    return {config.firebaseApiKey(),
            config.value(u"firebase_app_id"_s),
            config.value(u"firebase_messaging_sender_id"_s),
            config.value(u"firebase_project_id"_s),
            config.value(u"firebase_auth_domain"_s),
            config.value(u"firebase_storage_bucket"_s)};
}

} // namespace vesparo
