#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class HomeWidget;

// The location of a dashboard card's drill-down page: "/insight/" and the card's drill layout
// id (metadata "drillTarget"."layoutId"), with "subjectId" (metadata "subject"."id") and
// "title" as query items when they are non-empty texts. Nothing for a card without a drill
// layout.
[[nodiscard]] std::optional<QString> drillRouteFor(const QString& title,
                                                   const nlohmann::ordered_json& metadata);
// The same for a card: its drill layout id, title and metadata.
[[nodiscard]] std::optional<QString> drillRouteFor(const HomeWidget& card);
