/*
 * Holds the options and a ready flag; `create` builds the service and awaits `init` before handing
 * it over, while a directly constructed one stays uninitialised until `init` runs.
 */
#include "data/services/firebase_service.h"

namespace vesparo {

FirebaseService::FirebaseService(FirebaseOptions options)
    : m_options(std::move(options))
{}

QCoro::Task<std::shared_ptr<FirebaseService>> FirebaseService::create(FirebaseOptions options)
{
    auto service = std::make_shared<FirebaseService>(std::move(options));
    co_await service->init();
    co_return service;
}

QCoro::Task<> FirebaseService::init()
{
    initFirebase();
    co_return;
}

void FirebaseService::initFirebase() { m_initialized = true; }

} // namespace vesparo
