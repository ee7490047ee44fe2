#include "state/supporters/keld_card_controller.h"

#include "services/net/translate_error.h"
#include "state/supporters/supporter_rules.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <stdexcept>
#include <utility>

namespace {

// Writes `bytes` to a new file at `path` that only the user may read; throws when the file
// exists already or cannot be written whole (a partial file is removed).
void writeOwnerOnly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw std::runtime_error(file.errorString().toStdString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const std::string reason = file.errorString().toStdString();
        file.close();
        QFile::remove(path);
        throw std::runtime_error(reason);
    }
    file.close();
}

} // namespace

KeldCardController::KeldCardController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

KeldCardController::~KeldCardController()
{
    blockSignals(true);
    m_load.cancel();
    m_generate.cancel();
    m_share.cancelAll();
    if (!m_pendingFile.isEmpty()) {
        QFile::remove(m_pendingFile);
    }
    blockSignals(false);
}

KeldCardController::Phase KeldCardController::phase() const
{
    if (m_loading) {
        return Phase::loading;
    }
    if (m_error) {
        return Phase::error;
    }
    return m_card ? Phase::card : Phase::noCard;
}

QCoro::Task<void> KeldCardController::load()
{
    auto loading = m_load.run([this] { return m_in.repository.getMorvestaCard(); });
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    m_loading = false;
    if (outcome.failed()) {
        m_error = QStringLiteral("Failed to load card");
    } else {
        m_card = std::move(outcome.value());
    }
    Q_EMIT changed();
}

QCoro::Task<void> KeldCardController::generate()
{
    if (m_generate.isPending() || !m_in.canGenerate) {
        co_return;
    }
    auto generating = m_generate.run([this] { return m_in.repository.generateMorvestaCard(); });
    Q_EMIT changed();
    auto outcome = co_await std::move(generating);
    if (outcome.dropped()) {
        co_return;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT toast(ToastVariant::error, QStringLiteral("Failed to generate card"),
                     friendlyErrorMessage(outcome.error()));
        co_return;
    }
    if (!outcome.value()) {
        // Nothing was issued that the page could show: the card shown stays.
        Q_EMIT toast(ToastVariant::error, QStringLiteral("Failed to generate card"), QString());
        co_return;
    }
    m_card = std::move(outcome.value());
    m_error.reset();
    Q_EMIT changed();
    Q_EMIT toast(ToastVariant::success, QStringLiteral("Keld Card generated"), QString());
}

void KeldCardController::copyLink()
{
    if (!m_card) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(m_card->supportLink());
    }
    Q_EMIT toast(ToastVariant::success, QStringLiteral("Support link copied"), QString());
}

QString KeldCardController::filePathNow() const
{
    const QString folder = m_in.temporaryFolder.isEmpty() ? QDir::tempPath() : m_in.temporaryFolder;
    const qint64 millis = m_in.nowMillis ? m_in.nowMillis() : QDateTime::currentMSecsSinceEpoch();
    return folder + QStringLiteral("/my-keld-card-") + QString::number(millis) +
           QStringLiteral(".png");
}

QCoro::Task<void> KeldCardController::downloadQr()
{
    if (!m_card || m_card->qrCode().isEmpty()) {
        Q_EMIT toast(ToastVariant::error, QStringLiteral("No QR code to download"), QString());
        co_return;
    }
    if (!m_pendingFile.isEmpty()) {
        co_return;
    }
    const QString path = filePathNow();
    try {
        const std::optional<QByteArray> bytes =
            SupporterRules::qrBytes(m_card->qrCode(), /*cutDataUrl=*/false);
        if (!bytes) {
            throw std::runtime_error("the QR code is not valid Base64");
        }
        writeOwnerOnly(path, *bytes);
    } catch (const std::exception& error) {
        debugPrint(lcPeople(), QStringLiteral("[MyKeldCard] QR file not written: ") +
                                   QString::fromUtf8(error.what()));
        Q_EMIT toast(ToastVariant::error, QStringLiteral("Failed to download QR"),
                     friendlyErrorMessage(error));
        co_return;
    }
    m_pendingFile = path;
    auto sharing = m_share.run([this, path] { return m_in.share(path); });
    auto outcome = co_await std::move(sharing);
    if (outcome.dropped()) {
        // The destructor removed the file.
        co_return;
    }
    m_pendingFile.clear();
    if (outcome.failed()) {
        QFile::remove(path);
        Q_EMIT toast(ToastVariant::error, QStringLiteral("Failed to download QR"),
                     friendlyErrorMessage(outcome.error()));
        co_return;
    }
    switch (outcome.value()) {
    case QrShareResult::success:
        Q_EMIT toast(ToastVariant::success, QStringLiteral("QR code shared"), QString());
        QFile::remove(path);
        break;
    case QrShareResult::dismissed:
        QFile::remove(path);
        break;
    case QrShareResult::unavailable:
        Q_EMIT toast(ToastVariant::info, QStringLiteral("Saved to ") + path, QString());
        break;
    }
}
