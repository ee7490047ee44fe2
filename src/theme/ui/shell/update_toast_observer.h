#pragma once

#include "models/update_info.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// Announces each new installable update once with a 12-second toast over `context`'s window
// ("Quobel Keld <version> is ready", the release notes, "Install" and "Later"). Checks after the
// first frame and on every change of the available update; an update without an installer for
// this platform is never announced. The remembered version lives as long as the observer.
// Draws nothing; a child object of `context`.
class UpdateToastObserver final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 12000;
    static constexpr int kNotesLimit = 120;
    static constexpr int kNotesCut = 117;

    explicit UpdateToastObserver(QWidget* context);

    // The trimmed notes, cut to kNotesCut characters and "..." when longer than kNotesLimit;
    // empty for none or only blanks.
    [[nodiscard]] static QString toastMessage(const std::optional<QString>& notes);
    [[nodiscard]] static QString toastTitle(const QString& version);

    [[nodiscard]] const std::optional<QString>& lastAnnouncedVersion() const
    {
        return m_lastVersion;
    }

private:
    void onAvailableChanged();
    void showUpdateToast(const UpdateInfo& info);

    QPointer<QWidget> m_context;
    std::optional<QString> m_lastVersion;
};
