#pragma once

namespace vesparo::local {

class ServiceStore;
struct ServiceData;

// The base of the per-feature stores: each works on the service's shared data and reaches the other
// features' stores through the service store that owns it.
class FeatureStore {
public:
    FeatureStore(const FeatureStore &) = delete;
    FeatureStore &operator=(const FeatureStore &) = delete;

protected:
    explicit FeatureStore(ServiceStore &service)
        : m_service(service)
    {}
    ~FeatureStore() = default;

    ServiceStore &service() { return m_service; }
    const ServiceStore &service() const { return m_service; }
    ServiceData &data();
    const ServiceData &data() const;

private:
    ServiceStore &m_service;
};

} // namespace vesparo::local
