#pragma once

#include "models/enriched_supporter.h"
#include "models/morvesta_card.h"
#include "models/toast_variant.h"
#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"
#include "state/domain_services/supporter_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The Bot tab of the associates page: the leader's own support card. The card is read through
// the call that raises, so a failed read is an error to retry, never the offer to generate a
// first card (a generation ends the live link). A generation that brings no card says "Failed to
// generate card".
//
// Lifetime: owned by its tab; a tab shown again gets a new one. Destroying it aborts the request
// still running; nothing is announced after. UI thread only.
class BotTabController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, noCard, card };

    struct Inputs {
        SupporterRepository repository = {};
        // Generation is offered (the "supporters_management" right).
        bool canGenerate = true;
    };

    explicit BotTabController(Inputs inputs, QObject* parent = nullptr);
    ~BotTabController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<MorvestaCard>& card() const { return m_card; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool canGenerate() const { return m_in.canGenerate; }

    QCoro::Task<void> checkExistingCard();
    // The first card or a new one; nothing while a request runs or without the right.
    QCoro::Task<void> generate();
    // The link on the clipboard: "Link copied" from Copy Link, "Support link copied" from
    // Share; nothing without a card.
    void copyLink();
    void shareCard();

Q_SIGNALS:
    void changed();
    void toast(ToastVariant variant, const QString& title, const QString& message);

private:
    void putLinkOnClipboard(const QString& toastTitle);

    Inputs m_in;
    bool m_loading = true;
    std::optional<MorvestaCard> m_card;
    std::optional<QString> m_error;
    PendingRequest m_request;
};

// The Supporters tab: the first page of at most 20 supporters, filtered here by status and by
// the search text (untrimmed), and the end of a relationship. A tab shown again starts afresh.
//
// Lifetime: owned by its tab. Destroying it aborts what still runs; nothing is announced after.
// UI thread only.
class SupportersTabController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, empty, content };

    struct Inputs {
        SupporterService service = {};
        // Removal is offered (the "supporters_management" right).
        bool canManage = true;
    };

    explicit SupportersTabController(Inputs inputs, QObject* parent = nullptr);
    ~SupportersTabController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<EnrichedSupporter>& supporters() const { return m_supporters; }
    [[nodiscard]] QList<EnrichedSupporter> shown() const;
    [[nodiscard]] const QString& filterKey() const { return m_filter; }
    [[nodiscard]] const QString& search() const { return m_search; }
    // A search text or a filter other than "all" is applied.
    [[nodiscard]] bool isFiltered() const;
    [[nodiscard]] bool canManage() const { return m_in.canManage; }

    QCoro::Task<void> load();
    void setFilterKey(const QString& key);
    void setSearch(const QString& text);
    // Ends the relationship of the supporter with `id` (named `name` in the toasts); reloads
    // after a removal.
    QCoro::Task<void> remove(QString id, QString name);

Q_SIGNALS:
    void changed();
    void toast(ToastVariant variant, const QString& title, const QString& message);

private:
    Inputs m_in;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<EnrichedSupporter> m_supporters;
    QString m_filter = QStringLiteral("all");
    QString m_search;
    PendingRequest m_load;
    RequestScope m_removals;
};
