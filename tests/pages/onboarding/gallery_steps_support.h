#pragma once

#include "support/gallery_support.h"

#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

// Fills `root` with `page` edge to edge in the light or dark look at 100 %, at `size`, and shows
// it.
inline void onboardingGalleryStage(Gallery::Backdrop& root, QWidget* page, bool dark, QSize size)
{
    Gallery::applyLook(&root, dark, 1.0);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    root.resize(size);
    root.show();
}

// Opens a gallery test function fed by Gallery::addLookRows(): declares `dark` and `tag` for the
// row and skips the zoomed rows, light and dark at 100 % being enough for the onboarding screens.
#define ONBOARDING_GALLERY_SCREEN_ROW(dark, tag)                                                   \
    QFETCH(bool, dark);                                                                            \
    QFETCH(double, zoom);                                                                          \
    if (zoom != 1.0) {                                                                             \
        QSKIP("light and dark at 100 % are enough for these screens");                             \
    }                                                                                              \
    const QString tag = Gallery::tag(dark, zoom)
