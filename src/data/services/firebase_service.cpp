#include "data/services/firebase_service.h"

namespace vesparo {

QCoro::Task<std::shared_ptr<FirebaseService>> FirebaseService::create()
{
    auto service = std::make_shared<FirebaseService>();
    co_await service->init();
    co_return service;
}

QCoro::Task<> FirebaseService::init()
{
    initFirebase();
    co_return;
}

void FirebaseService::initFirebase()
{
    m_options = EnvironmentFirebaseOptions::currentPlatform();
    m_initialized = true;
}

} // namespace vesparo
