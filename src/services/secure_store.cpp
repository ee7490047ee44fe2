#include "services/secure_store.h"

#include "services/keychain_secure_store.h"

namespace {

std::unique_ptr<SecureStore>& installed() {
    static std::unique_ptr<SecureStore> store;
    return store;
}

} // namespace

SecureStoreError::SecureStoreError(QString message, bool unreachable)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
    , m_unreachable(unreachable) {}

const char* SecureStoreError::what() const noexcept {
    return m_what.constData();
}

SecureStore::~SecureStore() = default;

SecureStore& SecureStore::instance() {
    auto& store = installed();
    if (!store) {
        store = std::make_unique<KeychainSecureStore>();
    }
    return *store;
}

void SecureStore::setInstance(std::unique_ptr<SecureStore> store) {
    installed() = std::move(store);
}
