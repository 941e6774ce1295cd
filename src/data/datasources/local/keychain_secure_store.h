#pragma once

#include "data/datasources/local/secure_store.h"

namespace vesparo {

// The platform keychain (the Secret Service on Linux, the credential store on Windows), with every
// entry filed under `service`.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<bool> isLocked() override;

private:
    QString m_service;
};

} // namespace vesparo
