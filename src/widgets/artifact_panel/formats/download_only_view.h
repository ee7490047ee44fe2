#pragma once

#include <QString>
#include <QWidget>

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
