#pragma once

#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The support link entry: turns pasted text into a slug, looks the card up by it, and names the
// card whose join page opens. One lookup at a time; the text stays as typed after every failure.
//
// Lifetime: owned by its page. Destroying it aborts the lookup still running; nothing is
// announced after. UI thread only.
class SupportEntryController final : public QObject {
    Q_OBJECT
public:
    explicit SupportEntryController(SupporterRepository repository = {}, QObject* parent = nullptr);
    ~SupportEntryController() override;

    [[nodiscard]] bool isBusy() const { return m_lookup.isPending(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

    // Looks up the slug of `text`; does nothing while a lookup runs. Without a slug it says so
    // and sends nothing.
    QCoro::Task<void> submit(QString text);
    // The field changed: a shown error goes.
    void clearError();

Q_SIGNALS:
    void changed();
    // A card was found: its join page opens for `cardId` (the card's own id).
    void cardFound(const QString& cardId);

private:
    SupporterRepository m_repository;
    std::optional<QString> m_error;
    PendingRequest m_lookup;
};
