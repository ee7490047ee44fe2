#pragma once

#include "theme/ui/overlay_host.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A shown window whose overlay host holds `page` (an empty page when null), for controls that
// open sheets or live in them.
struct OverlayTestWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<OverlayHost> host;

    explicit OverlayTestWindow(QSize size = {1000, 800}, QWidget* page = nullptr)
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        host->setPage(page ? page : new QWidget);
        window->resize(size);
        window->show();
        window->activateWindow();
    }
};
