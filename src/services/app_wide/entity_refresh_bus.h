#pragma once

#include <QObject>

// Announces that goals, source adapters (input streams) or subjects changed on the service, so
// that open list pages reload. Each family has a version that starts at 0 and only grows; a
// listener compares the version of its own family with the one it last loaded for, since
// changed() does not say which family moved. Process-wide, UI thread only.
class EntityRefreshBus final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static EntityRefreshBus& instance();

    [[nodiscard]] qint64 goalsVersion() const { return m_goalsVersion; }
    [[nodiscard]] qint64 sourceAdaptersVersion() const { return m_sourceAdaptersVersion; }
    [[nodiscard]] qint64 subjectsVersion() const { return m_subjectsVersion; }

    // Each raises its version by 1 and emits changed() once, synchronously.
    void notifyGoalsChanged();
    void notifySourceAdaptersChanged();
    void notifySubjectsChanged();

Q_SIGNALS:
    void changed();

private:
    EntityRefreshBus() = default;

    qint64 m_goalsVersion = 0;
    qint64 m_sourceAdaptersVersion = 0;
    qint64 m_subjectsVersion = 0;
};
