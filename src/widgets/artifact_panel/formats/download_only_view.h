#pragma once

#include "services/artifacts/document_format.h"
#include "theme/app_icons.h"

#include <QString>
#include <QWidget>

#include <optional>

class ArtifactPanelController;

// The plain view of a kind the panel cannot show inside itself yet: its name and kind, with
// "Open externally" (the system's viewer for the document's web address) and "Download".
class DownloadOnlyView final : public QWidget {
    Q_OBJECT
public:
    DownloadOnlyView(ArtifactPanelController* controller, QString title, QString kindLabel,
                     QString url, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PrimaryButton;
class SignedDownloadAction;

// The card of a document the panel offers for download only (word-processor files,
// presentations): its glyph, title, a hint on what opens it and "Download", which saves the
// file from its signed link (refreshed once when it expired; see SignedDownloadAction).
class DownloadOnlyArtifactView final : public QWidget {
    Q_OBJECT
public:
    DownloadOnlyArtifactView(ArtifactPanelController* controller, const QString& url,
                             DocumentFormat format, AppIcon icon, const QString& hint,
                             const QString& title, std::optional<QString> backendArtifactId,
                             QWidget* parent = nullptr);

    [[nodiscard]] SignedDownloadAction* download() const { return m_download; }
    [[nodiscard]] PrimaryButton* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncButton();

    SignedDownloadAction* m_download;
    PrimaryButton* m_button;
};

// The download card of a word-processor file.
class DocxArtifactView final : public QWidget {
    Q_OBJECT
public:
    DocxArtifactView(ArtifactPanelController* controller, const QString& url, const QString& title,
                     std::optional<QString> backendArtifactId, QWidget* parent = nullptr);
    [[nodiscard]] DownloadOnlyArtifactView* card() const { return m_card; }

private:
    DownloadOnlyArtifactView* m_card;
};

// The download card of a presentation file.
class PptxArtifactView final : public QWidget {
    Q_OBJECT
public:
    PptxArtifactView(ArtifactPanelController* controller, const QString& url, const QString& title,
                     std::optional<QString> backendArtifactId, QWidget* parent = nullptr);
    [[nodiscard]] DownloadOnlyArtifactView* card() const { return m_card; }

private:
    DownloadOnlyArtifactView* m_card;
};
