#pragma once

#include "proposal_body_host.h"
#include "proposal_test_support.h"
#include "support/gallery_support.h"
#include "support/json_metatype.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/manuscript_change_row.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/video_parts_proposal_card.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>
#include <tuple>
#include <vector>

// Gallery shots of approval card bodies as rows of a table: the bodies of a kind's payloads one
// under the other on the page background with a 24 px margin, at the top, saved as
// "<name>_<look>" light, dark and light at 150 %.
namespace ProposalGallery {

struct Shot {
    const char* name;
    // The kind as the wire names it.
    const char* wire;
    // Each payload is a body of its own.
    nlohmann::ordered_json payloads;
    QSize size;
    // Done to the first body before the picture: "edit" opens its card for editing,
    // "firstItemEditing" toggles its first item card without showing the page, "secondPart"
    // selects a video's second part, "clearedField" empties its first text field and
    // "firstChangeOpen" opens the first chapter change's preview.
    const char* prepare = "";
    // Whether the page waits for replaced cards to go before it is saved.
    bool settled = false;
    // Whether the bodies stand 20 px apart.
    bool stacked = false;
};

inline void addColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<nlohmann::ordered_json>("payloads");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("zoom");
}

// The rows of a shot, one a look.
inline void add(const Shot& shot)
{
    for (const auto& [look, dark, zoom] :
         {std::tuple{"light", false, 1.0}, std::tuple{"dark", true, 1.0},
          std::tuple{"light 150", false, 1.5}}) {
        QTest::addRow("%s %s", shot.name, look)
            << QString::fromLatin1(shot.name) << QString::fromLatin1(shot.wire) << shot.payloads
            << shot.size << QString::fromLatin1(shot.prepare) << shot.settled << shot.stacked
            << dark << zoom;
    }
}

// The rows of a shot of one payload.
inline void addOne(const char* name, const char* wire, const nlohmann::ordered_json& payload,
                   QSize size, const char* prepare = "", bool settled = false)
{
    add({name, wire, nlohmann::ordered_json::array({payload}), size, prepare, settled});
}

// Draws, prepares and saves the current row's shot.
inline void shootRow()
{
    QFETCH(QString, name);
    QFETCH(QString, wire);
    QFETCH(nlohmann::ordered_json, payloads);
    QFETCH(QSize, size);
    QFETCH(QString, prepare);
    QFETCH(bool, settled);
    QFETCH(bool, stacked);
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    const PayloadKindEntry* entry = ProposalTest::registeredEntry(wire);
    QVERIFY(entry);

    std::vector<Message> messages;
    std::vector<std::unique_ptr<HitlPayloadController>> controllers;
    Gallery::Backdrop root;
    Gallery::applyLook(&root, dark, zoom);
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(24, 24, 24, 24);
    if (stacked) {
        layout->setSpacing(20);
    }
    messages.reserve(payloads.size());
    QWidget* first = nullptr;
    for (const nlohmann::ordered_json& payload : payloads) {
        messages.push_back(ProposalTest::interruptMessage(payload));
        controllers.push_back(std::make_unique<HitlPayloadController>());
        QWidget* body = entry->render(&root, messages.back(), *controllers.back());
        layout->addWidget(body);
        first = first ? first : body;
    }
    layout->addStretch(1);

    if (prepare == QLatin1String("edit")) {
        root.show();
        ProposalTest::tapEditToggle(first);
    } else if (prepare == QLatin1String("firstItemEditing")) {
        ProposalTest::itemCard(first)->toggleEditing();
    } else if (prepare == QLatin1String("secondPart")) {
        qobject_cast<VideoPartsProposalCard*>(first)->selectPart(1);
    } else if (prepare == QLatin1String("clearedField")) {
        root.show();
        ProposalTest::typeInto(first->findChild<ProposalTextField*>(), QString());
    } else if (prepare == QLatin1String("firstChangeOpen")) {
        root.resize(size * zoom);
        root.show();
        first->findChildren<ManuscriptChangeRow*>().front()->toggleExpanded();
    } else {
        QVERIFY2(prepare.isEmpty(), qPrintable(prepare));
    }
    if (settled) {
        QApplication::processEvents();
    }
    const QString path = Gallery::save(&root, name + u'_' + Gallery::tag(dark, zoom), size * zoom);
    QVERIFY(QFileInfo::exists(path));
}

} // namespace ProposalGallery
