#include "utils/sha256_digest.h"

#include <QByteArray>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <openssl/evp.h>

#include <qcorofuture.h>

struct Sha256Digest::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ended = false;
    QString result;

    State()
    {
        if (context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
            EVP_MD_CTX_free(context);
            context = nullptr;
        }
    }
    ~State() { EVP_MD_CTX_free(context); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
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
    if (EVP_DigestUpdate(m_state->context, bytes.data(), size_t(bytes.size())) != 1) {
        // A digest that failed on the way matches nothing.
        EVP_MD_CTX_free(m_state->context);
        m_state->context = nullptr;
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
    if (m_state->context && EVP_DigestFinal_ex(m_state->context, out, &length) == 1) {
        m_state->result = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex());
    }
    return m_state->result;
}

QCoro::Task<std::optional<QString>> Sha256Digest::ofFile(QString path)
{
    QFuture<std::optional<QString>> work = QtConcurrent::run([path]() -> std::optional<QString> {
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
