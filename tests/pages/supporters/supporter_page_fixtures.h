#pragma once

#include "support/fake_service.h"

#include <QByteArray>
#include <QImage>
#include <QBuffer>

#include <nlohmann/json.hpp>

// Replies of the supporter screens' tests and pictures.
namespace SupporterPageFixtures {

using Json = nlohmann::ordered_json;

inline Json success(Json data)
{
    return {{"status", "success"}, {"data", std::move(data)}};
}

// A real PNG: a small chequered square standing in for a QR code.
inline QByteArray qrPng()
{
    QImage image(29, 29, QImage::Format_RGB32);
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) {
            const bool finder = (x < 7 && y < 7) || (x > 21 && y < 7) || (x < 7 && y > 21);
            const bool dark = finder ? !(x % 6 == 1 || y % 6 == 1) ||
                                           (x % 6 > 1 && y % 6 > 1 && x % 6 < 5 && y % 6 < 5)
                                     : ((x * 7 + y * 13) % 5 < 2);
            image.setPixel(x, y, dark ? 0xff000000u : 0xffffffffu);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.scaled(232, 232).save(&buffer, "PNG");
    return bytes;
}

inline Json card(const char* id = "card-7")
{
    return {{"id", id},
            {"cardId", "KC-7F3A"},
            {"supportLink", "https://quobel-keld.invalid/support/dana-lee-7f3a"},
            {"qrCode", qrPng().toBase64().toStdString()},
            {"leader",
             {{"name", "Dana Lee"},
              {"avatarUrl", nullptr},
              {"introduction", "Councillor for the east ward, running for mayor."}}}};
}

inline Json supporter(const char* id, const char* name, const char* level, const char* status,
                      Json tags = Json::array())
{
    return {{"id", id},
            {"supporterId", std::string("u-") + id},
            {"status", status},
            {"supportLevel", level},
            {"subcategory", nullptr},
            {"message", "Happy to help on weekends."},
            {"skills", {"Canvassing", "Design"}},
            {"createdAt", "2026-11-02T10:00:00Z"},
            {"confirmedAt", "2026-11-03T10:00:00Z"},
            {"supporter", {{"name", name}, {"email", std::string(id) + "@example.org"}}},
            {"tags", std::move(tags)}};
}

} // namespace SupporterPageFixtures
