#pragma once

#include "models/decision.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <optional>

// The state of "Personalize": the user's profile and prompts read through the data cache, then the
// first page of five decisions. A profile that cannot be read (or is no object) is the failed
// phase; failed decisions leave the list empty. A prompt edit shows at once and goes back when its
// save fails. Every change ends in changed().
//
// Lifetime: owned by its page. Destroying it aborts the read still running; nothing is announced
// after. UI thread only.
class ProfileController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, failed, loaded };

    explicit ProfileController(QObject* parent = nullptr);
    ~ProfileController() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isLoading() const { return m_phase == Phase::loading; }
    [[nodiscard]] const std::optional<nlohmann::ordered_json>& profile() const { return m_profile; }
    [[nodiscard]] const QMap<QString, QString>& prompts() const { return m_prompts; }
    [[nodiscard]] const QList<Decision>& decisions() const { return m_decisions; }

    // The newest read wins.
    QCoro::Task<void> load();
    // Shows the loading phase and drops the cached profile and prompts; load() reads them anew.
    void forgetCached();
    // Shows `text` for `key` at once and saves it; a failed save puts the text before back and
    // announces saveFailed().
    QCoro::Task<void> savePrompt(QString key, QString text);

Q_SIGNALS:
    void changed();
    void saveFailed();

private:
    void setLoading();

    Phase m_phase = Phase::loading;
    std::optional<nlohmann::ordered_json> m_profile;
    QMap<QString, QString> m_prompts;
    QList<Decision> m_decisions;
    PendingRequest m_load;
    RequestScope m_saves;
};
