#pragma once

#include "data/services/environment_firebase_options.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vesparo {

// The cloud app of the identity service. No SDK is involved: the identity calls go over plain HTTPS
// (FirebaseProvider), so initialising means taking the options that identify this client.
class FirebaseService {
public:
    explicit FirebaseService(FirebaseOptions options = {});

    // Runs `init` and hands the ready service over; the registry's factory.
    static QCoro::Task<std::shared_ptr<FirebaseService>> create(FirebaseOptions options);

    QCoro::Task<> init();
    bool isInitialized() const { return m_initialized; }
    const FirebaseOptions &options() const { return m_options; }

private:
    void initFirebase();

    FirebaseOptions m_options;
    bool m_initialized = false;
};

} // namespace vesparo
