#pragma once

#include "models/morvesta_card.h"
#include "models/toast_variant.h"
#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// How handing a file to the share stand-in ended.
enum class QrShareResult { success, dismissed, unavailable };

// The leader's support card: its load, its generation (the first card and every regeneration,
// each of which ends the previous link), copying its link and handing its QR image on as a PNG
// file. A generation that brings no card keeps the card shown and says it failed. The QR file
// is created new in the temporary folder, readable by the user only, and removed once the share
// is over (kept, and named, only when no share was possible).
//
// Lifetime: owned by its page. Destroying it aborts what still runs, removes a QR file still
// waiting for its share, and announces nothing. UI thread only.
class KeldCardController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, noCard, card };

    struct Inputs {
        SupporterRepository repository = {};
        // Generation is offered (the "supporters_management" right).
        bool canGenerate = true;
        // Hands the file at the path to the share stand-in; required for downloads.
        std::function<QCoro::Task<QrShareResult>(QString path)> share;
        // Where the QR file goes; empty for the system's temporary folder.
        QString temporaryFolder;
        // The epoch milliseconds in the file name; empty for the clock.
        std::function<qint64()> nowMillis;
    };

    explicit KeldCardController(Inputs inputs, QObject* parent = nullptr);
    ~KeldCardController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<MorvestaCard>& card() const { return m_card; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool isGenerating() const { return m_generate.isPending(); }
    [[nodiscard]] bool canGenerate() const { return m_in.canGenerate; }

    QCoro::Task<void> load();
    // Does nothing while a generation runs or without the right.
    QCoro::Task<void> generate();
    // The link on the clipboard; nothing without a card.
    void copyLink();
    QCoro::Task<void> downloadQr();

    // The QR file of the share under way; empty when none.
    [[nodiscard]] const QString& pendingFile() const { return m_pendingFile; }

Q_SIGNALS:
    void changed();
    void toast(ToastVariant variant, const QString& title, const QString& message);

private:
    [[nodiscard]] QString filePathNow() const;

    Inputs m_in;
    bool m_loading = true;
    std::optional<MorvestaCard> m_card;
    std::optional<QString> m_error;
    QString m_pendingFile;
    PendingRequest m_load;
    PendingRequest m_generate;
    RequestScope m_share;
};
