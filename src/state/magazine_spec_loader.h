#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

// The editable spec of a magazine issue: the document names its spec file
// ("specFileId" in its metadata), whose own address is fetched without the session's token.
class MagazineSpecLoader final {
public:
    MagazineSpecLoader() = delete;

    // Fails with "Couldn't find this editable content." when the issue or its spec file
    // id is missing, "Couldn't load this editable content." when the spec document or its
    // address is, and "This saved content looks corrupted." when the fetched bytes are no
    // JSON object. A failed fetch passes its own error on.
    [[nodiscard]] static QCoro::Task<nlohmann::ordered_json> fetchMagazineSpec(QString documentId);
};
