#pragma once

#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The state of the routed editor of one instruction text: the prompt read through the data cache
// ("user_prompts"), and its saves (PUT "/user/prompts" with {key: text}, which clears the entry).
// A failed read is a phase of its own, never an empty text, so nothing can save an empty text
// over the stored one. A read ends in changed(); a save's outcome is announced for the toast.
//
// Lifetime: owned by its route. Destroying it aborts the read and the saves still running;
// nothing is announced after. UI thread only.
class InstructionsController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, editing };

    explicit InstructionsController(QString key, QObject* parent = nullptr);
    ~InstructionsController() override;

    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    // The text as stored: read, then as last saved.
    [[nodiscard]] const std::optional<QString>& loadedText() const { return m_loaded; }

    // The newest read wins.
    QCoro::Task<void> load();
    // Every save runs to its end.
    QCoro::Task<void> save(QString text);

Q_SIGNALS:
    void changed();
    void saveSucceeded(const QString& text);
    void saveFailed();

private:
    QString m_key;
    Phase m_phase = Phase::loading;
    std::optional<QString> m_loaded;
    PendingRequest m_load;
    RequestScope m_saves;
};
