#include "utils/sha256_digest.h"

#include "utils/background_work.h"

#include <QByteArray>
#include <QFile>
#include <QLibrary>
#include <QtConcurrent/QtConcurrentRun>

#include <openssl/evp.h>

#include <qcorofuture.h>

namespace {

// OpenSSL's digest functions, from its library loaded on the first digest rather than linked:
// loading and relocating the library costs most of a megabyte of memory for the whole run, and
// a digest is made only for a download (an installer, a tool).
struct CryptoLibrary {
    EVP_MD_CTX* (*newContext)() = nullptr;
    void (*freeContext)(EVP_MD_CTX*) = nullptr;
    const EVP_MD* (*sha256)() = nullptr;
    int (*init)(EVP_MD_CTX*, const EVP_MD*, ENGINE*) = nullptr;
    int (*update)(EVP_MD_CTX*, const void*, size_t) = nullptr;
    int (*end)(EVP_MD_CTX*, unsigned char*, unsigned int*) = nullptr;

    [[nodiscard]] bool loaded() const
    {
        return newContext && freeContext && sha256 && init && update && end;
    }
};

template <typename Function> void resolveInto(QLibrary& library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(library.resolve(name));
}

// The library stays loaded for the run. Without it every digest fails, and so matches nothing.
const CryptoLibrary& cryptoLibrary()
{
    static const CryptoLibrary functions = [] {
        CryptoLibrary found;
        static QLibrary library(QStringLiteral(KELD_CRYPTO_LIBRARY));
        if (!library.load()) {
            qWarning("[Sha256Digest] %s", qPrintable(library.errorString()));
            return found;
        }
        resolveInto(library, "EVP_MD_CTX_new", found.newContext);
        resolveInto(library, "EVP_MD_CTX_free", found.freeContext);
        resolveInto(library, "EVP_sha256", found.sha256);
        resolveInto(library, "EVP_DigestInit_ex", found.init);
        resolveInto(library, "EVP_DigestUpdate", found.update);
        resolveInto(library, "EVP_DigestFinal_ex", found.end);
        return found;
    }();
    return functions;
}

} // namespace

struct Sha256Digest::State {
    const CryptoLibrary& crypto = cryptoLibrary();
    EVP_MD_CTX* context = crypto.loaded() ? crypto.newContext() : nullptr;
    bool ended = false;
    QString result;

    State()
    {
        if (context && crypto.init(context, crypto.sha256(), nullptr) != 1) {
            drop();
        }
    }
    ~State() { drop(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void drop()
    {
        if (context) {
            crypto.freeContext(context);
            context = nullptr;
        }
    }
};

Sha256Digest::Sha256Digest()
    : m_state(std::make_unique<State>())
{
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::add(QByteArrayView bytes)
{
    if (m_state->ended || !m_state->context || bytes.isEmpty()) {
        return;
    }
    if (m_state->crypto.update(m_state->context, bytes.data(), size_t(bytes.size())) != 1) {
        // A digest that failed on the way matches nothing.
        m_state->drop();
    }
}

QString Sha256Digest::hex()
{
    if (m_state->ended) {
        return m_state->result;
    }
    m_state->ended = true;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_state->context && m_state->crypto.end(m_state->context, out, &length) == 1) {
        m_state->result = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex());
    }
    return m_state->result;
}

QCoro::Task<std::optional<QString>> Sha256Digest::ofFile(QString path)
{
    QFuture<std::optional<QString>> work =
        QtConcurrent::run(&BackgroundWork::pool(), [path]() -> std::optional<QString> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return std::nullopt;
            }
            Sha256Digest digest;
            QByteArray piece(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 read = file.read(piece.data(), piece.size());
                if (read < 0) {
                    return std::nullopt;
                }
                if (read == 0) {
                    break;
                }
                digest.add(QByteArrayView(piece.constData(), read));
            }
            const QString text = digest.hex();
            if (text.isEmpty()) {
                return std::nullopt;
            }
            return text;
        });
    co_return co_await work;
}
