#pragma once

#include "proposal_test_support.h"
#include "support/gallery_support.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <functional>

// Gallery shots of approval card bodies: a body on the page background with a 24 px margin, at
// the top, saved as "<name>_<look>".
namespace ProposalGallery {

inline QWidget* mountBody(Gallery::Backdrop* root, bool dark, double zoom,
                          const PayloadRenderFn& render, const Message& message,
                          HitlPayloadController& controller)
{
    Gallery::applyLook(root, dark, zoom);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(24, 24, 24, 24);
    QWidget* body = render(root, message, controller);
    layout->addWidget(body);
    layout->addStretch(1);
    return body;
}

// Saves the page at `size` (scaled by the zoom) and checks that the file was written.
inline void save(QWidget* root, const QString& name, bool dark, double zoom, QSize size)
{
    const QString path = Gallery::save(root, name + u'_' + Gallery::tag(dark, zoom), size * zoom);
    QVERIFY(QFileInfo::exists(path));
}

// The body of `payload`, shown and handed to `prepare` first when given, then saved.
inline void shoot(bool dark, double zoom, const QString& name, QSize size,
                  const PayloadRenderFn& render, const nlohmann::ordered_json& payload,
                  const std::function<void(QWidget*)>& prepare = {})
{
    const Message message = ProposalTest::interruptMessage(payload);
    HitlPayloadController controller;
    Gallery::Backdrop root;
    QWidget* body = mountBody(&root, dark, zoom, render, message, controller);
    if (prepare) {
        root.show();
        prepare(body);
    }
    save(&root, name, dark, zoom, size);
}

// The preparation that opens the body's first card for editing.
inline void openForEditing(QWidget* body)
{
    ProposalTest::tapEditToggle(body);
}

} // namespace ProposalGallery
