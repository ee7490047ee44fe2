#pragma once

#include "models/update_progress.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QPointer>
#include <QString>

class DownloadProgressBar;
class PrimaryButton;
class StyledTextLabel;
class TextActionButton;

// The installer download's card, floating over its parent (16 logical pixels from the right,
// 80 from the bottom, 280 to 340 wide). It follows the update progress: the bar and percentage
// while downloading, "Update ready" with "Restart to update", "Update failed" with the message
// and "Try again"; hidden while idle or installing. Closing the ready or failed card sets the
// progress back to idle. While it shows, the window's toasts stack above it.
class UpdateProgressCard final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kRight = 16;
    static constexpr double kBottom = 80;
    static constexpr double kMinWidth = 280;
    static constexpr double kMaxWidth = 340;

    // Floats over `parent` (required), outside any layout.
    explicit UpdateProgressCard(QWidget* parent);
    ~UpdateProgressCard() override;

    // "13%" for 0.125; a missing fraction counts as 0.
    [[nodiscard]] static QString percentText(const std::optional<double>& fraction);
    // The header's title for a phase and the available version (may be empty).
    [[nodiscard]] static QString titleFor(UpdatePhase phase, const QString& version);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString detail() const;
    [[nodiscard]] DownloadProgressBar* bar() const;
    [[nodiscard]] PrimaryButton* actionButton() const;
    [[nodiscard]] TextActionButton* closeButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuild(const UpdateProgress& progress, const QString& version);
    void place();
    void replaceContent(QWidget* content);

    std::optional<UpdatePhase> m_builtPhase;
    QString m_builtVersion;
    QPointer<QWidget> m_content;
    QPointer<StyledTextLabel> m_title;
    QPointer<StyledTextLabel> m_detail;
    QPointer<DownloadProgressBar> m_bar;
    QPointer<PrimaryButton> m_action;
    QPointer<TextActionButton> m_close;
};
