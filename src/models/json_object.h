#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// An immutable JSON object held by records for open maps (metadata, envelopes). Copies share one
// object; whoever wants other entries builds a new JsonObject.
class JsonObject final {
public:
    // The empty object.
    JsonObject();
    // A copy of value when it is an object, else the empty object. An object nested deeper than
    // JsonRead::kMaxDepth is a format error (JsonReadError with an empty key): copying, writing
    // and comparing it would exhaust the stack.
    explicit JsonObject(const nlohmann::ordered_json& value);
    explicit JsonObject(nlohmann::ordered_json&& value);

    // The reading rule "object copy": a copy when value is an object, else nothing; an object
    // nested too deeply is a format error, as for the constructor.
    [[nodiscard]] static std::optional<JsonObject> copyOf(const nlohmann::ordered_json& value);
    // copyOf applied to the value under key of object, a failure reported under key; absent when
    // object is not an object.
    [[nodiscard]] static std::optional<JsonObject> copyOf(const nlohmann::ordered_json& object,
                                                          const char* key);
    // As copyOf for key, but a present value that is not an object is a type error.
    [[nodiscard]] static std::optional<JsonObject>
    strictCopyOf(const nlohmann::ordered_json& object, const char* key);

    // Always an object.
    [[nodiscard]] const nlohmann::ordered_json& json() const { return *m_json; }
    // The value under key, or null when the key is absent or its value is null.
    [[nodiscard]] const nlohmann::ordered_json* find(const char* key) const;
    [[nodiscard]] bool isEmpty() const;

    // Same entries in the same order.
    friend bool operator==(const JsonObject& a, const JsonObject& b);

private:
    std::shared_ptr<const nlohmann::ordered_json> m_json;
};
